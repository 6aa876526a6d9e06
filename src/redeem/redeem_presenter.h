// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/s_data_manager.h"
#include "framework/s_event_dispatch.h"
#include "framework/s_presenter.h"
#include "game/config/redeem_config.h"
#include "game/data/redeem_data.h"
#include "game/result_code.h"
#include "redeem/redeem_types.h"

namespace hd {

/// One catalogue entry as the redeem screen shows it, with the player's progress.
struct RedeemShowEntry {
  int32_t index = 0;
  int32_t redeemId = 0;
  OutType outType = OutType::Gold;
  int64_t collectTarget = 0;
  int64_t rewardVal = 0;
  /// The player's current amount of what the entry collects.
  int64_t curCount = 0;
  int64_t target = 0;
  /// curCount / collectTarget, not clamped (1.5 at 150 %).
  double progress = 0;
  /// "ui://Redeems/ico_" + the OutType name.
  std::string tabIcon;

  /// The face value shown for one partner game: scales[game - 1] × rewardVal, truncated;
  /// rewardVal itself for a value outside the scale list.
  int64_t GetRewardValWithGameID(int32_t redeemGameType) const;
};

/// One partner game as the screens show it.
struct GameShowEntry {
  int32_t id = 0;
  /// Left empty: the screens take the name from the language table.
  std::string name;
  std::string banner;
  std::string style;
  RedeemGameType type = RedeemGameType::None;
  int32_t index = 0;
};

/// The redeem goal: the catalogue from the tuning's "redeemConfig", the player's progress
/// toward each entry, the exchange (a currency debit plus a local order record), the player's
/// choice of partner games and the three games the redeem page shows. Saved in "RedeemData".
/// Sends nothing anywhere: an exchange only debits, records and raises OnCashOutOk.
/// Main thread only.
///
/// An exchange is all-or-nothing on disk: the debit and the order are written to the store
/// and committed by the same flush before DoRedeem returns, so a process killed at any moment
/// keeps either both or neither.
class RedeemPresenter : public SPresenter {
 public:
  enum class EventType : int32_t {
    OnCashOutOk = 0,
    /// The partner-game choice or the main game changed.
    OnChooseGameChanges = 1,
  };

  /// One subscribe operation per event; callbacks take no arguments and re-read the presenter.
  class Listener : public SEventDispatch<EventType> {
   public:
    void OnCashOutOk(ObjKey objKey, std::function<void()> callback);
    void OnChooseGameChanges(ObjKey objKey, std::function<void()> callback);
  };

  /// The longest account text kept in an order, in bytes (cut at a character boundary). The
  /// dialog checks the format; this only bounds what a save can be made to hold.
  static constexpr size_t kMaxCenterTextBytes = 128;
  /// The longest region code stored from the SDK.
  static constexpr size_t kMaxCountryCodeBytes = 16;

  /// The games of the "all games" page, in its order.
  static constexpr std::array<RedeemGameType, 9> AllRedeemGameTypes = {
      RedeemGameType::FF, RedeemGameType::RB,  RedeemGameType::PM,
      RedeemGameType::ML, RedeemGameType::LOL, RedeemGameType::BS,
      RedeemGameType::LM, RedeemGameType::CC,  RedeemGameType::CD};
  /// The games that fill empty slots of the shown list.
  static constexpr std::array<RedeemGameType, 3> DefaultGameType = {
      RedeemGameType::LOL, RedeemGameType::FF, RedeemGameType::RB};

  Listener listener;

  // --- lifecycle ---
  /// Binds RedeemData; a player without the newcomer reward enters the choose-your-games
  /// regime for good.
  void OnInit() override;
  /// Records the SDK's region once.
  void EnterMainScene() override;
  std::string_view logTag() const override { return "RedeemPresenter"; }

  // --- catalogue ---
  /// The catalogue of the tuning in force.
  static const RedeemConfig& redeemConfig();
  /// The catalogue entry with this id, or null. Cached per tuning sub-version.
  const RedeemEntry* GetRedeemItem(int32_t redeemId);
  /// The entries to show, sorted by `index` (stable). Task entries only while the SDK switch
  /// showAddRedeem is on.
  std::vector<RedeemShowEntry> GetRedeemShowList();
  /// One entry with the current progress; nullopt (logged) for an id not in the catalogue.
  std::optional<RedeemShowEntry> GetRedeemShowEntry(int32_t redeemId);
  /// Smallest collectTarget / rewardVal over the Diamond entries; 2147483647 when none.
  static int64_t minTargetDiamond();
  static int64_t minTargetCash();

