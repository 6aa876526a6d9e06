/*
 * Decides what a press of the back key does and holds the quit prompt. Press starts the countdown
 * through ShowPrompt and Update ends it once the time has passed, so both need times from the same
 * clock. _askedAt alone says whether the question stands; -1 means it does not.
 */
#include "back_key.h"

#include "framework/s_dialog_manager.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_text_field.h"

namespace hd::app {

BackKey::BackKey() = default;

BackKey::~BackKey() {
  ShowPrompt(false);
}

bool BackKey::Press(double now) {
  if (SDialogManager::instance().CloseTopDialog()) {
    // Closing a dialog also cancels a pending question, so the next press asks afresh instead of
    // quitting.
    ShowPrompt(false);
    return false;
  }
  if (SDialogManager::instance().hasAnyDialog()) return false;  // one that needs an answer
  if (asking() && now - _askedAt <= kConfirmSeconds) return true;
  _askedAt = now;
  ShowPrompt(true);
  return false;
}

void BackKey::Update(double now) {
  if (asking() && now - _askedAt > kConfirmSeconds) ShowPrompt(false);
}

void BackKey::ShowPrompt(bool show) {
  if (!show) {
    _askedAt = -1;
    // Only detached: _prompt keeps the label for the next show.
    if (_prompt && _prompt->parent() != nullptr) _prompt->parent()->RemoveChild(_prompt.get());
    return;
  }
  GRoot* root = GRoot::instIfExists();
  if (root == nullptr) return;
  if (!_prompt) {
    _prompt = std::make_shared<GTextField>();
    _prompt->SetName("QuitPrompt");
    _prompt->SetText("Press Esc again to quit");
    _prompt->SetFontSize(28);
    _prompt->SetBold(true);
    _prompt->SetColor(Color{255, 255, 255, 255});
    _prompt->SetOutline(2, Color{0, 0, 0, 200});
    _prompt->SetAlign(AlignType::Center);
    _prompt->SetTouchable(false);
  }
  // The design area is 540x960 at the root's top-left; the prompt sits near its bottom.
  _prompt->SetSize(540, 40);
  _prompt->SetXY(0, 860);
  if (_prompt->parent() == nullptr) root->AddChild(_prompt);
}

}  // namespace hd::app
