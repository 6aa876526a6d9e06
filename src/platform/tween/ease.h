#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hd::tween {

/// The standard easing curves (Penner's equations, as every tween library ships them), shared
/// by the game-clock tweens and the UI's transitions and tweens.
/// Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between, Bounce
/// touches 0 (In) or 1 (Out) several times on the way.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Eased progress for linear progress `t`; `t` is clamped to [0, 1].
float Evaluate(Ease ease, float t);

/// The curve's name as written above ("OutBack"); "?" for a value outside the enum.
std::string_view EaseName(Ease ease);

/// Reverse of EaseName, for tuning and test tables. False (and `out` untouched) when unknown.
bool ParseEase(std::string_view name, Ease& out);

/// The spellings UI packages use for a transition's ease: the names above or the curve first
/// ("Back.Out", "BackOut", "Quad.InOut"), in any case, dots, underscores and spaces ignored.
/// nullopt when no curve has that name.
std::optional<Ease> ParseEaseAnySpelling(std::string_view name);

}  // namespace hd::tween
