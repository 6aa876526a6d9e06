// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <variant>

#include "framework/is_removable_container.h"
#include "framework/s_lock_list.h"
#include "framework/util.h"
#include "platform/event_args.h"
#include "platform/log.h"

namespace hd {

/// An owner-keyed listener registry over one event enumeration. Main thread only.
///
/// Callbacks run in registration order. Callbacks may register and remove (their own or other
/// owners') during an emission: additions are not called by the emission in progress, and a
/// removed owner keeps receiving it until it ends. A callback that throws is logged as an
/// error and the next one still runs; nothing reaches the emitter.
///
/// A presenter's `Listener` derives from this and adds one subscribe operation per event.
template <typename EventType>
class SEventDispatch : public ISRemoveAbleContainer {
 public:
  using Callback = std::function<void()>;
  using ArgsCallback = std::function<void(const EventArgs&)>;
  /// Empty (monostate) entries are skipped by the emission.
  using StoredCallback = std::variant<std::monostate, Callback, ArgsCallback>;

  SEventDispatch() = default;

  virtual void Add(ObjKey objKey, EventType eventType, Callback callback) {
    items.Add(objKey, eventType, StoredCallback(std::in_place_type<Callback>, std::move(callback)));
  }
  virtual void Add(ObjKey objKey, EventType eventType, ArgsCallback callback) {
    items.Add(objKey, eventType,
              StoredCallback(std::in_place_type<ArgsCallback>, std::move(callback)));
  }
  /// Drops every callback registered under `objKey`, for all events.
  void Remove(ObjKey objKey) override { items.Remove(objKey); }

  /// Calls every callback of `eventType`; argument-taking callbacks receive `args`.
  void EmitEvent(EventType eventType, const EventArgs& args = NoArgs()) {
    for (StoredCallback& stored : items[eventType]) {
      try {
        if (Callback* callback = std::get_if<Callback>(&stored)) {
          if (*callback) (*callback)();
        } else if (ArgsCallback* argsCallback = std::get_if<ArgsCallback>(&stored)) {
          if (*argsCallback) (*argsCallback)(args);
        }
      } catch (const std::exception& e) {
        LogFailure(eventType, e.what());
      } catch (...) {
        LogFailure(eventType, "unknown exception");
      }
    }
  }

  SLockList<EventType, StoredCallback> items;

 private:
  static void LogFailure(EventType eventType, std::string_view what) {
    log::Error(Util::ToLogMessage("SEventDispatch", "EmitEvent callback failed", eventType, what));
  }
};

}  // namespace hd
