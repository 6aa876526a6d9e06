#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/math.h"
#include "ui/ui_pool.h"

namespace hd {

class GComponent;

/// The small coin (FlyCoin) or currency icon (FlyDollar) that flies from a floating number to
/// its balance counter. Pooled under "UI/FlyCoin" / "UI/FlyDollar"; the view is the package
/// item "ui://Main/FlyCoin" or "ui://Main/FlyDollar" (the dollar one shows the region's
/// currency icon). Runs on the UI clock, so it finishes under dialogs. Main thread only.
class FlyIcon {
 public:
  static constexpr float flyTime = 1.0f;
  static constexpr float kWait = 0.3f;
  /// FlyCoin goes back to its pool this long after its move starts; FlyDollar on arrival.
  static constexpr float kCoinReturnAfterMove = 1.3f;

  explicit FlyIcon(bool isDollar);
  ~FlyIcon();
  /// Flies from `startPos` to `endPos` (centres, in `parent`'s coordinates) carrying `value`.
  void Fly(GComponent* parent, Vec2 startPos, Vec2 endPos, int64_t value);
  GComponent* view() const { return _view.get(); }
  int64_t value() const { return _value; }
  bool _pooled = false;

 protected:
  void Return();

 private:
  bool _isDollar;
  std::shared_ptr<GComponent> _view;
  int64_t _value = 0;
  Vec2 _endPos;
};

class FlyCoin final : public FlyIcon {
 public:
  FlyCoin() : FlyIcon(false) {}
  static UIPool<FlyCoin>& pool();
};

class FlyDollar final : public FlyIcon {
 public:
  FlyDollar() : FlyIcon(true) {}
  static UIPool<FlyDollar>& pool();
};

/// The number that floats up from a hole when a drop ball pays, and the step that credits the
/// pay-out: `value` (gold, or diamond atoms for dollars) joins the delayed balance at once, so
/// the progress ratios count it, and is credited with the number roll 2 s later (root timer,
/// RewardPresenter::AddGoldDelayed / AddAtomDiamondDelayed). The label rises to `midPos` in
/// 1 s, fades out in 1 s and 0.3 s into the fade launches a FlyCoin or FlyDollar to `endPos`.
/// Pooled under "UI/FlyNum" (view "ui://Main/FlyNum": texts "n0" gold and "n1" dollar,
/// controller "c1"). Main thread only.
class FlyNum {
 public:
  static constexpr std::string_view kPoolKey = "UI/FlyNum";
  static constexpr float flyTime = 1.0f;
  static constexpr float fadeTime = 1.0f;
  static constexpr float nextTime = 0.3f;
  /// The label goes back to its pool this long after the icon left.
  static constexpr float kReturnAfterLaunch = 1.0f;

  FlyNum();
  ~FlyNum();
  static UIPool<FlyNum>& pool();
  /// Empties the label and icon pools (tests), after the UI tree and the timers they use.
  static void ResetPoolsForTests();
  /// Positions are the label's centre in `parent`'s coordinates.
  void Fly(GComponent* parent, Vec2 pos, Vec2 midPos, Vec2 endPos, int32_t value, bool isDollar);
  /// "+12" for gold, "+1.000" for 10000 atoms.
  static std::string ValueText(int32_t value, bool isDollar);

  GComponent* view() const { return _view.get(); }
  int32_t value = 0;
  bool isDollar = false;
  Vec2 midPos;
  Vec2 endPos;
  bool _pooled = false;

 private:
  void Launch();
  void Return();
  std::shared_ptr<GComponent> _view;
  GComponent* _parent = nullptr;
};

}  // namespace hd
