/*
 * Plays an advert as a timed card and reports its end through one callback. Install hands Show to
 * the SDK proxy as its advert stage, and Uninstall puts an empty function there. Show moves the
 * callback into a holder shared by the timer and the cross: running out of time calls it, the
 * cross discards it.
 */
#include "ui/dialogs/ad_stand_in.h"

#include <memory>
#include <string>

#include "framework/s_top_ui_layer.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/g_tween.h"
#include "platform/ui/ui_package.h"
#include "sdk/sdk_default_proxy.h"
#include "services/language_mgr.h"
#include "ui/dialogs/big_tips.h"

namespace hd {

void AdStandIn::Install() {
  SdkDefaultProxy::SetAdStage(
      [](bool rewarded, std::function<void()> finished) { Show(rewarded, std::move(finished)); });
}

void AdStandIn::Uninstall() {
  SdkDefaultProxy::SetAdStage({});
}

void AdStandIn::Show(bool rewarded, std::function<void()> finished) {
  GObjectPtr made = UIPackage::CreateObject("Main", "AdStandIn");
  GComponent* top = STopUILayer::instance().layer();
  auto* card = made != nullptr ? made->As<GComponent>() : nullptr;
  if (card == nullptr || top == nullptr) {
    // No card to show: the advert completes as it does headless.
    if (finished) finished();
    return;
  }
  card->SetName("AdStandIn");
  card->SetSize(top->width(), top->height());
  LanguageMgr::AddObserver(card, false);
  top->AddChild(made);
  // Shared by the end of the time and the cross, so only the first of them counts.
  auto done = std::make_shared<std::function<void()>>(std::move(finished));
  auto* time = card->GetChildByPath("time") != nullptr
                   ? card->GetChildByPath("time")->As<GTextField>()
                   : nullptr;
  // kSeconds is cut to a whole number, so 2.0 shows 2. The text turns to 1 after half the time,
  // one second in.
  if (time != nullptr) time->SetVar("time", std::to_string(static_cast<int>(kSeconds))).FlushVars();
  if (time != nullptr) {
    GTween::Delay(card, kSeconds / 2, [time] { time->SetVar("time", "1").FlushVars(); });
  }
  GTween::Delay(card, kSeconds, [card, done] {
    // Moved to a local before Dispose, so the callback does not depend on the card and runs once
    // the card is gone.
    std::function<void()> finish = std::move(*done);
    *done = nullptr;
    card->Dispose();
    if (finish) finish();
  });
  if (GObject* close = card->GetChildByPath("close")) {
    close->OnClick(card, [card, done, rewarded] {
      *done = nullptr;
      card->Dispose();
      if (rewarded) BigTips::ShowTips(LanguageMgr::Instance().GetTextByKey("txt_ad_closed"));
    });
  }
}

}  // namespace hd
