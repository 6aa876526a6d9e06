// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/ui/color.h"
#include "platform/ui/g_component.h"

namespace hd {

class GTextField;
class Controller;

enum class ButtonMode : uint8_t { Common, Check, Radio };

/// A component with a title (child "title"), an icon (child "icon") and its own controller
/// "button" whose pages ("up", "down", "over", "selectedOver", "disabled", "selectedDisabled";
/// any subset) follow the touch state. Check buttons toggle `selected` on click, radio buttons
/// select themselves; a related controller follows the selection.
class GButton : public GComponent {
 public:
  GButton();
  ObjectKind kind() const override { return ObjectKind::Button; }

  static constexpr const char* kUp = "up";
  static constexpr const char* kDown = "down";
  static constexpr const char* kOver = "over";
  static constexpr const char* kSelectedOver = "selectedOver";
  static constexpr const char* kDisabled = "disabled";
  static constexpr const char* kSelectedDisabled = "selectedDisabled";

  const std::string& title() const { return _title; }
  void SetTitle(std::string_view title);
  const std::string& selectedTitle() const { return _selectedTitle; }
  void SetSelectedTitle(std::string_view title);
  std::string text() const override { return _title; }
  void SetText(std::string_view text) override { SetTitle(text); }
  std::string icon() const override { return _icon; }
  void SetIcon(std::string_view url) override;
  void SetSelectedIcon(std::string_view url);
  /// Colour and size of the title text, when the title child is a text field.
  Color titleColor() const;
  void SetTitleColor(Color c);
  float titleFontSize() const;
  void SetTitleFontSize(float size);

  ButtonMode mode() const { return _mode; }
  void SetMode(ButtonMode mode);
  bool selected() const { return _selected; }
  /// Sends Changed when the value changes.
  void SetSelected(bool selected);
  /// With a related controller, selecting the button selects `pageName` there, and the button
  /// is selected exactly while that page is.
  void SetRelatedController(Controller* controller, std::string pageName);
  bool changeStateOnClick() const { return _changeStateOnClick; }
  void SetChangeStateOnClick(bool v) { _changeStateOnClick = v; }
  /// Whether the button is pressed right now.
  bool down() const { return _down; }

  GObject* titleObject() const { return _titleObject; }
  GObject* iconObject() const { return _iconObject; }

  void SetGrayed(bool grayed) override;
  bool drawGrayed() const override { return grayed() && !_grayedByPage; }
  void ConstructExtension() override;
  /// Re-reads the selection from the related controller.
  void HandleControllerChanged_Related();

 private:
  void SetState(const char* page);
  void UpdateLook();
  void ApplyTitle();
  void ApplyIcon();

  std::string _title, _selectedTitle;
  std::string _icon, _selectedIcon;
  ButtonMode _mode = ButtonMode::Common;
  bool _selected = false;
  bool _down = false;
  bool _grayedByPage = false;
  bool _changeStateOnClick = true;
  Controller* _buttonController = nullptr;
  Controller* _relatedController = nullptr;
  std::string _relatedPage;
  GObject* _titleObject = nullptr;
  GObject* _iconObject = nullptr;
  char _key = 0;
};

/// A component with a title and an icon and no behaviour.
class GLabel : public GComponent {
 public:
  ObjectKind kind() const override { return ObjectKind::Label; }
  std::string text() const override;
  void SetText(std::string_view text) override;
  std::string icon() const override;
  void SetIcon(std::string_view url) override;
  const std::string& title() const { return _title; }
  void SetTitle(std::string_view title) { SetText(title); }
  Color titleColor() const;
  void SetTitleColor(Color c);
  void ConstructExtension() override;

 private:
  std::string _title, _icon;
  GObject* _titleObject = nullptr;
  GObject* _iconObject = nullptr;
};

}  // namespace hd
