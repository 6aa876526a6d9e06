/*
 * Drives an offer from its opening to a single payout. Entering either closes a refused offer or
 * picks its page and subscribes to advert rewards; the tap handlers then check that page before
 * acting. Free and diamond taps reach Pay directly, while an advert tap only starts the video and
 * Pay follows from the reward event. Subclasses supply the texts, the refusal test and the grant,
 * and the OfferLook supplies the names used for lookups.
 */
#include "ui/dialogs/offer_dialog.h"

#include <memory>

#include "economy/calculate_presenter.h"
#include "economy/reward_presenter.h"
#include "game/player.h"
#include "gameplay/extend_tools.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_movie_clip.h"
#include "platform/ui/g_text_field.h"
#include "platform/ui/g_tween.h"
#include "platform/ui/ui_package.h"
#include "sdk/ad_presenter.h"
#include "sdk/game_ad_delegate_helper.h"
#include "sdk/game_tag_helper.h"
#include "ui/dialogs/big_tips.h"

namespace hd {

void OfferDialog::OnInit() {
  SetContentWith("Main", _look.item, FixMode::Center);
  if (GObject* price = names()["CoinBtn"]["n3"].asObject()) {
    // The label is written once here, while OnCoin asks Price again at the tap, so the amount
    // charged is the one current at that time.
    price->SetText(std::to_string(Price()));
  }
}

int64_t OfferDialog::Price() const {
  return Player::calc != nullptr ? Player::calc->buyToolDiamondPrice() : 0;
}

void OfferDialog::OnEnter() {
  if (Refused()) {
    // Closed before it subscribes: a closed offer must never pay out later.
    Close();
    return;
  }
  ShowButtons();
  if (Player::ad != nullptr) {
    Player::ad->listener.OnVideoAdReward(this, [this](const AdPointId* point) {
      // The listener reports rewards for other advert points too, so the point is compared by
      // address before anything is paid.
      if (point == _look.point) Pay();
    });
  }
}

void OfferDialog::ShowButtons() {
  const ValidAdCountResult uses =
      GameAdDelegateHelper::instance().GetValidAdCountResult(_look.point);
  _page = ChoosePage(uses);
  if (GComponent* content = contentPane()) {
    // The enum value is the index into pages, so the order of OfferPage and of each offer's page
    // list must agree. An empty name leaves the controller on its current page.
    std::string_view name = _look.pages[static_cast<size_t>(_page)];
    if (Controller* c = content->GetController(_look.controller); c != nullptr && !name.empty())
      c->SetSelectedPage(name);
  }
  if (_page == OfferPage::Free) ShowFinger(names()["FreeBtn"].asObject());
  if (_page == OfferPage::Play || _page == OfferPage::Both) {
    const AdPointId* point = _look.point;
    // The lambda captures the point itself rather than this, so it does not depend on the dialog
    // when it runs.
    _videoBtnStatics.CheckShowStatics([point] { GameTagHelper::instance().AdPageShow(point); });
    GameTagHelper::instance().LoadVideo(point);
  }
  SetCount("remain", std::to_string(uses.totalRemain));
  FillTexts(uses.totalRemain);
}

void OfferDialog::ShowFinger(GObject* button) {
  // One hint per dialog: a second call finds _finger set and adds nothing.
  if (button == nullptr || _finger != nullptr) return;
  GObjectPtr made = UIPackage::CreateObjectFromURL(kFingerUrl);
  auto* clip = made != nullptr ? made->As<GMovieClip>() : nullptr;
  if (clip == nullptr) return;
  _finger = clip;
  clip->SetName("finger");
  clip->SetTouchable(false);
  // Starts fully transparent, and the delayed tween below fades it in.
  clip->SetAlpha(0);
  clip->SetScale(kFingerScale);
  // The fingertip (the top of the picture) rests on the button right of and below its middle,
  // so the hand points at the button without hiding its title.
  clip->SetPivot(kFingertip.x, kFingertip.y, true);
  // The button may sit deep in the content, so its centre is converted to this dialog's
  // coordinates, where the clip is added. For a button 200 by 80 the fingertip lands 50 right of
  // and 24 below that centre.
  const Vec2 centre = button->TransformPoint({button->width() / 2, button->height() / 2}, this);
  clip->SetXY(centre.x + button->width() * 0.25f, centre.y + button->height() * 0.3f);
  clip->SetPlaying(true);
  AddChild(made);
  GTween::Delay(clip, kFingerDelay, [clip] { GTween::Alpha(clip, 1, kFingerFade); });
}

void OfferDialog::SetCount(std::string_view path, std::string_view count) {
  if (auto* text = names()[path].asObject() != nullptr ? names()[path].asObject()->As<GTextField>()
                                                       : nullptr) {
    text->SetVar("count", count).FlushVars();
  }
}

void OfferDialog::InitTouchListener() {
  AddButtonClick(
      "FreeBtn", [this] { OnFree(); }, _look.payInterval);
  AddButtonClick(
      "PlayBtn", [this] { OnPlay(); }, _look.payInterval);
  AddButtonClick(
      "CoinBtn", [this] { OnCoin(); }, _look.payInterval);
  AddButtonClick(
      _look.closePath,
      [this] {
        ExtendTools::PlaySound(kClickSound);
        Close();
      },
      _look.closeInterval);
}

void OfferDialog::OnFree() {
  // Tests the page again, so a click that reaches a button outside its page neither counts a use
  // nor pays.
  if (_page != OfferPage::Free) return;
  ExtendTools::PlaySound(kClickSound);
  if (Player::ad != nullptr) Player::ad->AddCount(_look.point, AdPresenter::UsedType::FREE, 1);
  Pay();
}

void OfferDialog::OnPlay() {
  if (_page != OfferPage::Play && _page != OfferPage::Both) return;
  ExtendTools::PlaySound(kVideoSound);
  const AdPointId* point = _look.point;
  _videoBtnStatics.CheckClickStatics([point] { GameTagHelper::instance().AdPageClick(point); });
  // Nothing is granted or counted here; the payout waits for the reward event subscribed to in
  // OnEnter.
  GameTagHelper::instance().ClickVideoButton(point);
}

void OfferDialog::OnCoin() {
  if (_page != OfferPage::Both && _page != OfferPage::Coin) return;
  ExtendTools::PlaySound(kCostSound);
  RewardPresenter* reward = Player::reward;
  const int64_t price = Price();
  if (reward == nullptr || !reward->HasDiamond(price)) {
    BigTips::ShowTips(ResultCode::NotEnoughDiamond);
    return;
  }
  // The balance test above does not replace this result: a failed charge must leave before the
  // purchase is counted and paid.
  if (!reward->CostDiamond(price)) {
    BigTips::ShowTips(ResultCode::NotEnoughDiamond);
    return;
  }
  if (Player::ad != nullptr) Player::ad->AddCount(_look.point, AdPresenter::UsedType::BUY, 1);
  Pay();
}

void OfferDialog::Pay() {
  // A late advert reward can arrive after another payment or after closing. The flag is set before
  // Grant, so a nested call from there cannot pay twice.
  if (_paid || !isOpen()) return;
  _paid = true;
  Grant();
  Close();
}

}  // namespace hd
