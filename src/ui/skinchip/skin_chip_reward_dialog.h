// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/s_dialog.h"
#include "sdk/video_btn_statics.h"
#include "skinchip/skin_chip_presenter.h"
#include "ui/redeem/redeems_ui_dialog.h"
#include "ui/skinchip/skin_chip_reward_info.h"

namespace hd {

struct AdPointId;

/// A skin-chip reward shown as up to three cards (one per partner game that can still drop, or
/// the one skin of a per-skin claim). Free rewards are taken with "m_btnFree"; the others need
/// the rewarded video of "m_btnVideo" ("noThanks" appears after the cards). The chips are
/// credited at most once; closing without claiming credits nothing.
///
/// Arguments: [0] SkinChipRewardInfo (or, from the slot machine, a std::function<void()> run
/// when the dialog closes, with a free draw over all games); [1] optional AdPointId pointer.
class SkinChipRewardDialog : public SkinUIDialog {
 public:
  /// Seconds between two cards turning up.
  static constexpr float kCardInterval = 0.6f;
  /// Extra wait after the cards before "noThanks" can be touched.
  static constexpr float kNoThanksExtraDelay = 2.4f;
  static constexpr float kCloseDelay = 0.2f;

  SkinChipRewardDialog();
  void InitData(const EventArgs& args) override;
  void OnInit() override;
  void OnEnter() override;
  void InitTouchListener() override;
  void OnClose() override;

  /// Credits the reward, once: way 0 free, 1 video.
  void ShowAward(int32_t way);

  /// -1 not taken, 0 free, 1 video.
  int32_t rewardWay() const { return _rewardWay; }
  bool isRewarded() const { return _isRewarded; }
  bool isFree() const { return _isFree; }
  const std::vector<SkinChipRewardEntry>& randomChipList() const { return _randomChipList; }

  /// Called with the way (0 free, 1 video) when a claim button is used.
  std::function<void(int32_t)> onClickRewardButton;
  /// Called once the reward was credited and its effect started.
  std::function<void()> onRewardCard;

 private:
  void InitCard();
  int64_t AmountOf(const SkinChipRewardEntry& entry) const;
  void FlyCardsAway();

  bool _isFree = false;
  GameOutType _oneGameType = GameOutType::NO;
  int64_t _oneRewardCount = -1;
  bool _isNewGuide = false;
  bool _isSingleClaim = false;
  bool _isWaitToOpenCard = false;
  SkinChipShowEntry _showEntry;
  GObject* _endNode = nullptr;
  const AdPointId* _adVideo;
  std::vector<SkinChipRewardEntry> _randomChipList;
  std::vector<GComponent*> _cards;
  bool _isRewarded = false;
  int32_t _rewardWay = -1;
  VideoBtnStatics _videoBtnStatics;
  GObject* _noThanks = nullptr;
  GObject* _btnVideo = nullptr;
  GObject* _btnFree = nullptr;
};

}  // namespace hd
