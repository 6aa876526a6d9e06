// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/s_timer.h"
#include "minigames/slot_spin_config.h"
#include "platform/math.h"

namespace hd {

class GComponent;
class GObject;

/// One reel of the slot machine: a UI component whose "spinBar.container" scrolls a column of
/// symbols downwards. It speeds up, cruises, is stopped automatically, slows down and glides
/// onto its target symbol on the centre line with a short overshoot, then reports that it
/// stopped. Symbols that leave the bottom are moved back to the top, so a spin creates nothing.
/// Driven by SlotMachineWorld; main thread only.
class SlotSpinBody {
 public:
  enum class VelocityStep : int32_t {
    Idle = 0,
    SpeedUpStart = 1,
    SpeedUpFinish = 2,
    SpeedDownStart = 3,
    SpeedDownFinish = 4
  };
  /// A symbol on the reel.
  struct ShowItem {
    GObject* showObj = nullptr;
    int32_t id = 0;
  };
  using Callback = std::function<void(SlotSpinBody& body)>;

  /// Motion sub-steps per frame: fast reels recycle every symbol that passes the bottom.
  static constexpr int kSubSteps = 10;
  /// How far below its own top a symbol must be past the view's bottom to be recycled, in
  /// symbol heights.
  static constexpr float kRecycleFraction = 0.2f;

  /// `owner` has the child "spinBar" with the scrolling child "container", whose children
  /// "item0" and "item1" give the template and the spacing. `config` must outlive the reel.
  SlotSpinBody(GComponent* owner, const SlotSpinConfig* config, int32_t index);
  SlotSpinBody(const SlotSpinBody&) = delete;
  SlotSpinBody& operator=(const SlotSpinBody&) = delete;

  /// Reads the geometry and builds the symbols of the config. False (logged) when the owner
  /// lacks the children a reel needs; the reel then never spins.
  bool Init();
  /// Rebuilds the symbols from `list` and resets all motion.
  void ResetItemList(const std::vector<SlotSpinConfig::ItemInfo>& list);
  /// Moves the first symbol with each of `ids` (in that order) to the end, then re-lays the
  /// column from the top.
  void SetItemStartShowList(const std::vector<int32_t>& ids);
  /// Shuffles the symbols (Fisher–Yates) and re-lays the column.
  void RandomItemStartShowList();

  /// Starts spinning towards `targetId` after `delay` seconds; ignored while spinning.
  void StartSpin(int32_t targetId, float delay);
  /// Once per frame while the set plays.
  void Update(float dt);

  Callback onSpinReadyStop;
  Callback onSpinSpeedUpFinish;
  Callback onSpinStart;
  Callback onSpinFinish;

  int32_t index() const { return _index; }
  GComponent* owner() const { return _owner; }
  bool spinning() const { return _spinning; }
  bool stopping() const { return _stopping; }
  bool isReadyEnd() const { return _isReadyEnd; }
  VelocityStep velocityStep() const { return _velocityStep; }
  float velocity() const { return _velocity; }
  int32_t targetSpinId() const { return _targetSpinId; }
  /// The symbol the reel settled on (null before the first settle).
  GObject* targetItemObj() const { return _targetItem.showObj; }
  const std::vector<ShowItem>& itemList() const { return _itemList; }
  /// The first symbol object with `id`, or null.
  GObject* ItemObj(int32_t id) const;
  /// Where a settled symbol rests, in the container.
  Vec2 centerPosition() const { return _centerPosition; }
  /// The rest point in global (stage) coordinates.
  Vec2 CenterGlobal() const;
  float offsetY() const { return _position.y; }
  float itemHeight() const { return _itemHeight; }
  /// Extra cruise before the automatic stop (0 in this game).
  float delayStopTime = 0;
  /// Keeps the reel updating while not spinning (never set in this game).
  bool enabled = false;

 private:
  void Step(float dt);
  /// Moves symbols that left the bottom to the top; true when one moved.
  bool CheckRecycle();
  void AutoStop();
  void Stop(float delay);
  void CheckFinishAction();
  /// The offset at which `item` rests on the centre line.
  float TargetOffsetOf(const ShowItem& item) const;
  int32_t FindTargetIndex() const;
  /// A target missing from the reel: logged, and the reel settles on a symbol it has.
  void ReplaceMissingTarget();
  void LayOut();
  void StepSettle(float dt);
  void PlaceContainer();
  void ResetMotion();
  /// Folds the offset into the symbols' positions at the end of a spin.
  void Rebase();

  GComponent* _owner = nullptr;
  GComponent* _container = nullptr;
  std::string _templateURL;
  const SlotSpinConfig* _config = nullptr;
  int32_t _index = 0;
  std::vector<ShowItem> _itemList;
  Vec2 _centerPosition;
  Vec2 _position;
  float _itemHeight = 0;
  float _viewBottom = 0;
  float _totalHeight = 0;
  float _spaceY = 0;
  float _startY = 0;
  VelocityStep _velocityStep = VelocityStep::Idle;
  float _accleTime = 0;
  float _accleDuration = 0;
  float _velocityStart = 0;
  float _velocity = 0;
  int32_t _targetSpinId = 0;
  STimer _timer;
  bool _spinning = false;
  bool _isSpeedUp = false;
  bool _allowFixDelta = false;
  bool _stopping = false;
  bool _isReadyEnd = false;
  ShowItem _targetItem;

  /// The settle: three linear moves of the offset (to end − 0.2 h, end + 0.1 h, end).
  struct Settle {
    bool active = false;
    int32_t leg = 0;
    float t = 0;
    float from = 0;
    std::array<float, 3> to{};
    std::array<float, 3> duration{};
  } _settle;
};

}  // namespace hd
