/*
 * Builds toasts, animates them and keeps a shared list of the fresh ones, oldest first. ShowTips
 * hooks the stage events before adding the toast to the top layer, because arriving on stage is
 * what lists it and starts its tweens. A toast leaves the list after a second, on removal from the
 * stage, or when a newer one pushes it out.
 */
#include "ui/dialogs/big_tips.h"

#include <algorithm>
#include <string>

#include "framework/s_top_ui_layer.h"
#include "framework/util.h"
#include "platform/ui/g_root.h"
#include "platform/ui/g_tween.h"
#include "platform/ui/ui_package.h"
#include "services/language_mgr.h"

namespace hd {

std::vector<std::weak_ptr<BigTips>>& BigTips::List() {
  // Weak pointers, so being listed does not keep a toast alive.
  static std::vector<std::weak_ptr<BigTips>> list;
  return list;
}

void BigTips::ShowTips(std::string_view msg) {
  if (UIPackage::FindItemByURL(UI_URL) == nullptr) {
    Util::LogDebug("ShowTips", "no toast item: " + std::string(msg));
    return;
  }
  GObjectPtr made =
      UIPackage::CreateObjectFromURL(UI_URL, [] { return std::make_shared<BigTips>(); });
  auto tip = std::dynamic_pointer_cast<BigTips>(made);
  if (!tip) return;
  tip->SetTitle(msg);
  BigTips* raw = tip.get();
  tip->On(UIEvent::AddedToStage, raw, [raw] { raw->HandleAddedToStage(); });
  tip->On(UIEvent::RemovedFromStage, raw, [raw] { raw->Unlist(); });
  if (GComponent* top = STopUILayer::instance().layer()) top->AddChild(std::move(tip));
}

void BigTips::ShowTips(ResultCode code) {
  const std::string text = LanguageMgr::Instance().GetTextByKey(ResultCodeName(code));
  Util::LogDebug("ShowTips", text);
  ShowTips(std::string_view(text));
}

void BigTips::HandleAddedToStage() {
  std::vector<std::weak_ptr<BigTips>>& list = List();
  std::erase_if(list, [](const std::weak_ptr<BigTips>& t) { return t.expired(); });
  if (list.size() >= 2) {
    // Keep the oldest notice readable; the newer of the two gives way to the newest.
    std::shared_ptr<BigTips> last = list.back().lock();
    list.pop_back();
    if (last) {
      // It is already off the list, so the flag turns its later Unlist into a no-op. Kill has to
      // come before the new fade, or it would stop that too.
      last->_isCostCount = true;
      GTween::Kill(last.get());
      BigTips* raw = last.get();
      GTween::Alpha(raw, 0, 0.1f);
      GTween::Delay(raw, 0.1f, [raw] { raw->Dispose(); });
    }
  }
  SetTouchable(false);
  SetOpaque(false);
  // Counted before this toast is added, so n is 0 or 1.
  const auto n = static_cast<float>(list.size());
  list.push_back(std::static_pointer_cast<BigTips>(shared()));

  GRoot* root = GRoot::inst();
  const float w = root->width();
  const float h = root->height();
  SetSize(w, height());
  SetPivot(0.5f, 0.5f, true);
  SetAlpha(0);
  SetScale(1, 0.1f);
  SetXY(0.5f * w, 0.4f * h);
  GTween::Alpha(this, 1, 0.1f);
  GTween::To(this, GTween::Prop::Scale, {1, 1}, 0.2f, tween::Ease::OutBack);
  // The drift ends at 0.3 h plus 20 n: with h = 1000 and n = 1 it goes from 400 to 320. It starts
  // at 0.3 s and takes 1.2 s, so it ends as the fade-out begins.
  const Vec2 to{0.5f * w, 0.4f * h + 20 * std::min(n, 15.0f) - 0.1f * h};
  GTween::Delay(this, 0.3f,
                [this, to] { GTween::To(this, GTween::Prop::XY, to, 1.2f, tween::Ease::OutSine); });
  GTween::Delay(this, kListedSeconds, [this] { Unlist(); });
  GTween::Delay(this, kFadeOutAfter,
                [this] { GTween::Alpha(this, 0, kFadeOutSeconds, [this] { Dispose(); }); });
}

void BigTips::Unlist() {
  if (_isCostCount) return;
  _isCostCount = true;
  std::erase_if(List(), [this](const std::weak_ptr<BigTips>& t) {
    std::shared_ptr<BigTips> tip = t.lock();
    return !tip || tip.get() == this;
  });
}

}  // namespace hd
