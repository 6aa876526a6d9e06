// SPDX-License-Identifier: MIT
#include "platform/ui/controller.h"

#include "platform/ui/g_component.h"

namespace hd {

// Keeps a list of page names and the index of the selected one, which is -1 only while there are
// no pages. Selection by name is resolved to an index first. A real change then stores the new
// state, lets the owner apply it and last tells the listeners.
Controller::Controller(GComponent* owner, std::string name, std::vector<std::string> pages,
                       int32_t selected)
    : _owner(owner), _name(std::move(name)), _pages(std::move(pages)) {
  if (!_pages.empty()) {
    _selected = (selected >= 0 && selected < pageCount()) ? selected : 0;
  }
}

const std::string& Controller::selectedPage() const {
  return GetPageName(_selected);
}

const std::string& Controller::GetPageName(int32_t index) const {
  static const std::string empty;
  if (index < 0 || index >= pageCount()) return empty;
  return _pages[static_cast<size_t>(index)];
}

int32_t Controller::GetPageIndex(std::string_view page) const {
  for (size_t i = 0; i < _pages.size(); ++i) {
    if (_pages[i] == page) return static_cast<int32_t>(i);
  }
  return -1;
}

void Controller::AddPage(std::string name) {
  _pages.push_back(std::move(name));
  // The first page of an empty controller becomes the selection, with no gears or events.
  if (_selected < 0) _selected = 0;
}

void Controller::SetSelectedIndexSilently(int32_t index) {
  if (index < 0 || index >= pageCount()) return;
  _previous = _selected;
  _selected = index;
}

void Controller::SetSelectedIndex(int32_t index) {
  if (index < 0 || index >= pageCount() || index == _selected) return;
  _previous = _selected;
  _selected = index;
  // Both indexes are already updated when the owner and the listeners run; going from page 0 to 2
  // sends intData 0.
  if (_owner) _owner->ApplyController(this);
  EventContext ctx;
  ctx.type = UIEvent::Changed;
  ctx.sender = _owner;
  ctx.initiator = _owner;
  ctx.intData = _previous;
  _listeners.Dispatch(ctx);
}

bool Controller::SetSelectedPage(std::string_view page) {
  const int32_t index = GetPageIndex(page);
  if (index < 0) return false;
  SetSelectedIndex(index);
  return true;
}

}  // namespace hd
