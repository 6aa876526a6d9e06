#pragma once

#include "framework/s_dialog.h"

namespace hd {

class GComboBox;

/// The settings (content "TipSetting" of package "Main", centred): sound ("soundBtn", which
/// also switches the music and mutes the slot machine's loop), vibration ("shockBtn"), the
/// language combo box "Language", how to play ("playInsBtn": the tutorial with "Skip"), the
/// privacy policy, the terms of use and the contact e-mail; "bg.exit" closes. The switches
/// show controller "state" "on" / "off"; they and the language are stored by their managers,
/// so they hold across restarts. Main thread only.
class SettingDialog final : public SDialog {
 public:
  static constexpr std::string_view kClickSound = "通用点击按钮音效";

  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

  /// Sound on or off for the whole game: sound, music, and the slot machine's loop.
  static void SetSound(bool open);

 private:
  void FillLanguages();
  void MarkDropdownRows();
  void Refresh();

  GComboBox* _language = nullptr;
};

}  // namespace hd
