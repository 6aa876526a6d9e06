/*
 * Shows the sound, vibration and language settings and passes changes to their managers, keeping
 * no copy of its own. OnInit finds the language box, OnEnter fills it and paints the switches, and
 * a switch tap changes the manager and then repaints from it. The remaining buttons hand over to
 * GameTagHelper or to the tutorial dialog.
 */
#include "ui/dialogs/setting_dialog.h"

#include <string>
#include <vector>

#include "framework/s_dialog_manager.h"
#include "gameplay/extend_tools.h"
#include "gameplay/scene_manager_x.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_combo_box.h"
#include "platform/ui/g_list.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/game_tag_helper.h"
#include "services/language_mgr.h"
#include "services/s_audio_manager.h"
#include "services/s_vibration_manager.h"
#include "ui/dialogs/guide_dialog.h"

namespace hd {
namespace {

// Accepts null and objects that are not components, so a switch absent from the content is
// skipped.
void SelectState(GObject* obj, bool on) {
  auto* com = obj != nullptr ? obj->As<GComponent>() : nullptr;
  if (com == nullptr) return;
  if (Controller* c = com->GetController("state")) c->SetSelectedPage(on ? "on" : "off");
}

}  // namespace

void SettingDialog::OnInit() {
  SetContentWith("Main", "TipSetting", FixMode::Center);
  GObject* box = names()["Language"].asObject();
  _language = box != nullptr ? box->As<GComboBox>() : nullptr;
}

void SettingDialog::OnEnter() {
  FillLanguages();
  Refresh();
}

void SettingDialog::FillLanguages() {
  if (_language == nullptr) return;
  std::vector<std::string> items;
  std::vector<std::string> values;
  // Keys and names are appended in the same pass, so index i in values belongs to index i in
  // items; the box shows the name and reports the key.
  for (const auto& [key, name] : LanguageMgr::Instance().supportTypes()) {
    values.push_back(key);
    items.push_back(name);
  }
  _language->SetItems(std::move(items));
  _language->SetValues(std::move(values));
  // Selected after the values are set, since the key is looked up among them, and before the
  // Changed handler is attached, so this initial selection is not written back as a player's
  // choice.
  _language->SetValue(LanguageMgr::curLanguageKey());
  _language->On(UIEvent::Changed, this, [this] {
    if (_language != nullptr) LanguageMgr::SetCurLanguageKey(_language->value());
  });
  // The drop-down is built when it opens: mark the chosen row then.
  _language->On(UIEvent::Click, this, [this] { MarkDropdownRows(); });
}

void SettingDialog::MarkDropdownRows() {
  // A click can come when no drop-down exists, in which case there are no rows to mark.
  if (_language == nullptr || _language->dropdown() == nullptr) return;
  GComponent* dropdown = _language->dropdown();
  GList* list = nullptr;
  for (const GObjectPtr& child : dropdown->children()) {
    // Takes the first child that is a list. The assignment inside the test leaves list null when
    // none matches, which the check after the loop relies on.
    if ((list = child->As<GList>()) != nullptr) break;
  }
  if (list == nullptr) return;
  for (int32_t i = 0; i < list->numChildren(); ++i) {
    auto* row = list->GetChildAt(i) != nullptr ? list->GetChildAt(i)->As<GComponent>() : nullptr;
    if (row == nullptr) continue;
    // Sets each row explicitly, so a row marked for an earlier choice goes back to "up". With
    // selectedIndex 2, row 2 gets "down" and the others "up".
    if (Controller* c = row->GetController("button"))
      c->SetSelectedPage(i == _language->selectedIndex() ? "down" : "up");
  }
}

void SettingDialog::Refresh() {
  const SAudioManager* audio = SAudioManager::instance();
  const SVibrationManager* vibration = SVibrationManager::instance();
  // A missing manager is shown as "off".
  SelectState(names()["soundBtn"].asObject(), audio != nullptr && audio->isSoundOpen());
  SelectState(names()["shockBtn"].asObject(), vibration != nullptr && vibration->isVibrationOpen());
}

void SettingDialog::SetSound(bool open) {
  if (SAudioManager* audio = SAudioManager::instance()) {
    audio->SetSoundOpen(open);
    audio->SetMusicOpen(open);
  }
  // The slot machine's loop has its own mute flag with the opposite sense: open true means mute
  // false. It belongs to the scene, so it is set apart from the audio manager and skipped when
  // there is no scene.
  if (SceneManagerX* scene = SceneManagerX::Instance()) scene->banditAudio().mute = !open;
}

void SettingDialog::InitTouchListener() {
  auto tap = [this](std::string_view path, std::function<void()> action) {
    // The action is moved into the handler because the parameter ends when tap returns, long
    // before a click. The click sound is requested before the action runs, so a sound switch takes
    // effect only after that request.
    AddButtonClick(path, [action = std::move(action)] {
      ExtendTools::PlaySound(kClickSound);
      action();
    });
  };
  tap("bg.exit", [this] { Close(); });
  tap("soundBtn", [this] {
    const SAudioManager* audio = SAudioManager::instance();
    SetSound(!(audio != nullptr && audio->isSoundOpen()));
    // Repaints from the manager's state instead of the requested one, so the switch shows what was
    // really stored.
    Refresh();
  });
  tap("shockBtn", [this] {
    if (SVibrationManager* vibration = SVibrationManager::instance())
      vibration->SetVibrationOpen(!vibration->isVibrationOpen());
    Refresh();
  });
  tap("privacyBtn", [] { GameTagHelper::instance().Jump2PrivacyCenter(); });
  tap("termBtn", [] { GameTagHelper::instance().Jump2TermsUseCenter(); });
  tap("contactBtn", [] { GameTagHelper::instance().Jump2Email(); });
  tap("playInsBtn", [this] {
    GameStatisticsHelper::instance().ClickMainSceneButton(4);
    // The value true becomes argument 0 of the tutorial, which GuideDialog::InitData reads as the
    // request to show its skip button.
    SDialogManager::instance().OpenDialog<GuideDialog>(true);
    Close();
  });
}

}  // namespace hd
