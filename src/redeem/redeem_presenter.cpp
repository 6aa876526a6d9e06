// SPDX-License-Identifier: MIT
#include "redeem/redeem_presenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/reward_presenter.h"
#include "framework/s_player.h"
#include "game/config/json_meta.h"
#include "game/data/data_manager.h"
#include "game/player.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "redeem/diamond_icon_manager.h"
#include "sdk/sdk_mgr.h"

namespace hd {

namespace {

// Starting value of both minimum searches below, and therefore also the largest result they can
// return.
constexpr int64_t kNoTarget = 2147483647;

// The longest prefix of `text` within `maxBytes` that ends on a character boundary.
std::string_view CutAtCharBoundary(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // Reading text[end] stays in range because the text is longer than maxBytes here. For the bytes
  // 61 C3 A9 and a limit of 2, text[2] is a continuation byte, so end drops to 1, where C3 starts
  // a character, and only 61 is kept.
  size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

// Builds debug text only. Without names, {0, 4, 0} gives "0= 0,4= 4,0= 0,".
std::string ListText(const std::array<int32_t, 3>& list, bool asNames) {
  std::string out;
  for (int32_t value : list) {
    out.append(asNames ? RedeemGameTypeName(static_cast<RedeemGameType>(value))
                       : std::to_string(value));
    out.append("= ").append(std::to_string(value)).append(",");
  }
  return out;
}

}  // namespace

// --- Listener ---

void RedeemPresenter::Listener::OnCashOutOk(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnCashOutOk, std::move(callback));
}

void RedeemPresenter::Listener::OnChooseGameChanges(ObjKey objKey, std::function<void()> callback) {
  Add(objKey, EventType::OnChooseGameChanges, std::move(callback));
}

// --- show entries ---

int64_t RedeemShowEntry::GetRewardValWithGameID(int32_t redeemGameType) const {
  // The scales are read at call time, so an entry built under an earlier tuning still uses the
  // scales now in force.
  const std::vector<double>& scales = RedeemPresenter::redeemConfig().scales;
  // Game numbers start at 1 while the list starts at 0. Testing for values below 1 first also
  // keeps a negative number from wrapping into a huge size_t.
  if (redeemGameType < 1 || static_cast<size_t>(redeemGameType) > scales.size()) return rewardVal;
  // The small offset makes up for products that land just under a whole number: 0.29 × 100 is
  // 28.999999999999996 in double and would truncate to 28, but with the offset it gives 29.
  const double shown =
      scales[static_cast<size_t>(redeemGameType - 1)] * static_cast<double>(rewardVal) + 0.0001;
  // A tuning scale can be anything; keep the cast defined.
  if (!std::isfinite(shown)) return rewardVal;
  // The limits sit just inside the int64_t range of about ±9.22e18, so larger values saturate:
  // 1e19 returns the maximum. NaN would pass both comparisons, which is why the finite check has
  // to come first.
  if (shown >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (shown <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(shown);
}

// --- lifecycle ---

void RedeemPresenter::OnInit() {
  // Both pointers are null until this point, which is why the other methods test them. _data
  // points into the option's own record, so edits through it are edits of the record that gets
  // saved.
  _option = DataManager::instance().redeemDataOption;
  _data = &_option->data;
  // Runs before the list is used, because SubmitSelection writes to slots 0 to 2 without checking
  // the size.
  RepairSelectGameList();
  // A player without the newcomer reward is new: they choose their games, for good.
  if (!_data->isReceiveGuideVal) SetIsShowSelectGame(true);
}

void RedeemPresenter::EnterMainScene() {
  SPresenter::EnterMainScene();
  // A stored region is never replaced. While none is stored, each entry into the main scene tries
  // again, so an SDK that answers late is still picked up.
  if (_data == nullptr || !_data->countryCode.empty()) return;
  std::optional<std::string> region = SdkMgr::Instance().GetCurrentRegion();
  if (!region || region->empty()) return;
  // A record holds only valid UTF-8 text (its JSON could not be written otherwise); a region
  // code is a few letters.
  if (!utf8::IsValid(*region) || region->size() > kMaxCountryCodeBytes) {
    log::Warn("RedeemPresenter: ignoring a region from the SDK that is not a short text");
    return;
  }
  _data->countryCode = std::move(*region);
  MarkDirty();
}

void RedeemPresenter::RepairSelectGameList() {
  std::vector<int32_t>& list = _data->selectGameList;
  if (list.size() == 3) return;
  // The backup is taken before the list is resized and marked dirty, since a later save would
  // overwrite the stored original.
  if (const auto stored = Prefs::Store().Get(_option->name)) {
    const std::string backup = SDataManager::KeepBadStoredValue(_option->name, *stored);
    log::Error("RedeemPresenter: stored selectGameList has " + std::to_string(list.size()) +
               " slots instead of 3; record kept under \"" + backup + "\", list repaired");
  }
  // Keeps the leading slots: {4} becomes {4, 0, 0}, and a fourth element would be dropped.
  list.resize(3, 0);
  MarkDirty();
}

// Only flags the record as changed. DoRedeem, which needs its data on disk before it returns,
// saves and flushes explicitly.
void RedeemPresenter::MarkDirty() {
  if (_option != nullptr) _option->SetDirty(true);
}

// --- catalogue ---

const RedeemConfig& RedeemPresenter::redeemConfig() {
  return JsonMeta::instance().coreConfig->redeemConfigOrDefault();
}

// Has to run before the cached members are read. A rebuild clears the map, so entry pointers
// handed out earlier become invalid.
void RedeemPresenter::CheckMeta() {
  const int32_t subVersion = JsonMeta::instance().coreConfig->subVersion;
  // The version is an optional so that the first call builds the cache whatever the sub-version
  // is, zero included.
  if (_metaVersion && *_metaVersion == subVersion) return;
  _metaVersion = subVersion;
  _redeemItemMetaList = redeemConfig().redeemList;
  _redeemMeta.clear();
  _redeemMetaOrder.clear();
  for (const RedeemEntry& entry : _redeemItemMetaList) {
    std::string key = std::to_string(entry.id);
    // A repeated id takes the later data but keeps its first place: ids 5, 7, 5 give the order 5,
    // 7, with 5 holding the third entry.
    auto [it, added] = _redeemMeta.insert_or_assign(key, entry);
    if (added) _redeemMetaOrder.push_back(std::move(key));
  }
}

// The returned pointer refers into the cache and lasts only until the next rebuild, so copy the
// entry if it must outlive other calls.
const RedeemEntry* RedeemPresenter::GetRedeemItem(int32_t redeemId) {
  CheckMeta();
  const auto it = _redeemMeta.find(std::to_string(redeemId));
  return it != _redeemMeta.end() ? &it->second : nullptr;
}

// Gives 0 for an unknown outType, and for the two currencies while there is no reward presenter,
// so such a player simply appears to own nothing.
int64_t RedeemPresenter::CurCount(int32_t outType) const {
  const RewardPresenter* reward = Player::reward;
  switch (static_cast<OutType>(outType)) {
    case OutType::Gold:
      return reward != nullptr ? reward->gold() : 0;
    case OutType::Diamond:
      return reward != nullptr ? reward->diamond() : 0;
    case OutType::Task:
      return TaskTargetVal();
  }
  return 0;
}

RedeemShowEntry RedeemPresenter::MakeShowEntry(const RedeemEntry& entry) const {
  RedeemShowEntry show;
  show.index = entry.index;
  show.redeemId = entry.id;
  show.outType = static_cast<OutType>(entry.outType);
  show.collectTarget = entry.collectTarget;
  show.rewardVal = entry.rewardVal;
  show.curCount = CurCount(entry.outType);
  show.target = entry.collectTarget;
  // Both sides are converted before dividing. Integer division would show 0 for everything short
  // of the target, where 30 of 40 should give 0.75.
  show.progress = static_cast<double>(show.curCount) / static_cast<double>(entry.collectTarget);
  show.tabIcon = "ui://Redeems/ico_" + OutTypeName(show.outType);
  return show;
}

std::optional<RedeemShowEntry> RedeemPresenter::GetRedeemShowEntry(int32_t redeemId) {
  const RedeemEntry* entry = GetRedeemItem(redeemId);
  if (entry == nullptr) {
    log::Error("RedeemPresenter: GetRedeemShowEntry for id " + std::to_string(redeemId) +
               ", which is not in the catalogue");
    return std::nullopt;
  }
  return MakeShowEntry(*entry);
}

std::vector<RedeemShowEntry> RedeemPresenter::GetRedeemShowList() {
  // Needed here because the loop below reads the cached order and map directly instead of going
  // through GetRedeemItem.
  CheckMeta();
  const bool showTask = Player::gameSdkData().showAddRedeem;
  std::vector<RedeemShowEntry> list;
  list.reserve(_redeemMetaOrder.size());
  for (const std::string& key : _redeemMetaOrder) {
    // The lookup cannot miss: CheckMeta adds a key to the order only when it has just added it to
    // the map.
    const RedeemEntry& entry = _redeemMeta.find(key)->second;
    if (entry.outType == static_cast<int32_t>(OutType::Task) && !showTask) continue;
    list.push_back(MakeShowEntry(entry));
  }
  // Entries with equal index values keep their catalogue order.
  std::stable_sort(
      list.begin(), list.end(),
      [](const RedeemShowEntry& a, const RedeemShowEntry& b) { return a.index < b.index; });
  return list;
}

int64_t RedeemPresenter::minTargetDiamond() {
  int64_t best = kNoTarget;
  for (const RedeemEntry& entry : redeemConfig().redeemList) {
    if (entry.outType == static_cast<int32_t>(OutType::Diamond))
      best = std::min(best, entry.collectTarget);
  }
  return best;
}

// Looks at the rewards independently of the targets, so the two minimums may come from different
// entries: targets 100 and 200 with rewards 10 and 5 give 100 from minTargetDiamond and 5 from
// here.
int64_t RedeemPresenter::minTargetCash() {
  int64_t best = kNoTarget;
  for (const RedeemEntry& entry : redeemConfig().redeemList) {
    if (entry.outType == static_cast<int32_t>(OutType::Diamond))
      best = std::min(best, entry.rewardVal);
  }
  return best;
}

// --- exchange ---

int64_t RedeemPresenter::TaskTargetVal() const {
  const SDataOption<GameData>* game = DataManager::instance().gameDataOption;
  return game != nullptr ? game->data.historyPerfectCount : 0;
}

bool RedeemPresenter::HasRedeemOut(OutType outType) const {
  if (_data == nullptr) return false;
  return std::any_of(_data->cashOutRecords.begin(), _data->cashOutRecords.end(),
                     [outType](const auto& record) {
                       // Compares with the type copied into the order when it was made, so later
                       // catalogue changes do not affect the answer.
                       return record.second.collectType == static_cast<int32_t>(outType);
                     });
}

// Changes no balance and no record, so it can be asked at any time. The network is tested first,
// which means an offline player gets NetworkError even for an unknown id or a short balance.
// Holding exactly the target is enough.
ResultCode RedeemPresenter::AllowDoRedeem(int32_t redeemId) {
  if (!SdkMgr::Instance().IsNetworkOk()) return ResultCode::NetworkError;
  const RedeemEntry* entry = GetRedeemItem(redeemId);
  if (entry == nullptr) return ResultCode::Error;
  const int64_t have = CurCount(entry->outType);
  switch (static_cast<OutType>(entry->outType)) {
    case OutType::Gold:
      return have < entry->collectTarget ? ResultCode::NotEnoughGold : ResultCode::Ok;
    case OutType::Diamond:
      return have < entry->collectTarget ? ResultCode::NotEnoughDiamond : ResultCode::Ok;
    case OutType::Task:
      return have < entry->collectTarget ? ResultCode::TargetNotReached : ResultCode::Ok;
  }
  return ResultCode::Error;
}

// Everything that can refuse the exchange comes before or at the debit; after it the order is
// added, both records are saved, one flush follows and then the event. Keep new checks above the
// payment, or a refusal could leave a debit without an order.
ResultCode RedeemPresenter::DoRedeem(int32_t redeemId, std::string_view inputVal) {
  const ResultCode allowed = AllowDoRedeem(redeemId);
  if (allowed != ResultCode::Ok) return allowed;
  const RedeemEntry* found = GetRedeemItem(redeemId);
  if (found == nullptr || _data == nullptr) return ResultCode::Error;
  // Copied because the pointer leads into the catalogue cache, which a later lookup may rebuild.
  // The price paid and the id recorded then belong to the same entry.
  const RedeemEntry entry = *found;
  // The typed text becomes part of a saved record, which must stay valid JSON text.
  if (!utf8::IsValid(inputVal)) return ResultCode::PleaseCheckTheFormat;
  // Checked before paying: an order without a time could not be recorded.
  if (SPlayer::curTime() == 0) return ResultCode::Error;

  const int64_t cost = entry.collectTarget;
  RewardPresenter* reward = Player::reward;
  bool debited = false;
  switch (static_cast<OutType>(entry.outType)) {
    case OutType::Gold:
    case OutType::Diamond: {
      if (reward == nullptr) return ResultCode::Error;
      // A refusal by the reward presenter is passed on unchanged, and no order is created.
      const ResultCode paid = entry.outType == static_cast<int32_t>(OutType::Gold)
                                  ? reward->TryCostGold(cost)
                                  : reward->TryCostDiamond(cost);
      if (paid != ResultCode::Ok) return paid;
      debited = true;
      break;
    }
    // A task costs nothing: the perfect-shot count only has to reach the target and is not
    // reduced, so debited stays false and the game record needs no save.
    case OutType::Task:
      if (TaskTargetVal() < cost) return ResultCode::TargetNotReached;
      break;
    default:
      return ResultCode::Error;
  }

  if (testHookAfterDebit) testHookAfterDebit();

  // Cannot fail: the time and the entry were checked above.
  DoCreatOrder(entry.id, inputVal);

  // One flush carries both records, so no crash can separate the payment from the order.
  if (debited) SDataManager::SaveDataNow(*DataManager::instance().gameDataOption);
  // The order record is saved for every kind of exchange, including tasks. The flush must stay
  // after both saves so that one commit covers them.
  SDataManager::SaveDataNow(*_option);
  SDataManager::FlushIfNeeded();

  // Raised last, so listeners that re-read the presenter find the order already recorded and
  // saved.
  listener.EmitEvent(EventType::OnCashOutOk);
  return ResultCode::Ok;
}

std::optional<std::string> RedeemPresenter::DoCreatOrder(int32_t redeemId, std::string_view msg) {
  if (_data == nullptr) return std::nullopt;
  const int64_t now = SPlayer::curTime();
  if (now == 0) return std::nullopt;
  const RedeemEntry* entry = GetRedeemItem(redeemId);
  if (entry == nullptr) return std::nullopt;

  const std::string id = std::to_string(redeemId);
  const std::string baseKey = id + "_" + id + "_" + std::to_string(now);
  std::string key = baseKey;
  // For entry 3 at time 1000 the first key is "3_3_1000", and a second order in the same second
  // gets "3_3_1000_2". Without the suffix, emplace would keep the old record and drop the new one.
  for (int n = 2; _data->cashOutRecords.contains(key); ++n)
    key = baseKey + "_" + std::to_string(n);

  RedeemRecordData record;
  record.orderKey = key;
  record.redeemId = redeemId;
  record.createTime = now;
  // The amounts are copied from the catalogue as it stands now, so an order keeps its terms when
  // the tuning changes.
  record.rewardVal = entry->rewardVal;
  record.collectType = entry->outType;
  record.collectTarget = entry->collectTarget;
  record.centerText = std::string(CutAtCharBoundary(msg, kMaxCenterTextBytes));
  _data->cashOutRecords.emplace(key, std::move(record));
  MarkDirty();
  return key;
}

// --- partner games ---

std::array<RedeemGameType, 3> RedeemPresenter::GetGameList() {
  using G = RedeemGameType;
  // Zero marks an open slot. The branches below may leave some open, and the loop after them fills
  // these before the list is returned.
  std::array<int32_t, 3> list = {0, 0, 0};
  const bool showSelect = IsShowSelectGame();
  const std::string main = DiamondIconManager::mainPushGameId();
  const bool attributed = DiamondIconManager::IsAttributionUser();
  auto set = [&list](G left, G middle, G right) {
    list = {static_cast<int32_t>(left), static_cast<int32_t>(middle), static_cast<int32_t>(right)};
  };

  // Attribution outranks the player's own choice. With main "RB" in the choosing regime the list
  // starts as {0, RB, 0} and the fill step turns it into {FF, RB, LOL}; outside that regime it is
  // {ML, RB, FF}.
  if (attributed) {
    // The game the install came for is the middle one; the old fixed neighbours only for
    // players outside the choose-your-games regime.
    if (main == "RB") {
      list[1] = static_cast<int32_t>(G::RB);
      if (!showSelect) set(G::ML, G::RB, G::FF);
    } else if (main == "FF") {
      list[1] = static_cast<int32_t>(G::FF);
      if (!showSelect) set(G::ML, G::FF, G::RB);
    } else if (main == "ML") {
      list[1] = static_cast<int32_t>(G::ML);
      if (!showSelect) set(G::FF, G::ML, G::RB);
    } else if (main == "LOL" || main == "PM" || main == "LM" || main == "CC" || main == "CD") {
      // Dereferenced without a check, so RedeemGameTypeFromCode must know each of the five codes
      // named in this condition.
      list[1] = static_cast<int32_t>(*RedeemGameTypeFromCode(main));
    } else {
      // An attributed player with any other main game gets BS in the middle, and the fill step
      // completes the list to {RB, BS, FF}.
      list[1] = static_cast<int32_t>(G::BS);
    }
  } else if (showSelect) {
    // May hold zeros while the player has chosen fewer than three games; the fill step completes
    // the shown list but does not store the additions.
    list = selectGameList();
  } else {
    const std::optional<G> mainType = RedeemGameTypeFromCode(main);
    // A code that maps to no game becomes None and lands in the default case, so *mainType is read
    // only in cases where it holds a value.
    switch (mainType.value_or(G::None)) {
      case G::RB:
        set(G::ML, G::RB, G::FF);
        break;
      case G::FF:
        set(G::ML, G::FF, G::RB);
        break;
      case G::ML:
        set(G::FF, G::ML, G::RB);
        break;
      case G::LOL:
      case G::PM:
      case G::BS:
      case G::LM:
      case G::CC:
      case G::CD:
        set(G::FF, *mainType, G::RB);
        break;
      default:
        set(G::ML, G::FF, G::RB);
        break;
    }
  }

  // Empty slots, left to right: the last default not yet in the list, else LOL.
  for (int32_t& slot : list) {
    if (slot != 0) continue;
    G candidate = G::LOL;
    // There is no break, so the last free default wins: {0, 0, 0} becomes {RB, FF, LOL}. Each
    // filled slot counts as taken for the next one. An open slot leaves at most two others in use,
    // so one of the three defaults is still free.
    for (G fallback : DefaultGameType) {
      if (std::find(list.begin(), list.end(), static_cast<int32_t>(fallback)) == list.end())
        candidate = fallback;
    }
    slot = static_cast<int32_t>(candidate);
  }

  // Tested first so that the list texts are not built when debug logging is off.
  if (Util::DebugLogOn()) {
    LogDebug("SetSelectList:", ListText(selectGameList(), false));
    LogDebug("showList:", ListText(list, true));
    LogDebug("MainPush:", main);
    LogDebug("IsShowSelectGame:", showSelect);
    LogDebug("IsAttributionUser:", attributed);
  }
  return {static_cast<G>(list[0]), static_cast<G>(list[1]), static_cast<G>(list[2])};
}

GameShowEntry RedeemPresenter::MakeGameShowEntry(RedeemGameType type) const {
  const std::string key = std::to_string(static_cast<int32_t>(type));
  const std::map<std::string, GameMeta>& games = redeemConfig().gameList;
  auto it = games.find(key);
  GameMeta meta;
  if (it != games.end()) {
    meta = it->second;
  } else {
    // A tuning document without this game: show the built-in look rather than nothing.
    static const std::map<std::string, GameMeta> builtIn = RedeemConfig::DefaultGameList();
    auto fallback = builtIn.find(key);
    log::Error("RedeemPresenter: redeemConfig.gameList has no \"" + key + "\"" +
               (fallback != builtIn.end() ? "; using the built-in entry" : ""));
    if (fallback != builtIn.end()) {
      meta = fallback->second;
    } else {
      // With neither a tuned nor a built-in entry, only the id is set, and banner and style stay
      // empty.
      meta.id = static_cast<int32_t>(type);
    }
  }
  GameShowEntry show;
  show.id = meta.id;
  show.banner = meta.banner;
  show.style = meta.style;
  show.type = type;
  // Carries the game's number, not its position in the list. The id above comes from the catalogue
  // entry instead.
  show.index = static_cast<int32_t>(type);
  return show;
}

// Keeps the slot order of GetGameList, so element 1 is the main game here too.
std::vector<GameShowEntry> RedeemPresenter::GetGameShowList() {
  std::vector<GameShowEntry> list;
  for (RedeemGameType type : GetGameList())
    list.push_back(MakeGameShowEntry(type));
  return list;
}

std::vector<GameShowEntry> RedeemPresenter::GetAllGameShowList() {
  std::vector<GameShowEntry> list;
  for (RedeemGameType type : AllRedeemGameTypes)
    list.push_back(MakeGameShowEntry(type));
  return list;
}

// Returns a copy that can be read before OnInit, when it is all zeros. Both loop bounds matter: a
// list shorter than three leaves the remaining slots at 0.
std::array<int32_t, 3> RedeemPresenter::selectGameList() const {
  std::array<int32_t, 3> out = {0, 0, 0};
  if (_data == nullptr) return out;
  for (size_t i = 0; i < out.size() && i < _data->selectGameList.size(); ++i)
    out[i] = _data->selectGameList[i];
  return out;
}

int32_t RedeemPresenter::selectGameCount() const {
  const std::array<int32_t, 3> list = selectGameList();
  return static_cast<int32_t>(
      std::count_if(list.begin(), list.end(), [](int32_t v) { return v > 0; }));
}

// Zero stands for an empty slot, so asking for 0 returns true as long as a slot is open.
bool RedeemPresenter::HasSelectGame(int32_t gameType) const {
  const std::array<int32_t, 3> list = selectGameList();
  return std::find(list.begin(), list.end(), gameType) != list.end();
}

bool RedeemPresenter::SubmitSelection(int32_t gameType) {
  if (_data == nullptr) return false;
  if (!IsPartnerGame(gameType)) {
    log::Warn("RedeemPresenter: SubmitSelection ignores " + std::to_string(gameType) +
              ", which is not a partner game");
    return false;
  }
  // First choice in the middle (the main game), then left, then right.
  static constexpr size_t kSlotByCount[] = {1, 0, 2};
  const int32_t count = selectGameCount();
  // Also protects the index below, as kSlotByCount has entries only for counts 0 to 2.
  if (count >= 3) return false;
  // The number of earlier choices selects the slot. Choosing 4, 2 and then 7 gives {0, 4, 0}, {2,
  // 4, 0} and {2, 4, 7}. No event is raised here; listeners hear of the choice through
  // OnChooseGameChanges.
  _data->selectGameList[kSlotByCount[count]] = gameType;
  MarkDirty();
  return false;
}

void RedeemPresenter::OnChooseGameChanges() {
  listener.EmitEvent(EventType::OnChooseGameChanges);
}

void RedeemPresenter::ClearSelectGameData_Test() {
  if (_data == nullptr) return;
  // Assigns three zeros instead of clearing, because the list must keep its three slots.
  _data->selectGameList = {0, 0, 0};
  MarkDirty();
}

// --- stored state ---

void RedeemPresenter::SetIsShowSelectGame(bool value) {
  // Setting the value already held returns early, so the record is not marked for a needless save.
  // The two setters below work the same way.
  if (_data == nullptr || _data->isShowSelectGame == value) return;
  _data->isShowSelectGame = value;
  MarkDirty();
  LogDebug("IsShowSelectGame:", value);
}

void RedeemPresenter::SetIsReceiveGuideVal(bool value) {
  if (_data == nullptr || _data->isReceiveGuideVal == value) return;
  _data->isReceiveGuideVal = value;
  MarkDirty();
}

void RedeemPresenter::SetGuideId(int32_t value) {
  if (_data == nullptr || _data->guideId == value) return;
  _data->guideId = value;
  MarkDirty();
}

}  // namespace hd
