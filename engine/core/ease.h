// Easing functions by name. The names are written once here, for scene data and code alike.
#pragma once

#include <string_view>

namespace eng {

// One entry a line (the formatter would fold the list unevenly).
// clang-format off
#define TADKA_EASES(X) \
  X(Linear) \
  X(InSine) \
  X(OutSine) \
  X(InOutSine) \
  X(InQuad) \
  X(OutQuad) \
  X(InOutQuad) \
  X(InCubic) \
  X(OutCubic) \
  X(InOutCubic) \
  X(InQuart) \
  X(OutQuart) \
  X(InOutQuart) \
  X(InQuint) \
  X(OutQuint) \
  X(InOutQuint) \
  X(InExpo) \
  X(OutExpo) \
  X(InOutExpo) \
  X(InCirc) \
  X(OutCirc) \
  X(InOutCirc) \
  X(InBack) \
  X(OutBack) \
  X(InOutBack) \
  X(InElastic) \
  X(OutElastic) \
  X(InOutElastic) \
  X(InBounce) \
  X(OutBounce) \
  X(InOutBounce)
// clang-format on

enum class Ease {
#define X(id) id,
  TADKA_EASES(X)
#undef X
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in 0..1 (0 maps to 0 and 1 to 1; back and elastic overshoot between).
float ease(Ease e, float t);
std::string_view easeName(Ease e);
bool easeFromName(std::string_view name, Ease* out);

}  // namespace eng
