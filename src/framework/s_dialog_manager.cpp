/*
 * Keeps the pause state and a queue of deferred openings in step with the map of dialogs.
 * OpenDialogWith stores a dialog in that map before opening it, and OnDialogClose takes it out
 * before listeners are told. Update, run once per frame, times how long the map has been empty and
 * then lets CheckDialogWaitList release one queued callback.
 */
#include "framework/s_dialog_manager.h"

#include "framework/s_player.h"
#include "platform/engine_time.h"
#include "platform/log.h"

namespace hd {

SDialogManager& SDialogManager::instance() {
  if (!s_instance) s_instance.reset(new SDialogManager());
  return *s_instance;
}

SDialogManager::SDialogManager() {
  if (!SPlayer::s_player()) {
    log::Warn("SDialogManager: created before the root; the wait list will not advance");
  }
  SPlayer::AddUpdate(this, [this] { Update(); });
}

SDialogManager::~SDialogManager() {
  SPlayer::RemoveUpdate(this);
}

void SDialogManager::ResetForTests() {
  s_instance.reset();
}

void SDialogManager::OnDialogOpen(SDialog* dialog) {
  ++_openCounts[dialog->typeName()];
  _listener.EmitEvent(EventType::OnDialogOpenOrClose);
  // Read after the emission, since a listener may itself open or close a dialog.
  SPlayer::SetRunning(!hasAnyDialog());
}

void SDialogManager::OnDialogClose(SDialog* dialog) {
  auto it = _dialogs.find(dialog->typeName());
  // Only the registered instance: an older one still fading out has already left the map.
  std::shared_ptr<SDialog> keep;
  if (it != _dialogs.end() && it->second.get() == dialog) {
    // Holds a reference until this method returns, so erasing the entry cannot destroy the dialog
    // while listeners run.
    keep = std::move(it->second);
    _dialogs.erase(it);
  }
  _listener.EmitEvent(EventType::OnDialogOpenOrClose);
  SPlayer::SetRunning(!hasAnyDialog());
}

bool SDialogManager::CloseTopDialog() {
  SDialog* top = nullptr;
  int32_t topIndex = -1;
  for (const auto& [name, dialog] : _dialogs) {
    if (!dialog || !dialog->isOpen() || dialog->parent() == nullptr) continue;
    const int32_t index = dialog->parent()->GetChildIndex(dialog.get());
    // A higher child index is drawn later, so it lies on top; starting from -1 lets index 0
    // qualify.
    if (index > topIndex) top = dialog.get(), topIndex = index;
  }
  if (top == nullptr || !top->closesOnBack()) return false;
  top->Close();
  return true;
}

void SDialogManager::AddDialogToWaitList(std::function<void()> callback) {
  // Restarts the second for the entries already waiting too.
  _emptyDialogDuration = 0;
  _waitCreateDialogList.push_back(std::move(callback));
}

void SDialogManager::Update() {
  if (hasAnyDialog()) {
    _emptyDialogDuration = 0;
    return;
  }
  _emptyDialogDuration += EngineTime::deltaTime();
  if (_emptyDialogDuration >= 1 && !_waitCreateDialogList.empty()) CheckDialogWaitList();
  if (hasAnyDialog()) _emptyDialogDuration = 0;
}

void SDialogManager::CheckDialogWaitList() {
  if (hasAnyDialog() || _waitCreateDialogList.empty()) return;
  std::function<void()> callback = std::move(_waitCreateDialogList.front());
  // Popped before the call, so a callback that queues another opening works on a consistent list.
  _waitCreateDialogList.pop_front();
  if (callback) callback();
}

}  // namespace hd
