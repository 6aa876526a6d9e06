// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// An RGBA colour, 8 bits per channel.
struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Black(uint8_t a = 255) { return {0, 0, 0, a}; }
  static constexpr Color White(uint8_t a = 255) { return {255, 255, 255, a}; }
  /// Packed as 0xAABBGGRR, the layout the renderer uses.
  constexpr uint32_t ToABGR() const {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(a) << 24;
  }
};

/// Parses "#RRGGBB" or "#RRGGBBAA" (the '#' is optional).
std::optional<Color> ParseColor(std::string_view text);
/// "#RRGGBBAA".
std::string FormatColor(Color c);

/// Objects with a main colour (text colour, graph fill, image or loader tint), for colour gears
/// and transitions.
class IColored {
 public:
  virtual ~IColored() = default;
  virtual Color color() const = 0;
  virtual void SetColor(Color c) = 0;
};

}  // namespace hd
