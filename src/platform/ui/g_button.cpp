// SPDX-License-Identifier: MIT
#include "platform/ui/g_button.h"

#include "platform/ui/controller.h"
#include "platform/ui/g_text_field.h"

namespace hd {

// Maps touches, the grayed flag and the selection onto the pages of the button's own controller.
// Handlers and setters change _down, _selected and _grayedByPage, then UpdateLook picks a page
// from them and SetState selects it. Until ConstructExtension has looked up the children and the
// controller, setters only store their values. Selection goes both ways: SetSelected moves the
// related controller, and a page change there comes back through HandleControllerChanged_Related.
// GLabel keeps a title and an icon without any states.
GButton::GButton() {
  SetOpaque(true);
  On(UIEvent::TouchBegin, &_key, [this](EventContext&) {
    // A grayed button, or one with no "button" controller, does not become down, so the TouchEnd
    // handler has nothing to undo for it.
    if (_buttonController && !grayed()) {
      _down = true;
      SetState(kDown);
    }
  });
  On(UIEvent::TouchEnd, &_key, [this](EventContext&) {
    if (!_down) return;
    _down = false;
    UpdateLook();
  });
  On(UIEvent::Click, &_key, [this](EventContext&) {
    if (!_changeStateOnClick) return;
    if (_mode == ButtonMode::Check) {
      SetSelected(!_selected);
    } else if (_mode == ButtonMode::Radio && !_selected) {
      SetSelected(true);
    }
  });
}

void GButton::ConstructExtension() {
  _buttonController = GetController("button");
  _titleObject = GetChild("title");
  _iconObject = GetChild("icon");
  ApplyTitle();
  ApplyIcon();
  UpdateLook();
}

void GButton::SetTitle(std::string_view title) {
  _title.assign(title);
  if (!_gearLocked) UpdateGear(GearType::Text);
  ApplyTitle();
}

void GButton::SetSelectedTitle(std::string_view title) {
  _selectedTitle.assign(title);
  ApplyTitle();
}

void GButton::SetIcon(std::string_view url) {
  _icon.assign(url);
  if (!_gearLocked) UpdateGear(GearType::Icon);
  ApplyIcon();
}

void GButton::SetSelectedIcon(std::string_view url) {
  _selectedIcon.assign(url);
  ApplyIcon();
}

void GButton::ApplyTitle() {
  if (!_titleObject) return;
  // With title "Off" and selected title "On", a selected button shows "On"; with an empty selected
  // title it shows "Off". text() returns _title either way.
  _titleObject->SetText(_selected && !_selectedTitle.empty() ? _selectedTitle : _title);
}

void GButton::ApplyIcon() {
  if (!_iconObject) return;
  _iconObject->SetIcon(_selected && !_selectedIcon.empty() ? _selectedIcon : _icon);
}

Color GButton::titleColor() const {
  if (auto* tf = _titleObject ? _titleObject->As<GTextField>() : nullptr) return tf->color();
  return Color::Black();
}

void GButton::SetTitleColor(Color c) {
  if (auto* tf = _titleObject ? _titleObject->As<GTextField>() : nullptr) tf->SetColor(c);
}

float GButton::titleFontSize() const {
  if (auto* tf = _titleObject ? _titleObject->As<GTextField>() : nullptr) return tf->fontSize();
  return 0;
}

void GButton::SetTitleFontSize(float size) {
  if (auto* tf = _titleObject ? _titleObject->As<GTextField>() : nullptr) tf->SetFontSize(size);
}

void GButton::SetMode(ButtonMode mode) {
  _mode = mode;
  if (_mode == ButtonMode::Common) SetSelected(false);
}

void GButton::SetSelected(bool selected) {
  if (_mode == ButtonMode::Common) selected = false;
  if (_selected == selected) return;
  _selected = selected;
  ApplyTitle();
  ApplyIcon();
  UpdateLook();
  // Only selecting moves the related controller; deselecting leaves its page alone. _selected is
  // already true here, so the callback from the controller finds nothing to change, and Changed
  // goes out after the controller has moved.
  if (_selected && _relatedController && !_relatedPage.empty()) {
    _relatedController->SetSelectedPage(_relatedPage);
  }
  DispatchEvent(UIEvent::Changed);
}

void GButton::SetRelatedController(Controller* controller, std::string pageName) {
  // The address of _key identifies this button's listener, so the old controller drops just that
  // one. A null controller then leaves the button unrelated, with its selection as it was.
  if (_relatedController) _relatedController->OffChanged(&_key);
  _relatedController = controller;
  _relatedPage = std::move(pageName);
  if (controller) {
    // The controller may outlive the button: reach it through a weak reference.
    controller->OnChanged(&_key, [weak = weak_from_this()](EventContext&) {
      if (auto self = weak.lock())
        static_cast<GButton*>(self.get())->HandleControllerChanged_Related();
    });
  }
  HandleControllerChanged_Related();
}

// Follows the controller's page without sending Changed and without selecting a page in return.
void GButton::HandleControllerChanged_Related() {
  if (!_relatedController) return;
  const bool sel = _relatedController->selectedPage() == _relatedPage;
  if (sel != _selected) {
    _selected = sel;
    ApplyTitle();
    ApplyIcon();
    UpdateLook();
  }
}

void GButton::SetGrayed(bool grayed) {
  // A button with a disabled page shows it instead of being greyed.
  _grayedByPage = grayed && _buttonController && _buttonController->HasPage(kDisabled);
  GComponent::SetGrayed(grayed);
  // _grayedByPage is up to date by now: it picks the disabled page here and makes drawGrayed()
  // false.
  UpdateLook();
}

void GButton::SetState(const char* page) {
  if (!_buttonController) return;
  if (!_buttonController->SetSelectedPage(page)) {
    // Packages may leave out pages: fall back to the closest one they have.
    if (std::string_view(page) == kSelectedDisabled) {
      // UpdateLook asks for "selectedDisabled" only after SetGrayed found a "disabled" page, so
      // this fallback has a page to land on.
      _buttonController->SetSelectedPage(kDisabled);
    } else if (std::string_view(page) == kSelectedOver || std::string_view(page) == kOver) {
      _buttonController->SetSelectedPage(_selected ? kDown : kUp);
    }
  }
}

void GButton::UpdateLook() {
  if (_grayedByPage) {
    SetState(_selected ? kSelectedDisabled : kDisabled);
  } else if (_down || _selected) {
    // Pressed and selected share one page, so a selected button stays on "down" after the touch
    // ends.
    SetState(kDown);
  } else {
    SetState(kUp);
  }
}

// -- GLabel -----------------------------------------------------------------------------------

void GLabel::ConstructExtension() {
  _titleObject = GetChild("title");
  _iconObject = GetChild("icon");
  // With no title stored yet, the child's own text is taken over, so text() answers what the child
  // shows.
  if (_titleObject && _title.empty()) _title = _titleObject->text();
  if (_iconObject && _icon.empty()) _icon = _iconObject->icon();
}

std::string GLabel::text() const {
  return _title;
}

void GLabel::SetText(std::string_view text) {
  _title.assign(text);
  if (!_gearLocked) UpdateGear(GearType::Text);
  if (_titleObject) _titleObject->SetText(text);
}

std::string GLabel::icon() const {
  return _icon;
}

void GLabel::SetIcon(std::string_view url) {
  _icon.assign(url);
  if (!_gearLocked) UpdateGear(GearType::Icon);
  if (_iconObject) _iconObject->SetIcon(url);
}

Color GLabel::titleColor() const {
  if (auto* tf = _titleObject ? _titleObject->As<GTextField>() : nullptr) return tf->color();
  return Color::Black();
}

void GLabel::SetTitleColor(Color c) {
  if (auto* tf = _titleObject ? _titleObject->As<GTextField>() : nullptr) tf->SetColor(c);
}

}  // namespace hd
