#!/usr/bin/env bash
# Shared set-up of scripts/play and scripts/test: installs the Debian packages the game needs
# (only the missing ones, with sudo when not root), then configures and builds into a folder.
#   source scripts/setup.sh; tadka_setup [BUILD_DIR] [extra cmake args...]
set -euo pipefail

TADKA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TADKA_PACKAGES=(
  cmake g++ make pkg-config python3
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-quicksand fonts-dejavu-core
  xvfb xauth  # the end-to-end play-through in a real window, under a virtual display
)

# The fuzz targets' compiler and its libFuzzer runtime; only scripts/fuzz installs them.
TADKA_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs the missing ones of the packages named, by default TADKA_PACKAGES.
tadka_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${TADKA_PACKAGES[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

tadka_build() {
  local dir="${1:-$TADKA_ROOT/build}"
  shift || true
  cmake -S "$TADKA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

tadka_setup() {
  tadka_install_packages
  tadka_build "$@"
}
