// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/ui/color.h"

namespace hd {

class GObject;
class Controller;

enum class GearType : uint8_t { Display, XY, Size, Look, Color, Text, Icon };

/// Ties one property of an object to a controller of its parent: each page has a value, and
/// selecting the page applies it. A page without a value uses the default, which is the
/// property as built unless the package says otherwise. Setting the property from code while
/// the controller is on a page records it for that page.
class GearBase {
 public:
  GearBase(GObject* owner, Controller* controller) : _owner(owner), _controller(controller) {}
  virtual ~GearBase() = default;
  virtual GearType type() const = 0;
  Controller* controller() const { return _controller; }
  /// Applies the value of the controller's current page.
  virtual void Apply() = 0;
  /// The owner's property was set from outside: remember it for the current page.
  virtual void UpdateState() {}

 protected:
  /// Runs `f` with the owner's gear lock held so that setters do not call UpdateState.
  template <typename F>
  void Locked(F&& f);
  std::string CurrentPage() const;

  GObject* _owner;
  Controller* _controller;
};

/// Visible only on the listed pages.
class GearDisplay final : public GearBase {
 public:
  GearDisplay(GObject* owner, Controller* controller, std::vector<std::string> pages)
      : GearBase(owner, controller), _pages(std::move(pages)) {}
  GearType type() const override { return GearType::Display; }
  void Apply() override;
  /// Whether the current page shows the owner.
  bool connected() const;

 private:
  std::vector<std::string> _pages;
};

/// A per-page value of type T with a default.
template <typename T>
class GearValue : public GearBase {
 public:
  GearValue(GObject* owner, Controller* controller, T defaultValue)
      : GearBase(owner, controller), _default(std::move(defaultValue)) {}
  void SetValue(const std::string& page, T value) { _values[page] = std::move(value); }
  const T& ValueFor(const std::string& page) const {
    auto it = _values.find(page);
    return it == _values.end() ? _default : it->second;
  }
  void SetDefault(T value) { _default = std::move(value); }
  /// The per-page values and the default, for code that rewrites them (the currency re-skin).
  const std::unordered_map<std::string, T>& values() const { return _values; }
  const T& defaultValue() const { return _default; }

 protected:
  std::unordered_map<std::string, T> _values;
  T _default;
};

class GearXY final : public GearValue<Vec2> {
 public:
  using GearValue::GearValue;
  GearType type() const override { return GearType::XY; }
  void Apply() override;
  void UpdateState() override;
};

class GearSize final : public GearValue<Vec2> {
 public:
  using GearValue::GearValue;
  GearType type() const override { return GearType::Size; }
  void Apply() override;
  void UpdateState() override;
};

/// Alpha, grayed and touchable together.
struct LookValue {
  float alpha = 1;
  bool grayed = false;
  bool touchable = true;
};

class GearLook final : public GearValue<LookValue> {
 public:
  using GearValue::GearValue;
  GearType type() const override { return GearType::Look; }
  void Apply() override;
  void UpdateState() override;
};

/// The colour of a text field, graph fill, image tint or loader tint.
class GearColor final : public GearValue<Color> {
 public:
  using GearValue::GearValue;
  GearType type() const override { return GearType::Color; }
  void Apply() override;
  void UpdateState() override;
};

class GearText final : public GearValue<std::string> {
 public:
  using GearValue::GearValue;
  GearType type() const override { return GearType::Text; }
  void Apply() override;
  void UpdateState() override;
};

class GearIcon final : public GearValue<std::string> {
 public:
  using GearValue::GearValue;
  GearType type() const override { return GearType::Icon; }
  void Apply() override;
  void UpdateState() override;
};

}  // namespace hd
