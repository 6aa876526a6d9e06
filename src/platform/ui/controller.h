// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_event.h"

namespace hd {

class GComponent;

/// A named set of pages owned by a component. Selecting a page re-applies the gears of the
/// component's children that listen to this controller, then sends Changed (to the controller's
/// listeners, with `intData` = the previous index, and ControllerChanged to the owner component).
class Controller {
 public:
  Controller(GComponent* owner, std::string name, std::vector<std::string> pages,
             int32_t selected = 0);

  const std::string& name() const { return _name; }
  GComponent* owner() const { return _owner; }
  int32_t pageCount() const { return static_cast<int32_t>(_pages.size()); }
  const std::vector<std::string>& pageNames() const { return _pages; }
  /// -1 when the controller has no pages.
  int32_t selectedIndex() const { return _selected; }
  int32_t previousIndex() const { return _previous; }
  /// Empty when nothing is selected.
  const std::string& selectedPage() const;
  /// Out-of-range indexes are ignored. Selecting the current page does nothing.
  void SetSelectedIndex(int32_t index);
  /// Returns false (and changes nothing) when there is no such page.
  bool SetSelectedPage(std::string_view page);
  /// Like SetSelectedIndex but without gears or events (used while building).
  void SetSelectedIndexSilently(int32_t index);
  int32_t GetPageIndex(std::string_view page) const;
  bool HasPage(std::string_view page) const { return GetPageIndex(page) >= 0; }
  const std::string& GetPageName(int32_t index) const;
  void AddPage(std::string name);

  void OnChanged(ObjKey owner, UICallback callback) {
    _listeners.Add(UIEvent::Changed, owner, std::move(callback));
  }
  void OffChanged(ObjKey owner) { _listeners.RemoveOwner(owner); }

 private:
  GComponent* _owner;
  std::string _name;
  std::vector<std::string> _pages;
  int32_t _selected = -1;
  int32_t _previous = -1;
  UIEventListeners _listeners;
};

}  // namespace hd
