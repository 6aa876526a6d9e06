// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace hd {

/// Easing curves of UI transitions (the standard Penner set).
enum class UIEase : unsigned char {
  Linear,
  SineIn,
  SineOut,
  SineInOut,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  CircIn,
  CircOut,
  CircInOut,
  BackIn,
  BackOut,
  BackInOut,
  BounceIn,
  BounceOut,
  BounceInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
};

/// Eased progress for t in [0, 1] (values outside are clamped).
float EvaluateEase(UIEase ease, float t);

/// "Linear", "Quad.Out", "QuadOut", "quad.out"... Unknown names give nullopt.
std::optional<UIEase> ParseEase(std::string_view name);

}  // namespace hd
