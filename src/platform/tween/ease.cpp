/*
 * Turns linear progress into eased progress with closed-form curves, and translates between curve
 * values and their text names. Evaluate settles both ends first and then computes one formula,
 * with the power and bounce families sharing small helpers that mirror a single shape. Naming and
 * parsing rest on one name table indexed by the enum's value, so a position found in the table
 * casts straight back to a curve. Nothing here keeps state between calls.
 */
#include "platform/tween/ease.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace hd::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The customary overshoot of the Back curves (about 10 % past the end).
constexpr float kBackOvershoot = 1.70158f;

// Must stay in the order of the enum, because lookups use the enum value as the index and parsing
// casts the index back.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

// Four parabolas of equal steepness, each around its own low point. As 7.5625 is 2.75 squared,
// neighbouring arcs meet at exactly 1. For t = 0.5 the second applies: 0.5 - 1.5 / 2.75 is about
// -0.0455, giving 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InPow(float t, int power) {
  float r = t;
  for (int i = 1; i < power; ++i)
    r *= t;
  return r;
}
// The In curve turned by half a turn: OutPow(0.25, 2) is 1 - 0.75² = 0.4375.
float OutPow(float t, int power) {
  return 1 - InPow(1 - t, power);
}
float InOutPow(float t, int power) {
  return t < 0.5f ? InPow(2 * t, power) / 2 : 1 - InPow(2 - 2 * t, power) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also maps NaN to the start
  // The two early returns make the ends exact; InExpo's formula alone would give 2^-10 at t = 0.
  // They also keep the square roots of the Circ curves within their domain.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: {
      constexpr float c3 = kBackOvershoot + 1;
      // The coefficients differ by 1, so the curve still ends at 1, while t = 0.5 dips to about
      // -0.088.
      return c3 * t * t * t - kBackOvershoot * t * t;
    }
    case Ease::OutBack: {
      constexpr float c3 = kBackOvershoot + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c2 = kBackOvershoot * 1.525f;
      return t < 0.5f ? (4 * t * t * ((c2 + 1) * 2 * t - c2)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    case Ease::InElastic: {
      constexpr float c4 = 2 * kPi / 3;
      return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    }
    case Ease::OutElastic: {
      constexpr float c4 = 2 * kPi / 3;
      return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case Ease::InOutElastic: {
      constexpr float c5 = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

namespace {

// Lower case without the separators packages put between curve and direction.
std::string SpellingKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == '.' || c == '_' || c == ' ') continue;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

}  // namespace

std::optional<Ease> ParseEaseAnySpelling(std::string_view name) {
  const std::string key = SpellingKey(name);
  for (size_t i = 0; i < kNames.size(); ++i) {
    const std::string canonical = SpellingKey(kNames[i]);  // "inoutback": direction first
    if (key == canonical) return static_cast<Ease>(i);
    // The curve-first spelling: "backinout" for "inoutback".
    const size_t curve = canonical.starts_with("inout") ? 5
                         : canonical.starts_with("out") ? 3
                         : canonical.starts_with("in")  ? 2
                                                        : 0;
    if (curve == 0) continue;
    if (key == canonical.substr(curve) + canonical.substr(0, curve)) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

// Exact, case-sensitive match, unlike ParseEaseAnySpelling.
bool ParseEase(std::string_view name, Ease& out) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace hd::tween
