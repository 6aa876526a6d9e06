#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/s_dialog.h"
#include "platform/math.h"
#include "sdk/video_btn_statics.h"
#include "ui/dialogs/offer_pages.h"

namespace hd {

class AdPointId;
class GMovieClip;

/// What tells one offer from another: its content, advert point and page names.
struct OfferLook {
  std::string_view item;
  const AdPointId* point = nullptr;
  std::string_view controller;
  /// The controller's page for Free, None, Play, Both and Coin, in that order (empty: the
  /// offer has no such page).
  std::array<std::string_view, 5> pages;
  /// The close button and its click interval.
  std::string_view closePath;
  float closeInterval = 0;
  /// Click interval of the pay buttons.
  float payInterval = 1;
};

/// Base of the prop and ball offers (content from package "Main", centred): one button set
/// chosen from today's allowance of the offer's advert point, paid for free, with a rewarded
/// advert or with diamonds. A free use and a purchase are counted with AdPresenter; a watched
/// advert counts itself and arrives as AdPresenter's reward event for this offer's point.
/// Whatever pays, Grant runs once and the offer closes. Main thread only.
class OfferDialog : public SDialog {
 public:
  static constexpr std::string_view kClickSound = "通用点击按钮音效";
  static constexpr std::string_view kVideoSound = "看视频按钮音效";
  static constexpr std::string_view kCostSound = "花钱按钮音效";
  static constexpr std::string_view kFingerUrl = "ui://Common/手指点击";
  /// The free button's finger hint waits this long, then fades in.
  static constexpr float kFingerDelay = 1.5f;
  static constexpr float kFingerFade = 0.5f;
  static constexpr float kFingerScale = 1.0f;
  /// Where the fingertip is in the hint's picture, as fractions of its size.
  static constexpr Vec2 kFingertip{0.45f, 0.08f};

  explicit OfferDialog(OfferLook look) : _look(look) {}

  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

  OfferPage page() const { return _page; }
  /// The finger hint over the free button, or null.
  GMovieClip* finger() const { return _finger; }
  /// The diamonds a purchase costs (whole diamonds).
  virtual int64_t Price() const;

 protected:
  /// True while the offer cannot be used (its cooldown runs): it closes as it opens.
  virtual bool Refused() const { return false; }
  /// The page for today's allowance.
  virtual OfferPage ChoosePage(const ValidAdCountResult& uses) const {
    return ChoosePropOfferPage(uses);
  }
  /// Fills "Cnt" (and any other texts of the offer) after the page is shown.
  virtual void FillTexts(int32_t totalRemain) = 0;
  /// What the offer gives.
  virtual void Grant() = 0;
  /// Sets template variable "count" of the text at `path`.
  void SetCount(std::string_view path, std::string_view count);

  const OfferLook _look;

 private:
  void ShowButtons();
  void ShowFinger(GObject* button);
  void OnFree();
  void OnPlay();
  void OnCoin();
  void Pay();

  VideoBtnStatics _videoBtnStatics;
  OfferPage _page = OfferPage::None;
  GMovieClip* _finger = nullptr;
  bool _paid = false;
};

}  // namespace hd