  // --- exchange ---
  /// Whether an exchange may start: NetworkError, Error (no such entry or an unknown
  /// outType), NotEnoughGold, NotEnoughDiamond, TargetNotReached, or Ok.
  ResultCode AllowDoRedeem(int32_t redeemId);
  /// Performs the exchange: the AllowDoRedeem checks, then the debit and the order record,
  /// saved and flushed together, then OnCashOutOk. `inputVal` is the account number the
  /// player typed; it is kept only as the order's centerText (cut to kMaxCenterTextBytes).
  /// Besides AllowDoRedeem's codes: PleaseCheckTheFormat when `inputVal` is not UTF-8 text,
  /// Error while the game has no time yet (an order needs one). Nothing is debited on any
  /// refusal.
  ResultCode DoRedeem(int32_t redeemId, std::string_view inputVal);
  /// Adds the order record of one exchange (no debit, no save) and returns its key:
  /// "<id>_<id>_<curTime>", with "_2", "_3"… appended when an order of the same entry already
  /// has that key (two exchanges in one second). nullopt while the game has no time or for
  /// an id not in the catalogue.
  std::optional<std::string> DoCreatOrder(int32_t redeemId, std::string_view msg);
  /// Lifetime perfect shots.
  int64_t TaskTargetVal() const;
  bool HasTaskTarget(int64_t targetVal) const { return TaskTargetVal() >= targetVal; }
  /// Some order record collected `outType`.
  bool HasRedeemOut(OutType outType) const;

  /// Runs between the debit and the order step of DoRedeem. Only the crash-safety test sets
  /// it (to kill the process there); empty otherwise.
  static inline std::function<void()> testHookAfterDebit;

  // --- partner games ---
  /// The three games of the redeem page; slot 1 (the middle) is the main game.
  std::array<RedeemGameType, 3> GetGameList();
  /// GetGameList() through the catalogue's gameList. A game missing from the catalogue is
  /// logged and shown with the built-in display data.
  std::vector<GameShowEntry> GetGameShowList();
  std::vector<GameShowEntry> GetAllGameShowList();
  /// Stores one chosen game: the first choice goes to the middle slot, the second to the
  /// left, the third to the right, later ones are ignored. Always false.
  bool SubmitSelection(int32_t gameType);
  /// The stored choice, three slots, 0 = empty.
  std::array<int32_t, 3> selectGameList() const;
  int32_t selectGameCount() const;
  /// The first (main) choice: the middle slot.
  int32_t firstSelectGameType() const { return selectGameList()[1]; }
  bool HasSelectGame() const { return selectGameCount() > 0; }
  bool HasSelectGame(int32_t gameType) const;
  /// Raises OnChooseGameChanges.
  void OnChooseGameChanges();
  /// Empties the stored choice (tester panels only).
  void ClearSelectGameData_Test();

  // --- stored state ---
  bool IsShowSelectGame() const { return _data != nullptr && _data->isShowSelectGame; }
  void SetIsShowSelectGame(bool value);
  bool isReceiveGuideVal() const { return _data != nullptr && _data->isReceiveGuideVal; }
  void SetIsReceiveGuideVal(bool value);
  int32_t guideId() const { return _data != nullptr ? _data->guideId : 0; }
  void SetGuideId(int32_t value);
  /// The region stored at the first main-scene entry; empty until then.
  std::string countryCode() const { return _data != nullptr ? _data->countryCode : ""; }
  /// The live record (read only); null before OnInit.
  const RedeemData* data() const { return _data; }

 private:
  /// Rebuilds the catalogue cache when the tuning's sub-version moved.
  void CheckMeta();
  int64_t CurCount(int32_t outType) const;
  RedeemShowEntry MakeShowEntry(const RedeemEntry& entry) const;
  GameShowEntry MakeGameShowEntry(RedeemGameType type) const;
  void MarkDirty();
  /// The stored selectGameList always has three slots; a save with another count is logged,
  /// kept for inspection and repaired.
  void RepairSelectGameList();

  SDataOption<RedeemData>* _option = nullptr;
  RedeemData* _data = nullptr;

  // The catalogue cache, following the tuning's sub-version.
  std::vector<RedeemEntry> _redeemItemMetaList;
  /// Id (decimal) → entry; a later entry with the same id replaces an earlier one.
  std::map<std::string, RedeemEntry, std::less<>> _redeemMeta;
  /// The keys of _redeemMeta in catalogue order (first appearance).
  std::vector<std::string> _redeemMetaOrder;
  std::optional<int32_t> _metaVersion;
};

}  // namespace hd
