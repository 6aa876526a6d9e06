// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/ui/g_component.h"

namespace hd {

class GList;

/// A button that opens a drop-down list of texts on the root's popup layer. Choosing an entry
/// sets `selectedIndex`, shows its text in child "title" and sends Changed.
class GComboBox : public GComponent {
 public:
  GComboBox();
  ObjectKind kind() const override { return ObjectKind::ComboBox; }

  const std::vector<std::string>& items() const { return _items; }
  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& values() const { return _values; }
  void SetValues(std::vector<std::string> values) { _values = std::move(values); }
  int32_t selectedIndex() const { return _selectedIndex; }
  /// Sets the selection from code (no Changed event).
  void SetSelectedIndex(int32_t index);
  /// The value of the selected entry (its text when no values were given).
  std::string value() const;
  void SetValue(std::string_view value);
  std::string text() const override;
  void SetText(std::string_view text) override;
  int32_t visibleItemCount() const { return _visibleItemCount; }
  void SetVisibleItemCount(int32_t n) { _visibleItemCount = n > 0 ? n : 1; }
  /// Address of the component used for each entry (needs a "title" child); empty = plain rows.
  void SetDropdownItem(std::string_view url) { _dropdownItem.assign(url); }

  /// Opens the drop-down (a click does it too).
  void ShowDropdown();
  bool dropdownShown() const;
  /// The drop-down while shown, for tests: its list is its child "list".
  GComponent* dropdown() const { return _dropdown.get(); }

  void ConstructExtension() override;
  void Dispose() override;

 private:
  void UpdateTitle();
  void Choose(int32_t index);

  std::vector<std::string> _items;
  std::vector<std::string> _values;
  int32_t _selectedIndex = -1;
  int32_t _visibleItemCount = 6;
  std::string _dropdownItem;
  std::string _text;
  GObject* _titleObject = nullptr;
  std::shared_ptr<GComponent> _dropdown;
  char _key = 0;
};

}  // namespace hd
