// SPDX-License-Identifier: MIT
#include "platform/ui/ui_event.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log.h"

namespace hd {

void UIEventListeners::Add(UIEvent type, ObjKey owner, UICallback callback) {
  // Calling an empty std::function throws, so such a callback is not stored. Duplicates are kept:
  // the same owner and type added twice runs twice.
  if (!callback) return;
  Entry entry{type, owner, std::move(callback)};
  if (_dispatching > 0) {
    _pending.push_back(std::move(entry));
    _dirty = true;
  } else {
    _entries.push_back(std::move(entry));
  }
}

void UIEventListeners::Remove(UIEvent type, ObjKey owner) {
  for (auto& e : _entries) {
    // Entries are only marked, because a Dispatch further up the stack may be walking the vector
    // or running this very callback.
    if (e.type == type && e.owner == owner) e.removed = true, _dirty = true;
  }
  // Covers a listener that is added and removed within the same dispatch, so it never runs.
  for (auto& e : _pending) {
    if (e.type == type && e.owner == owner) e.removed = true, _dirty = true;
  }
  if (_dispatching == 0) Compact();
}

void UIEventListeners::RemoveOwner(ObjKey owner) {
  for (auto& e : _entries) {
    if (e.owner == owner) e.removed = true, _dirty = true;
  }
  for (auto& e : _pending) {
    if (e.owner == owner) e.removed = true, _dirty = true;
  }
  if (_dispatching == 0) Compact();
}

void UIEventListeners::RemoveType(UIEvent type) {
  for (auto& e : _entries) {
    if (e.type == type) e.removed = true, _dirty = true;
  }
  for (auto& e : _pending) {
    if (e.type == type) e.removed = true, _dirty = true;
  }
  if (_dispatching == 0) Compact();
}

void UIEventListeners::Clear() {
  for (auto& e : _entries)
    e.removed = true;
  for (auto& e : _pending)
    e.removed = true;
  _dirty = true;
  if (_dispatching == 0) Compact();
}

// Counts pending listeners too, although they do not run until a later dispatch.
bool UIEventListeners::Has(UIEvent type) const {
  auto live = [type](const Entry& e) { return e.type == type && !e.removed; };
  return std::any_of(_entries.begin(), _entries.end(), live) ||
         std::any_of(_pending.begin(), _pending.end(), live);
}

void UIEventListeners::Dispatch(EventContext& ctx) {
  // A depth count and not a flag, since a callback can dispatch again on the same object; only the
  // outermost call compacts.
  ++_dispatching;
  // Only entries present at the start run; callbacks that add listeners push to _pending, so
  // _entries never reallocates under a running std::function.
  const size_t count = _entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = _entries[i];
    // The mark is checked just before the call, so a listener removed by an earlier callback is
    // skipped in this same pass. StopPropagation is not consulted: the object's remaining
    // listeners still run.
    if (e.removed || e.type != ctx.type) continue;
    try {
      e.callback(ctx);
    } catch (const std::exception& ex) {
      log::Error(std::string("UI event callback failed: ") + ex.what());
    } catch (...) {
      log::Error("UI event callback failed with an unknown exception");
    }
  }
  --_dispatching;
  if (_dispatching == 0 && _dirty) Compact();
}

// Must run only when no dispatch is active, since it moves entries. Survivors keep their order and
// pending ones follow, so listeners run in the order they were added.
void UIEventListeners::Compact() {
  std::erase_if(_entries, [](const Entry& e) { return e.removed; });
  for (auto& e : _pending) {
    if (!e.removed) _entries.push_back(std::move(e));
  }
  _pending.clear();
  _dirty = false;
}

}  // namespace hd
