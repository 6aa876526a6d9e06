// SPDX-License-Identifier: MIT
#include "ui/skinchip/skin_chip_reward_dialog.h"

#include <string>

#include "framework/tw.h"
#include "framework/tween_tool.h"
#include "game/player.h"
#include "gameplay/extend_tools.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/transition.h"
#include "sdk/ad_point_id.h"
#include "sdk/ad_presenter.h"
#include "sdk/event_track.h"
#include "sdk/game_tag_helper.h"
#include "skinchip/skin_util.h"

namespace hd {
namespace {

// A null component or an unknown controller changes nothing, so OnEnter can pass its content pane
// without testing it first.
void SelectPage(GComponent* com, std::string_view controller, std::string_view page) {
  if (com == nullptr) return;
  if (Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// Two transitions may be involved: the card's own "come" and the one inside the component that its
// "card" loader holds. Each is optional and is skipped when absent.
void PlayCome(GComponent* card) {
  if (card == nullptr) return;
  if (Transition* t = card->GetTransition("come")) t->Play();
  if (auto* loader = card->GetChildAs<GLoader>("card")) {
    if (GComponent* inner = loader->component())
      if (Transition* t = inner->GetTransition("come")) t->Play();
  }
}

void StopCome(GComponent* card) {
  if (card == nullptr) return;
  if (Transition* t = card->GetTransition("come")) t->Stop();
}

/// Makes a button touchable and fades it in after `delay` seconds.
void ShowAfter(GObject* button, float delay, float fade) {
  if (button == nullptr) return;
  // The button is invisible and dead from this moment, not from the end of the delay. Touch
  // returns when the fade begins: with delay 1.8 and fade 0.3 it can be pressed from 1.8 s and is
  // fully opaque at 2.1 s.
  button->SetAlpha(0);
  button->SetTouchable(false);
  tw::RunTween(button, tw::Sequence({tw::Delay(delay),
                                     tw::Callback([button] { button->SetTouchable(true); }),
                                     tw::AlphaTo(fade, 1)}));
}

void FadeOut(GObject* button) {
  if (button == nullptr) return;
  // Touch goes off before the fade starts, so a button that is still partly visible cannot be
  // pressed.
  button->SetTouchable(false);
  tw::RunTween(button, tw::AlphaTo(0.2f, 0));
}

}  // namespace

// This ad point stays in force unless InitData finds another one in its second argument.
SkinChipRewardDialog::SkinChipRewardDialog() : _adVideo(&AdPointId::VIDEO_MORE_SKIN) {}

void SkinChipRewardDialog::InitData(const EventArgs& args) {
  // The type has to match exactly. A bare lambda in the first argument is not a std::function and
  // would take the other branch.
  if (!args.empty() && args[0].type() == typeid(std::function<void()>)) {
    // The slot machine's win: a free draw over every game, with its follow-up on close.
    auto onClose = std::any_cast<std::function<void()>>(args[0]);
    // The remaining fields keep their defaults here: no single game, and a reward count of -1,
    // which makes AmountOf use the drawn amounts.
    _isFree = true;
    if (onClose) AddOnClose(std::move(onClose));
  } else {
    const SkinChipRewardInfo info = TryGetArgs<SkinChipRewardInfo>(args, 0, SkinChipRewardInfo{});
    _isFree = info.isFree;
    _oneGameType = info.gameType;
    _oneRewardCount = info.rewardCount;
    _isNewGuide = info.isNewGuide;
    _isSingleClaim = info.isSingleClaim;
    _isWaitToOpenCard = info.isWaitToOpenCard;
    _showEntry = info.showEntry;
    _endNode = info.endNode;
  }
  if (const AdPointId* point = TryGetArgs<const AdPointId*>(args, 1, nullptr)) _adVideo = point;
}

void SkinChipRewardDialog::OnInit() {
  SetContentWith("SkinChip", "皮肤碎片-奖励页面", FixMode::Center);
}

// Both the -1 default and an explicit 0 select the amount drawn for the entry. A positive count
// applies to every card, so a count of 20000 with three cards credits 20000 three times.
int64_t SkinChipRewardDialog::AmountOf(const SkinChipRewardEntry& entry) const {
  return _oneRewardCount > 0 ? _oneRewardCount : entry.rewardChipCount;
}

// Draws the reward once and builds the cards from it. ShowAward later credits this same list
// through AmountOf, so the numbers on the cards and the credited amounts agree.
void SkinChipRewardDialog::InitCard() {
  SkinChipPresenter* chips = Player::skinChip;
  _randomChipList.clear();
  if (chips != nullptr) {
    // A single claim takes precedence when the tutorial flag is set as well.
    if (_isSingleClaim) {
      _randomChipList.push_back(
          chips->GetSingleRewardChip(_showEntry.gameType, _showEntry.skinChipId));
    } else if (_isNewGuide) {
      _randomChipList.push_back(chips->GetSingleRewardChip(_oneGameType, 1));
    } else {
      _randomChipList = chips->GetRandomChipList(GameOutType::NO);
      // Entries after the third are dropped before anything is shown, so they are not credited
      // either.
      if (_randomChipList.size() > 3) _randomChipList.resize(3);
    }
  }
  GComponent* content = contentPane();
  if (content == nullptr) return;
  const size_t count = _randomChipList.size();
  if (count > 0) SelectPage(content, "reward_count", "reward_" + std::to_string(count));
  _cards.clear();
  for (size_t k = 1; k <= count; ++k) {
    auto* card = content->GetChildAs<GComponent>("card_" + std::to_string(k));
    // A missing card is stored as null to keep the positions of _cards in step with the card
    // numbers. Later loops over _cards therefore test for null.
    _cards.push_back(card);
    if (card == nullptr) continue;
    const SkinChipRewardEntry& entry = _randomChipList[k - 1];
    if (GObject* amount = card->GetChild("chipCount"))
      amount->SetText(std::string("+").append(SkinUtil::ToValueString(AmountOf(entry))));
    if (auto* skin = card->GetChildAs<GLoader>("gameSkin")) skin->SetURL(entry.showEntry.gameIcon);
    SelectPage(card, "level", entry.showEntry.level);
    card->SetVisible(false);
    // The third card waits 2 x 0.6 = 1.2 s when dealt face up, but only 2 x 0.2 = 0.4 s when dealt
    // face down.
    const float delay = static_cast<float>(k - 1) * (_isWaitToOpenCard ? 0.2f : kCardInterval);
    const bool faceDown = _isWaitToOpenCard;
    tw::RunTween(card, tw::Sequence({tw::Delay(delay), tw::Callback([card, faceDown] {
                                       card->SetVisible(true);
                                       PlayCome(card);
                                       if (!faceDown) {
                                         ExtendTools::PlaySound("抽卡");
                                         return;
                                       }
                                       // Face-down cards pop up from nothing without a sound; the
                                       // sound is kept for ShowAward, which turns them over.
                                       card->SetScale(0, 0);
                                       card->SetAlpha(0);
                                       tw::RunTween(card, tw::ScaleTo(0.3f, 1, tw::Ease::OutBack));
                                       tw::RunTween(card, tw::AlphaTo(0.15f, 1));
                                     })}));
  }
}

void SkinChipRewardDialog::OnEnter() {
  // The cards must come first, because the button delays below are computed from the size of the
  // drawn list.
  InitCard();
  GComponent* content = contentPane();
  _noThanks = content != nullptr ? content->GetChild("noThanks") : nullptr;
  _btnVideo = content != nullptr ? content->GetChild("m_btnVideo") : nullptr;
  _btnFree = content != nullptr ? content->GetChild("m_btnFree") : nullptr;
  // Three cards give 1.8 s. The claim buttons wake up then, and "noThanks" 2.4 s later, at 4.2 s.
  const float cardsTime = static_cast<float>(_randomChipList.size()) * kCardInterval;
  if (_noThanks != nullptr) {
    _noThanks->SetVisible(false);
    _noThanks->SetTouchable(false);
    if (!_isFree) {
      _noThanks->SetVisible(true);
      ShowAfter(_noThanks, cardsTime + kNoThanksExtraDelay, 0.2f);
    }
  }
  SelectPage(content, "free_state", _isFree ? "free" : "ad");
  SelectPage(content, "tab_title", _isSingleClaim ? "more" : "reward");
  ShowAfter(_btnVideo, cardsTime, 0.3f);
  ShowAfter(_btnFree, cardsTime, 0.3f);
  if (!_isFree) {
    _videoBtnStatics.CheckShowStatics([this] { GameTagHelper::instance().AdPageShow(_adVideo); });
    GameTagHelper::instance().LoadVideo(_adVideo);
    // A draw over all games has no single game to report, so the event is left out.
    if (_oneGameType != GameOutType::NO)
      SkinChipEventTrack::SkinShow(static_cast<int32_t>(_oneGameType));
  }
  if (Player::ad != nullptr) {
    Player::ad->listener.OnVideoAdReward(this, [this](const AdPointId* point) {
      // The listener may hear of rewards for other ad points, so only the one this dialog offers
      // counts. This is where a video claim is credited; the button press merely asks for the
      // video.
      if (point == _adVideo) ShowAward(1);
    });
  }
  // OnClose tests the same flag, which keeps the open and close notifications paired.
  if (!_isSingleClaim) {
    GameTagHelper::instance().LoadFullAd();
    GameTagHelper::instance().OpenSkinChipReward();
  }
}

void SkinChipRewardDialog::InitTouchListener() {
  // _noThanks is looked up in OnEnter, so this has to run after it; before that the pointer is
  // null and no handler would be attached.
  if (_noThanks != nullptr) AddButtonClick(_noThanks, [this] { Close(); });
  AddButtonClick("m_btnVideo", [this] {
    if (_isRewarded) return;
    // This reports the press, before any video has been watched, and can happen repeatedly. It is
    // no proof that the reward was taken.
    if (onClickRewardButton) onClickRewardButton(1);
    _videoBtnStatics.CheckClickStatics([this] { GameTagHelper::instance().AdPageClick(_adVideo); });
    GameTagHelper::instance().ClickVideoButton(_adVideo);
  });
  AddButtonClick("m_btnFree", [this] {
    if (_isRewarded) {
      // Face-down cards were turned over by the claim; this press takes them away.
      if (_isWaitToOpenCard) FlyCardsAway();
      return;
    }
    if (Player::ad != nullptr) Player::ad->AddCount(_adVideo, AdPresenter::UsedType::FREE, 1);
    ShowAward(0);
    // On the free path the credit and onRewardCard come before this call; on the video path the
    // press is reported first.
    if (onClickRewardButton) onClickRewardButton(0);
  });
}

void SkinChipRewardDialog::ShowAward(int32_t way) {
  // A video reward that arrives after the dialog closed, or a second claim, credits nothing. The
  // flag is set before the crediting and the callbacks, so a nested call stops here too.
  if (_isRewarded || !isOpen()) return;
  _isRewarded = true;
  _rewardWay = way;
  if (SkinChipPresenter* chips = Player::skinChip) {
    for (const SkinChipRewardEntry& entry : _randomChipList) {
      chips->AddRewardChipCount(entry.gameType, entry.showEntry.skinChipId, AmountOf(entry),
                                _isSingleClaim);
    }
  }
  if (_noThanks != nullptr) {
    _noThanks->SetVisible(false);
    _noThanks->SetTouchable(false);
  }
  if (_isWaitToOpenCard) {
    // Neither button may be used while the cards turn over; "m_btnFree" returns afterwards as the
    // way out.
    for (GObject* button : {_btnVideo, _btnFree}) {
      if (button != nullptr) button->SetVisible(false);
    }
    for (size_t k = 0; k < _cards.size(); ++k) {
      GComponent* card = _cards[k];
      if (card == nullptr) continue;
      tw::RunTween(card, tw::Sequence({tw::Delay(static_cast<float>(k) * kCardInterval),
                                       tw::Callback([card] {
                                         PlayCome(card);
                                         ExtendTools::PlaySound("抽卡");
                                       })}));
    }
    // The third card starts turning at 1.2 s, so 2.2 s leaves it a second. The page becomes "free"
    // even after a video claim, because the next press of "m_btnFree" finds _isRewarded set and
    // calls FlyCardsAway.
    tw::RunTween(this, tw::Sequence({tw::Delay(2.2f), tw::Callback([this] {
                                       SelectPage(contentPane(), "free_state", "free");
                                       if (_btnFree != nullptr) {
                                         _btnFree->SetVisible(true);
                                         ShowAfter(_btnFree, 0, 0.3f);
                                       }
                                     })}));
  } else {
    FlyCardsAway();
  }
  // With face-down cards this runs while they are still turning and the dialog is open.
  if (onRewardCard) onRewardCard();
}

void SkinChipRewardDialog::FlyCardsAway() {
  // The whole dialog stops taking touches, so no further press can start a second flight before it
  // closes.
  SetTouchable(false);
  if (GComponent* content = contentPane()) {
    for (const char* name : {"rew", "getmore", "n19"}) {
      if (GObject* part = content->GetChild(name)) part->SetVisible(false);
    }
  }
  GObject* target = _endNode;
  for (GComponent* card : _cards) {
    StopCome(card);
    if (card == nullptr) continue;
    // Without a usable target the cards fade out where they are, in the same 0.2 s that the dialog
    // waits before closing.
    if (target != nullptr && !target->isDisposed()) {
      TweenTool::ShowIconFlyToEffect(card, target, 0.2f, {});
    } else {
      tw::RunTween(card, tw::AlphaTo(0.2f, 0));
    }
  }
  FadeOut(_btnVideo);
  FadeOut(_btnFree);
  tw::RunTween(this, tw::Sequence({tw::Delay(kCloseDelay), tw::Callback([this] {
                                     // Something else may have closed the dialog during the delay.
                                     if (isOpen()) Close();
                                   })}));
}

void SkinChipRewardDialog::OnClose() {
  if (!_isSingleClaim) GameTagHelper::instance().CloseSkinChipReward();
}

}  // namespace hd
