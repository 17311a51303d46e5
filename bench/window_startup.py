#!/usr/bin/env python3
"""Start-up of the windowed game against the smallest SDL program, side by side.

    bench/window_startup.py [BUILD_DIR] [--runs N] [--dummy-audio]

Both open a 1200x800 window under a private Xvfb server, present one frame and exit; the game
starts in the playground (scenes, pictures and fonts loaded, one frame drawn). Prints the
median time from start to the first presented frame, the median whole run (with tear-down) and
the peak memory (max RSS) of each, and their ratio / difference. The first run of the game
rasterises its pictures; later runs find them in the picture cache, as a player's second start
does. Both use the machine's default audio driver (the game opens its device after the first
present); --dummy-audio gives both SDL's dummy driver instead."""

import os
import shutil
import statistics
import subprocess
import sys
import time


def measure(cmd, env, stamp):
    """Start to first presented frame (each program writes the monotonic time of its first
    present to TADKA_FIRST_FRAME_FILE), the whole run, and the peak memory."""
    if os.path.exists(stamp):
        os.remove(stamp)
    env = dict(env, TADKA_FIRST_FRAME_FILE=stamp)
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    whole = time.monotonic() - t0
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{cmd[0]} failed with status {status}")
    with open(stamp) as f:
        first = float(f.read()) - t0
    return first, whole, usage.ru_maxrss / 1024.0  # MB


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    runs = 7
    if "--runs" in sys.argv:
        runs = int(sys.argv[sys.argv.index("--runs") + 1])
        args = [a for a in args if a != str(runs)]
    build = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), "..", "build"))
    if not shutil.which("Xvfb"):
        raise SystemExit("Xvfb is needed (apt-get install xvfb)")
    display = ":%d" % (90 + os.getpid() % 9)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        env = dict(os.environ, DISPLAY=display)
        env.pop("SDL_AUDIODRIVER", None)
        if "--dummy-audio" in sys.argv:
            env["SDL_AUDIODRIVER"] = "dummy"
        prefs = os.path.join(build, "bench-prefs.json")
        game = [os.path.join(build, "tadka"), "--start", "playground", "--frames", "1", "--prefs", prefs]
        minimal = [os.path.join(build, "bench", "minimal_sdl")]
        results = {"minimal": [], "game": []}
        stamp = os.path.join(build, "bench-first-frame.txt")
        for _ in range(runs):
            results["minimal"].append(measure(minimal, env, stamp))
            results["game"].append(measure(game, env, stamp))
        med = {k: (statistics.median(f for f, _, _ in v), statistics.median(w for _, w, _ in v),
                   max(m for _, _, m in v)) for k, v in results.items()}
        for k, (t, w, m) in med.items():
            print(f"{k:8s} start to first frame {t * 1000:7.1f} ms   whole run {w * 1000:7.1f} ms"
                  f"   peak memory {m:6.1f} MB")
        ratio = med["game"][0] / med["minimal"][0]
        extra = med["game"][2] - med["minimal"][2]
        print(f"game / minimal time: {ratio:.2f}x (goal <= 1.5x)   extra memory: {extra:.1f} MB (goal <= 40 MB)")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
