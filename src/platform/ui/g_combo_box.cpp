// SPDX-License-Identifier: MIT
#include "platform/ui/g_combo_box.h"

#include <algorithm>

#include "platform/ui/g_graph.h"
#include "platform/ui/g_list.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/ui_package.h"

namespace hd {

namespace {
// Holds a list of strings with one selected index and shows the selected string as the title. A
// click opens a popup built afresh from the current items, or hides the one on show. Clicking a
// row goes through Choose, which hides the popup, moves the selection and sends Changed; a
// selection set from code updates the title but sends no event. Index -1 means nothing is selected
// and gives an empty title.
constexpr float kRowHeight = 40;
}

GComboBox::GComboBox() {
  SetOpaque(true);
  On(UIEvent::Click, &_key, [this](EventContext&) {
    if (dropdownShown()) {
      GRoot::inst()->HidePopup(_dropdown.get());
    } else {
      ShowDropdown();
    }
  });
}

void GComboBox::ConstructExtension() {
  _titleObject = GetChild("title");
  UpdateTitle();
}

void GComboBox::SetItems(std::vector<std::string> items) {
  _items = std::move(items);
  // An index past the new end drops to -1 and then to 0: with index 4 and three new items, the
  // first is selected. An empty list leaves -1.
  if (_selectedIndex >= static_cast<int32_t>(_items.size())) _selectedIndex = -1;
  if (_selectedIndex < 0 && !_items.empty()) _selectedIndex = 0;
  UpdateTitle();
}

void GComboBox::SetSelectedIndex(int32_t index) {
  if (index < -1 || index >= static_cast<int32_t>(_items.size())) return;
  _selectedIndex = index;
  UpdateTitle();
}

std::string GComboBox::value() const {
  if (_selectedIndex < 0) return {};
  const auto i = static_cast<size_t>(_selectedIndex);
  // _values may be shorter than _items; an item without a value answers with its own text.
  if (i < _values.size()) return _values[i];
  return i < _items.size() ? _items[i] : std::string();
}

void GComboBox::SetValue(std::string_view value) {
  const auto& source = _values.empty() ? _items : _values;
  auto it = std::find(source.begin(), source.end(), value);
  // Of equal entries the first wins; an unknown value clears the selection.
  SetSelectedIndex(it == source.end() ? -1 : static_cast<int32_t>(it - source.begin()));
}

std::string GComboBox::text() const {
  return _text;
}

void GComboBox::SetText(std::string_view text) {
  _text.assign(text);
  if (_titleObject) _titleObject->SetText(text);
}

void GComboBox::UpdateTitle() {
  if (_selectedIndex >= 0 && static_cast<size_t>(_selectedIndex) < _items.size()) {
    SetText(_items[static_cast<size_t>(_selectedIndex)]);
  } else {
    SetText("");
  }
}

bool GComboBox::dropdownShown() const {
  return _dropdown && _dropdown->parent() != nullptr;
}

void GComboBox::ShowDropdown() {
  if (_items.empty()) return;
  const float w = std::max(width(), 80.0f);
  // Limits the height of the panel, not the number of rows: with 10 items and 4 visible it is 160
  // high, and the list still gets all 10.
  const int32_t rows = std::min<int32_t>(_visibleItemCount, static_cast<int32_t>(_items.size()));
  _dropdown = std::make_shared<GComponent>();
  _dropdown->SetName("dropdown");
  _dropdown->SetOpaque(true);
  auto bg = std::make_shared<GGraph>();
  bg->SetName("bg");
  bg->DrawRect(w, rows * kRowHeight, 1, Color{90, 90, 90, 255}, Color{250, 250, 250, 255});
  _dropdown->SetSize(w, rows * kRowHeight);
  _dropdown->AddChild(bg);
  auto list = std::make_shared<GList>();
  list->SetName("list");
  list->SetSize(w, rows * kRowHeight);
  _dropdown->AddChild(list);
  for (size_t i = 0; i < _items.size(); ++i) {
    GObjectPtr row;
    if (!_dropdownItem.empty()) row = UIPackage::CreateObjectFromURL(_dropdownItem);
    if (row) {
      row->SetText(_items[i]);
    } else {
      auto com = std::make_shared<GComponent>();
      com->SetOpaque(true);
      com->SetSize(w, kRowHeight);
      auto tf = std::make_shared<GTextField>();
      tf->SetName("title");
      tf->SetAutoSize(AutoSizeType::None);
      tf->SetSize(w - 16, kRowHeight);
      tf->SetXY(8, 0);
      tf->SetFontSize(22);
      tf->SetVerticalAlign(VertAlignType::Middle);
      tf->SetText(_items[i]);
      tf->SetTouchable(false);
      com->AddChild(tf);
      row = com;
    }
    row->SetName("item" + std::to_string(i));
    list->AddChild(row);
    // The weak reference lets a row outlive the combo box: a click then does nothing.
    row->OnClick(&_key, [weak = weak_from_this(), i] {
      if (auto self = weak.lock())
        static_cast<GComboBox*>(self.get())->Choose(static_cast<int32_t>(i));
    });
  }
  list->ArrangeItems();
  GRoot::inst()->ShowPopup(_dropdown, this);
}

void GComboBox::Choose(int32_t index) {
  if (_dropdown) GRoot::inst()->HidePopup(_dropdown.get());
  // Picking the current item again closes the popup without sending Changed.
  if (index == _selectedIndex) return;
  SetSelectedIndex(index);
  DispatchEvent(UIEvent::Changed);
}

void GComboBox::Dispose() {
  if (_dropdown) {
    // HidePopup takes a raw pointer, so the popup is hidden before its reference is dropped.
    if (GRoot* root = GRoot::instIfExists()) root->HidePopup(_dropdown.get());
    _dropdown.reset();
  }
  GComponent::Dispose();
}

}  // namespace hd
