// SPDX-License-Identifier: MIT
#include "platform/ui/ui_ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace hd {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas with the same curvature, each shifted to its own low point. Since 2.75 squared is
// 7.5625, neighbouring arcs meet at 1 on every boundary. For t = 0.5 the second arc applies: t
// becomes about -0.045 and the result is 0.7656.
float BounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float ElasticOut(float t) {
  // The ends are pinned because the formula only comes close: at t = 1 it gives about 1.0005.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

}  // namespace

float EvaluateEase(UIEase ease, float t) {
  // Only the input is limited. Back and Elastic curves go below 0 or above 1 on the way, so
  // callers must accept results outside that range. The clamp also keeps the square roots of the
  // Circ curves real.
  t = std::clamp(t, 0.0f, 1.0f);
  // Sets how far the Back curves overshoot: BackIn dips to about -0.1 near t = 0.42.
  constexpr float s = 1.70158f;
  switch (ease) {
    case UIEase::Linear:
      return t;
    case UIEase::SineIn:
      return 1 - std::cos(t * kPi / 2);
    case UIEase::SineOut:
      return std::sin(t * kPi / 2);
    case UIEase::SineInOut:
      return -(std::cos(kPi * t) - 1) / 2;
    case UIEase::QuadIn:
      return t * t;
    case UIEase::QuadOut:
      return t * (2 - t);
    case UIEase::QuadInOut:
      // Both halves reach 0.5 at t = 0.5; t = 0.75 gives 1 - 0.25 / 2 = 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case UIEase::CubicIn:
      return t * t * t;
    case UIEase::CubicOut:
      return 1 - std::pow(1 - t, 3.0f);
    case UIEase::CubicInOut:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case UIEase::CircIn:
      return 1 - std::sqrt(1 - t * t);
    case UIEase::CircOut:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case UIEase::CircInOut:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case UIEase::BackIn:
      return t * t * ((s + 1) * t - s);
    case UIEase::BackOut: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case UIEase::BackInOut: {
      // Each half is drawn at half height, so a larger factor is needed to keep the overshoot near
      // 0.1.
      constexpr float s2 = s * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s2 + 1) * 2 * t - s2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
    }
    case UIEase::BounceIn:
      // An In curve is its Out curve mirrored in both time and value.
      return 1 - BounceOut(1 - t);
    case UIEase::BounceOut:
      return BounceOut(t);
    case UIEase::BounceInOut:
      // Each half runs a whole bounce at half height: t = 0.25 gives (1 - 0.7656) / 2, about
      // 0.117.
      return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    case UIEase::ElasticIn:
      return 1 - ElasticOut(1 - t);
    case UIEase::ElasticOut:
      return ElasticOut(t);
    case UIEase::ElasticInOut:
      return t < 0.5f ? (1 - ElasticOut(1 - 2 * t)) / 2 : (1 + ElasticOut(2 * t - 1)) / 2;
  }
  return t;
}

std::optional<UIEase> ParseEase(std::string_view name) {
  std::string key;
  for (char c : name) {
    // Only these separators are dropped, so "Quad.In_Out" matches "quadinout" while "quad-out" is
    // unknown.
    if (c == '.' || c == '_' || c == ' ') continue;
    // std::tolower is undefined for negative values, which a plain char may hold, hence the cast.
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  struct Entry {
    const char* name;
    UIEase ease;
  };
  // Keys must be lower case without separators, or the normalised name can never match. A new
  // curve needs an entry here as well as a case in EvaluateEase.
  static constexpr Entry kTable[] = {
      {"linear", UIEase::Linear},           {"sinein", UIEase::SineIn},
      {"sineout", UIEase::SineOut},         {"sineinout", UIEase::SineInOut},
      {"quadin", UIEase::QuadIn},           {"quadout", UIEase::QuadOut},
      {"quadinout", UIEase::QuadInOut},     {"cubicin", UIEase::CubicIn},
      {"cubicout", UIEase::CubicOut},       {"cubicinout", UIEase::CubicInOut},
      {"circin", UIEase::CircIn},           {"circout", UIEase::CircOut},
      {"circinout", UIEase::CircInOut},     {"backin", UIEase::BackIn},
      {"backout", UIEase::BackOut},         {"backinout", UIEase::BackInOut},
      {"bouncein", UIEase::BounceIn},       {"bounceout", UIEase::BounceOut},
      {"bounceinout", UIEase::BounceInOut}, {"elasticin", UIEase::ElasticIn},
      {"elasticout", UIEase::ElasticOut},   {"elasticinout", UIEase::ElasticInOut},
  };
  for (const auto& e : kTable) {
    if (key == e.name) return e.ease;
  }
  return std::nullopt;
}

}  // namespace hd
