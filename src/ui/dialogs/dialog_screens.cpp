#include "ui/dialogs/dialog_screens.h"

#include <any>
#include <string>

#include "framework/s_dialog_manager.h"
#include "framework/screen_registry.h"
#include "gameplay/bot_dialog_answers.h"
#include "ui/dialogs/ball_offer_dialogs.h"
#include "ui/dialogs/big_tips.h"
#include "ui/dialogs/evaluate_dialog.h"
#include "ui/dialogs/guide_dialog.h"
#include "ui/dialogs/prop_offer_dialogs.h"
#include "ui/dialogs/setting_dialog.h"
#include "ui/dialogs/test_panel.h"

namespace hd {
namespace {

/// A toast from its argument: a result code shows that code's text, a text shows itself.
void OpenBigTips(const EventArgs& args) {
  if (args.empty()) return;
  const std::any& arg = args.front();
  if (const auto* code = std::any_cast<ResultCode>(&arg)) {
    BigTips::ShowTips(*code);
  } else if (const auto* text = std::any_cast<std::string>(&arg)) {
    BigTips::ShowTips(std::string_view(*text));
  } else if (const auto* chars = std::any_cast<const char*>(&arg); chars && *chars) {
    BigTips::ShowTips(std::string_view(*chars));
  }
}

template <typename T>
void AddDialog(ScreenRegistry& registry, const char* name) {
  registry.Add(name,
               [](const EventArgs& args) { SDialogManager::instance().OpenDialogWith<T>(args); });
}

/// The rating prompt is open and no star was tapped yet.
bool IsEvaluateUnrated() {
  const EvaluateDialog* dialog = SDialogManager::instance().GetDialog<EvaluateDialog>();
  return dialog != nullptr && !dialog->hasClickStar();
}

/// How the autoplay answers this folder's dialogs: it turns the tutorial's pages, takes free
/// props and watches adverts, declines what costs diamonds, and rates with five stars.
void AddBotAnswers() {
  BotDialogAnswers& answers = BotDialogAnswers::instance();
  answers.Set("GuideDialog", {{"bg", {}}});
  answers.Set("TipClearDialog", {{"FreeBtn", {}}, {"PlayBtn", {}}, {"n1.exit", {}}});
  answers.Set("TipEnlargeDialog", {{"FreeBtn", {}}, {"PlayBtn", {}}, {"Bg.exit", {}}});
  answers.Set("TipLightDialog", {{"FreeBtn", {}}, {"PlayBtn", {}}, {"Bg.exit", {}}});
  answers.Set("TipNoBallBuyDialog", {{"PlayBtn", {}}, {"Bg.exit", {}}});
  answers.Set("TipNoBallCntDialog", {{"Got", {}}});
  answers.Set("EvaluateDialog",
              {{"starList.node4", IsEvaluateUnrated}, {"goGpBtn", {}}, {"node.exit", {}}});
  answers.Set("SettingDialog", {{"bg.exit", {}}});
  answers.Set("TestPanel", {{"bg.exit", {}}});
}

}  // namespace

void AddDialogScreens(ScreenRegistry& registry) {
  registry.Add("BigTips", OpenBigTips);
  AddDialog<TipClearDialog>(registry, "TipClearDialog");
  AddDialog<TipEnlargeDialog>(registry, "TipEnlargeDialog");
  AddDialog<TipLightDialog>(registry, "TipLightDialog");
  AddDialog<TipNoBallBuyDialog>(registry, "TipNoBallBuyDialog");
  AddDialog<TipNoBallCntDialog>(registry, "TipNoBallCntDialog");
  AddDialog<GuideDialog>(registry, "GuideDialog");
  AddDialog<EvaluateDialog>(registry, "EvaluateDialog");
  AddDialog<SettingDialog>(registry, "SettingDialog");
  AddDialog<TestPanel>(registry, "TestPanel");
  AddBotAnswers();
}

}  // namespace hd
