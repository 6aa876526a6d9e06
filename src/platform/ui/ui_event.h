// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/event_args.h"
#include "platform/math.h"

namespace hd {

class GObject;

/// Events a UI object can send. Touch events and Click bubble from the object that was hit up
/// through its parents; the others are sent to one object only.
enum class UIEvent : uint8_t {
  Click,
  TouchBegin,
  TouchMove,
  TouchEnd,
  AddedToStage,
  RemovedFromStage,
  /// A slider's or combo box's value, an input's text or a button's selection changed (and,
  /// on a controller's own listeners, its page).
  Changed,
  /// A controller of the component changed page; `intData` is the controller's index.
  ControllerChanged,
  /// A list item was clicked; `EventContext::item` is the item.
  ClickItem,
  FocusIn,
  FocusOut,
  Submit,
  SizeChanged,
  PositionChanged,
  Count,
};

/// What a listener receives. `sender` is the object whose listener runs, `initiator` the object
/// the event started on (they differ while bubbling).
struct EventContext {
  UIEvent type = UIEvent::Click;
  GObject* sender = nullptr;
  GObject* initiator = nullptr;
  /// Touch position in root coordinates (touch events and Click).
  Vec2 position;
  /// The clicked list item (ClickItem).
  GObject* item = nullptr;
  /// Free event payload, such as the previous page index of a controller.
  int32_t intData = 0;

  void StopPropagation() { _stopped = true; }
  bool isPropagationStopped() const { return _stopped; }

 private:
  bool _stopped = false;
};

using UICallback = std::function<void(EventContext&)>;

/// Owner-keyed listeners of one object. Adding or removing during a dispatch is allowed: removed
/// entries are skipped and dropped after the dispatch, added ones run from the next dispatch on.
class UIEventListeners {
 public:
  void Add(UIEvent type, ObjKey owner, UICallback callback);
  /// Removes the callbacks of `owner` for `type`.
  void Remove(UIEvent type, ObjKey owner);
  /// Removes every callback of `owner`.
  void RemoveOwner(ObjKey owner);
  /// Removes every callback for `type`.
  void RemoveType(UIEvent type);
  void Clear();
  bool Has(UIEvent type) const;
  bool empty() const { return _entries.empty() && _pending.empty(); }
  /// Runs the callbacks for `ctx.type`. A throwing callback is logged and the others still run.
  void Dispatch(EventContext& ctx);

 private:
  struct Entry {
    UIEvent type;
    ObjKey owner;
    UICallback callback;
    bool removed = false;
  };
  void Compact();

  std::vector<Entry> _entries;
  std::vector<Entry> _pending;
  int _dispatching = 0;
  bool _dirty = false;
};

}  // namespace hd
