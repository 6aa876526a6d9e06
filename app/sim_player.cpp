/*
 * Simulates one player over a number of days by running the real game headless under the autoplay
 * bot. SimTargets lists the balances to watch, and RunSimPlayer plays the schedule, noting when
 * each target is first reached. Frames advance time within a play; between plays the manual device
 * clock jumps ahead. Results gather in one row per player and one CSV line per play, while the
 * game's own state lives in process-wide objects such as Player and PlayStats.
 */
#include "sim_player.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "economy/reward_presenter.h"
#include "game/config/json_meta.h"
#include "game/player.h"
#include "game_session.h"
#include "gameplay/autoplay_bot.h"
#include "gameplay/game_presenter.h"
#include "gameplay/play_stats.h"
#include "platform/device_clock.h"
#include "platform/engine/frame_driver.h"
#include "redeem/redeem_summary.h"
#include "sdk/ad_presenter.h"
#include "skinchip/skin_chip_summary.h"

namespace hd::app {
namespace {

constexpr int64_t kDaySeconds = 86400;
/// Plays of a day are spread over these waking hours from the day's start.
constexpr int64_t kWakingSeconds = 14 * 3600;
// The sixtieth of a second sets both the frame count of a play and the play time added per frame.
constexpr float kFrameDelta = 1.0f / 60.0f;

/// Keeps the bot's choices apart from the game's generator: the same player seed, another
/// stream.
constexpr uint64_t kBotStream = 0x9E3779B97F4A7C15ull;

// Fixed six decimals, never an exponent, so CSV columns keep one format: 0.5 becomes "0.500000".
std::string Exact(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  return buffer;
}

}  // namespace

std::vector<SimTarget> SimTargets() {
  JsonMeta& meta = JsonMeta::instance();
  if (meta.coreConfig == nullptr) meta.LoadConfig();
  // The sets sort and drop duplicates: targets 500, 100, 500 come out as 100, 500.
  std::set<int64_t> diamonds, gold;
  for (const RedeemEntry& entry : meta.coreConfig->redeemConfigOrDefault().redeemList) {
    // A target of zero or less would count as reached on the first frame.
    if (entry.collectTarget <= 0) continue;
    // Type 2 pays in diamonds and type 1 in gold; entries of other types are not watched.
    if (entry.outType == 2) diamonds.insert(entry.collectTarget);
    if (entry.outType == 1) gold.insert(entry.collectTarget);
  }
  std::vector<SimTarget> out;
  for (int64_t amount : diamonds)
    out.push_back({"diamond" + std::to_string(amount), true, amount});
  for (int64_t amount : gold)
    out.push_back({"gold" + std::to_string(amount), false, amount});
  return out;
}

std::string TimelineCsvHeader() {
  return "player,play,day,calendar_days,play_minutes,gold,diamond,diamond_ratio,gold_ratio,"
         "adverts,throws,fevers";
}

// The policy needs at least one play per day, because the waking hours are divided by that number.
// If the session cannot start, the result holds just the index, the seed and unreached targets.
SimPlayerResult RunSimPlayer(const SimPlan& plan, int64_t index,
                             const std::vector<SimTarget>& targets) {
  SimPlayerResult result;
  sim::PlayerRow& row = result.row;
  row.player = index;
  // Consecutive indexes get consecutive seeds: plan seed 100 and index 3 give 103.
  row.seed = plan.seed + static_cast<uint64_t>(index);
  row.reached.resize(targets.size());

  AppOptions options;
  options.headless = true;
  options.inMemory = true;
  options.autoplay = true;
  options.seed = row.seed;
  options.startTime = plan.startTime;
  GameSession session;
  if (!StartGameSession(options, SessionKind::Headless, session)) return result;
  session.bot->SetPolicy(plan.policy, row.seed ^ kBotStream);

  FrameDriver driver;
  bool listening = false;
  // A play of 10 minutes is 36000 frames; rounding absorbs the inexact float step.
  const auto playFrames =
      static_cast<int64_t>(std::llround(plan.policy.playMinutes * 60.0 / kFrameDelta));
  // With 4 plays a day the gap is 50400 / 4 = 12600 seconds, so plays start 0, 3.5, 7 and 10.5
  // hours into the day.
  const int64_t playGap = kWakingSeconds / plan.policy.playsPerDay;
  for (int day = 0; day < plan.days && !session.sceneFailed; ++day) {
    for (int play = 0; play < plan.policy.playsPerDay && !session.sceneFailed; ++play) {
      const int64_t startsAt = plan.startTime + day * kDaySeconds + play * playGap;
      // False for a play whose slot has already come, as when the one before outlasted the gap; it
      // then starts at once, without a pause.
      if (DeviceClock::NowSeconds() < startsAt) {
        // Between plays the app sits in the background: nothing runs, the clock moves on.
        driver.SendApplicationPause(true);
        DeviceClock::AdvanceManual(static_cast<double>(startsAt - DeviceClock::NowSeconds()));
        driver.SendApplicationPause(false);
      }
      ++row.plays;
      for (int64_t frame = 0; frame < playFrames && !session.sceneFailed; ++frame) {
        driver.Step(kFrameDelta);
        session.bot->Tick();
        // Loading frames use up the play's frame count but add no play time and check no targets.
        if (!session.sceneLoaded) continue;
        // Player::ad may not exist at first, so this is retried each frame and done once. The
        // row's address is the key that removes the listener later.
        if (!listening && Player::ad != nullptr) {
          Player::ad->listener.OnVideoAdReward(&row, [&row](const AdPointId*) { ++row.adverts; });
          listening = true;
        }
        row.playSeconds += kFrameDelta;
        if (Player::game != nullptr && Player::game->IsFeverTime()) row.feverSeconds += kFrameDelta;
        for (size_t t = 0; t < targets.size(); ++t) {
          // A reached target is skipped, which preserves the time of its first reach even if the
          // balance falls later.
          if (row.reached[t] || Player::reward == nullptr) continue;
          // Credits still on their way count, so a target is met when the reward is earned, not
          // when it lands.
          const int64_t balance = targets[t].diamond ? Player::reward->diamondAndDelay()
                                                     : Player::reward->goldAndDelay();
          if (balance >= targets[t].amount)
            row.reached[t] = sim::TargetReach{
                row.playSeconds / 60.0,
                static_cast<double>(DeviceClock::NowSeconds() - plan.startTime) / kDaySeconds};
        }
      }
      if (session.sceneLoaded && Player::reward != nullptr) {
        const PlayStats& stats = PlayStats::Current();
        // The fields must stay in the order of TimelineCsvHeader. Counts and balances are running
        // totals at the end of the play, not amounts for that play.
        result.timeline.push_back(
            std::to_string(index) + "," + std::to_string(row.plays) + "," + std::to_string(day) +
            "," +
            Exact(static_cast<double>(DeviceClock::NowSeconds() - plan.startTime) / kDaySeconds) +
            "," + Exact(row.playSeconds / 60.0) + "," + std::to_string(Player::reward->gold()) +
            "," + std::to_string(Player::reward->diamondAndDelay()) + "," +
            Exact(Player::reward->diamondRatio()) + "," + Exact(Player::reward->goldRatio()) + "," +
            std::to_string(row.adverts) + "," + std::to_string(stats.throws) + "," +
            std::to_string(stats.fevers));
      }
    }
  }
  if (session.sceneLoaded) {
    const PlayStats& stats = PlayStats::Current();
    row.throws = stats.throws;
    row.fevers = stats.fevers;
    row.spins = session.bot->spinsStarted();
    row.advertsDeclined = session.bot->advertsDeclined();
    row.gold = Player::reward->gold();
    row.diamond = Player::reward->diamondAndDelay();
    row.balls = Player::game->BasketBallCnt();
    // The count is copied only when the summary holds an integer; otherwise the row keeps its
    // default. The redeem orders below follow the same rule.
    const nlohmann::json chips = SkinChipSummaryJson();
    if (chips.contains("chips") && chips["chips"].is_number_integer())
      row.chips = chips["chips"].get<int64_t>();
    const nlohmann::json redeem = RedeemSummaryJson();
    if (redeem.contains("orders") && redeem["orders"].is_number_integer())
      row.redeems = redeem["orders"].get<int64_t>();
  }
  // The callback refers to `row`, a part of this function's result, so it is removed before
  // returning.
  if (listening && Player::ad != nullptr) Player::ad->listener.Remove(&row);
  return result;
}

}  // namespace hd::app
