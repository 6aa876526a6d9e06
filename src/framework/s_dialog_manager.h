#pragma once

#include <cxxabi.h>
#include <cstdint>

#include <cstdlib>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "framework/s_dialog.h"
#include "framework/s_event_dispatch.h"
#include "platform/event_args.h"

namespace hd {

/// Creates dialogs by type, keeps at most one open instance of each type, tells the game when a
/// dialog opens or closes, pauses the game (SPlayer::SetRunning) while any is open, and keeps a
/// wait list of deferred openings released one at a time once the screen has been free of
/// dialogs for a second. Its Update joins the root's per-frame chain on creation, so the root
/// must exist first. Main thread only.
class SDialogManager {
 public:
  enum class EventType : int32_t { OnDialogOpenOrClose = 0 };
  class Listener : public SEventDispatch<EventType> {
   public:
    void OnDialogOpenOrClose(ObjKey objKey, std::function<void()> callback) {
      Add(objKey, EventType::OnDialogOpenOrClose, std::move(callback));
    }
  };

  static SDialogManager& instance();
  ~SDialogManager();

  /// Opens the dialog of type T (creating it unless one is open) with `args` and returns it.
  /// A dialog already open is returned unchanged: no hook runs again, the arguments are ignored.
  template <typename T, typename... Args>
  T* OpenDialog(Args&&... args) {
    EventArgs list;
    (list.emplace_back(std::forward<Args>(args)), ...);
    return OpenDialogWith<T>(list);
  }
  template <typename T>
  T* OpenDialogWith(const EventArgs& args) {
    const std::string key = TypeName<T>();
    std::shared_ptr<SDialog>& slot = _dialogs[key];
    if (!slot) {
      slot = std::make_shared<T>();
      slot->_typeName = key;
      slot->SetName(key);
    }
    // Keep it alive through Open, which may close it again.
    std::shared_ptr<SDialog> dialog = slot;
    dialog->Open(args);
    return static_cast<T*>(dialog.get());
  }
  /// The open dialog of type T, or null.
  template <typename T>
  T* GetDialog() const {
    auto it = _dialogs.find(TypeName<T>());
    return it == _dialogs.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <typename T>
  bool HasDialog() const {
    return GetDialog<T>() != nullptr;
  }
  template <typename T>
  void CloseDialog() {
    if (T* d = GetDialog<T>(); d && d->isOpen()) d->Close();
  }
  /// Closes the open dialog drawn over every other one, as the back key (Esc, a controller's
  /// B) does. Dialogs that refuse to be backed out of (SDialog::closesOnBack) stay, and so do
  /// the ones under them: the player must answer the top one first. False when nothing closed.
  bool CloseTopDialog();
  bool hasAnyDialog() const { return !_dialogs.empty(); }
  size_t dialogCount() const { return _dialogs.size(); }

  /// Defers an opening until the screen has been free of dialogs for a second.
  void AddDialogToWaitList(std::function<void()> callback);
  size_t waitListSize() const { return _waitCreateDialogList.size(); }
  /// Per frame (from the root's chain): the wait-list clock.
  void Update();

  /// Called by SDialog only.
  void OnDialogOpen(SDialog* dialog);
  void OnDialogClose(SDialog* dialog);

  Listener& listener() { return _listener; }
  /// How many times each dialog class was opened since start (class name → openings).
  const std::map<std::string, int64_t>& openCounts() const { return _openCounts; }

  /// The simple name of a type ("hd::TipClearDialog" gives "TipClearDialog").
  template <typename T>
  static std::string TypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
  }

  /// Forgets every dialog and waiting opening (tests).
  static void ResetForTests();

 private:
  SDialogManager();
  void CheckDialogWaitList();

  std::map<std::string, std::shared_ptr<SDialog>> _dialogs;
  std::map<std::string, int64_t> _openCounts;
  std::list<std::function<void()>> _waitCreateDialogList;
  float _emptyDialogDuration = 0;
  Listener _listener;
  static inline std::unique_ptr<SDialogManager> s_instance;
};

}  // namespace hd
