/*
 * Reports the chances, prize weights and ball values that the loaded tuning gives at one point of
 * progress. The command line fills OddsOptions, RunOdds loads the configuration, and Evaluate puts
 * every figure into one Odds value. ToJson and ToTable then only format that value, so both
 * outputs show the same numbers. The figures themselves come from RewardTables; no draw is made
 * here.
 */
#include "odds_tool.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "economy/reward_presenter.h"
#include "economy/reward_tables.h"
#include "economy/slot_win_type.h"
#include "game/config/json_meta.h"

namespace hd::app {

namespace {

using Json = nlohmann::ordered_json;

// Everything the tool reports, computed once and then written as JSON or as a table.
struct Odds {
  // Indexed 0 miss, 1 perfect, 2 good; both writers rely on this order.
  RewardTables::ShotWeights shot{};
  double perfectChance = 0;
  int32_t goldColumn = -1;
  int32_t blueColumn = -1;
  int32_t slotColumn = -1;
  std::vector<int32_t> goldWeights;
  std::vector<int32_t> blueWeights;
  std::vector<int32_t> slotWeights;
  int32_t goldBallValue = 0;
  int32_t blueBallValue = 0;
  // Index 0 is gold, 1 dollar and 2 gold again, the order in which ToTable prints them.
  std::array<int32_t, 3> crazyBalls{};
  double slotWinChance = 0;
  int64_t propPrice = 0;
};

// Gathers the figures in dependency order: the perfect chance feeds the shot weights, and the gold
// and blue columns select their multiplier weights. Gold figures follow goldRatio; blue, slot,
// shot and fever figures follow diamondRatio.
Odds Evaluate(const GameCoreConfig& config, const OddsOptions& options) {
  Odds odds;
  odds.perfectChance = RewardTables::PerfectChance(config, options.diamondRatio,
                                                   options.showAddRedeem, options.historyPerfect);
  odds.shot = RewardTables::ShotWeightsFor(config, odds.perfectChance);
  odds.goldColumn = RewardTables::ColumnIndex(config.goldBallRatios, options.goldRatio);
  odds.blueColumn = RewardTables::ColumnIndex(config.blueBallRatios, options.diamondRatio);
  odds.slotColumn = RewardTables::ColumnIndex(config.slotWeightsRatios, options.diamondRatio);
  RewardTables::MultipleWeights(config.goldBallMultiples, odds.goldColumn, odds.goldWeights);
  RewardTables::MultipleWeights(config.blueBallMultiples, odds.blueColumn, odds.blueWeights);
  // Takes the ratio itself rather than slotColumn, which is kept only for the table's heading.
  RewardTables::SlotWeights(config, options.diamondRatio, options.skinChipOff, odds.slotWeights);
  odds.goldBallValue = RewardTables::GoldBallValue(config, options.goldRatio);
  odds.blueBallValue = RewardTables::BlueBallValue(config, options.diamondRatio);
  odds.crazyBalls = RewardTables::CrazyBalls(config, options.diamondRatio);
  odds.slotWinChance = RewardTables::WinChance(config, options.diamondRatio);
  // Does not depend on the options: the price follows the presenter's current redeem target.
  odds.propPrice = RewardTables::PropPrice(RewardPresenter::redeemDiamondTarget());
  return odds;
}

// A table may list a multiple (or a win type) twice; its chance is then the sum of its rows.
Json MultipleMap(const std::vector<BallMultiple>& rows, const std::vector<int32_t>& weights) {
  // Needs one weight per row, since both lists are read at the same index.
  Json out = Json::object();
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string key = std::to_string(rows[i].multiple);
    // A key not seen yet counts as 0, so two rows of multiple 2 weighing 30 and 20 end as "2": 50.
    out[key] = out.value(key, 0) + weights[i];
  }
  return out;
}

// Same summing as MultipleMap, keyed by the win type's name, so types that share a name would
// share an entry.
Json SlotMap(const std::vector<SlotWeight>& rows, const std::vector<int32_t>& weights) {
  Json out = Json::object();
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string key = SlotWinTypeName(rows[i].type);
    out[key] = out.value(key, 0) + weights[i];
  }
  return out;
}

// Echoes the inputs before the results, so a saved object tells which progress it describes. The
// ordered JSON type keeps the keys in the order they are assigned here. Weights are written raw,
// without the percentages the table adds.
Json ToJson(const GameCoreConfig& config, const OddsOptions& options, const Odds& odds) {
  Json out = Json::object();
  out["diamondRatio"] = options.diamondRatio;
  out["goldRatio"] = options.goldRatio;
  out["showAddRedeem"] = options.showAddRedeem;
  out["historyPerfect"] = options.historyPerfect;
  out["skinChipOff"] = options.skinChipOff;
  out["tuningVersion"] = {{"version", config.version},
                          {"subVersion", config.subVersion},
                          {"minSubVersion", config.minSubVersion}};
  out["perfectChance"] = odds.perfectChance;
  out["shot"] = {{"miss", odds.shot[0]}, {"perfect", odds.shot[1]}, {"good", odds.shot[2]}};
  out["goldMultiples"] = MultipleMap(config.goldBallMultiples, odds.goldWeights);
  out["blueMultiples"] = MultipleMap(config.blueBallMultiples, odds.blueWeights);
  out["goldBallValue"] = odds.goldBallValue;
  out["blueBallValue"] = odds.blueBallValue;
  out["crazyBalls"] = odds.crazyBalls;
  out["slotWinChance"] = odds.slotWinChance;
  out["slotWeights"] = SlotMap(config.slotWeights, odds.slotWeights);
  out["propPrice"] = odds.propPrice;
  return out;
}

// "x1 0 (0.0%)" style rows: the weight and its share of the column.
std::string WeightLine(const std::vector<std::string>& names, const std::vector<int32_t>& weights) {
  // Summed in 64 bits, so large 32-bit weights cannot overflow the total.
  int64_t total = 0;
  for (int32_t w : weights)
    total += w;
  std::string out;
  // Stops at the shorter list, so a name without a weight gets no row; the total still covers
  // every weight.
  for (size_t i = 0; i < names.size() && i < weights.size(); ++i) {
    char cell[96];
    // Weights 1 and 3 give 25.0% and 75.0%. A total of zero gives 0.0% instead of a division by
    // zero.
    const double share = total > 0 ? 100.0 * weights[i] / static_cast<double>(total) : 0.0;
    // snprintf cuts a row that would not fit the cell, so a very long name loses its tail, and the
    // newline with it.
    std::snprintf(cell, sizeof cell, "  %-10s %6d  %5.1f%%\n", names[i].c_str(), weights[i], share);
    out += cell;
  }
  if (total <= 0) out += "  (no weight in this column: nothing can be drawn)\n";
  return out;
}

// Builds the whole report as one string, reusing `line` for each heading; every heading must be
// appended before the next one overwrites it.
std::string ToTable(const GameCoreConfig& config, const OddsOptions& options, const Odds& odds) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line,
                "Tuning %d.%d at diamond ratio %g, gold ratio %g (showAddRedeem %s, lifetime "
                "perfects %d, skin chips %s)\n\n",
                config.version, config.subVersion, options.diamondRatio, options.goldRatio,
                options.showAddRedeem ? "on" : "off", options.historyPerfect,
                options.skinChipOff ? "off" : "on");
  out += line;
  std::snprintf(line, sizeof line, "Shot (perfect chance %g):\n", odds.perfectChance);
  out += line;
  out += WeightLine({"miss", "perfect", "good"}, {odds.shot[0], odds.shot[1], odds.shot[2]});

  // One name per row, duplicates included, so the names stay aligned with the weights. A multiple
  // listed twice therefore prints as two rows here, where the JSON has one sum.
  auto multipleNames = [](const std::vector<BallMultiple>& rows) {
    std::vector<std::string> names;
    for (const BallMultiple& row : rows)
      names.push_back("x" + std::to_string(row.multiple));
    return names;
  };
  std::snprintf(line, sizeof line, "\nGold hole multipliers (column %d):\n", odds.goldColumn);
  out += line;
  out += WeightLine(multipleNames(config.goldBallMultiples), odds.goldWeights);
  std::snprintf(line, sizeof line, "\nBlue hole multipliers (column %d):\n", odds.blueColumn);
  out += line;
  out += WeightLine(multipleNames(config.blueBallMultiples), odds.blueWeights);

  // Atoms are 1/10000 of a diamond, so 25000 atoms print as 2.5 diamonds.
  std::snprintf(line, sizeof line,
                "\nGold ball value: %d gold\nBlue ball value: %d atoms (%g diamonds)\n",
                odds.goldBallValue, odds.blueBallValue, odds.blueBallValue / 10000.0);
  out += line;
  std::snprintf(line, sizeof line, "Fever balls: %d gold, then %d dollar and %d gold\n",
                odds.crazyBalls[0], odds.crazyBalls[1], odds.crazyBalls[2]);
  out += line;

  std::snprintf(line, sizeof line, "\nSlot win chance: %g%s\nSlot prizes (column %d):\n",
                odds.slotWinChance, odds.slotWinChance >= 1 ? " (every spin wins)" : "",
                odds.slotColumn);
  out += line;
  // Collected in row order, which is what pairs each name with its weight in WeightLine.
  std::vector<std::string> slotNames;
  for (const SlotWeight& row : config.slotWeights)
    slotNames.emplace_back(SlotWinTypeName(row.type));
  out += WeightLine(slotNames, odds.slotWeights);

  // The cast matches %lld on platforms where int64_t is not long long.
  std::snprintf(line, sizeof line, "\nProp price: %lld diamonds\n",
                static_cast<long long>(odds.propPrice));
  out += line;
  return out;
}

}  // namespace

// CLI11 keeps references to the fields and writes them while parsing, so `options` must outlive
// the parse.
CLI::App* AddOddsCommand(CLI::App& app, OddsOptions& options) {
  CLI::App* odds = app.add_subcommand("odds", "Print what the tuning pays at a progress and exit");
  // Required, with both ends of the range accepted: 0 is no progress, 5000 half way and 10000 the
  // full target.
  odds->add_option("--diamond-ratio", options.diamondRatio,
                   "Diamond progress to the smallest target, 1/10000")
      ->required()
      ->check(CLI::Range(0.0, 10000.0));
  odds->add_option("--gold-ratio", options.goldRatio,
                   "Gold progress to the smallest target, 1/10000")
      ->required()
      ->check(CLI::Range(0.0, 10000.0));
  odds->add_option("--show-add-redeem", options.showAddRedeem,
                   "Lifetime perfect-chance table switch (0 or 1)");
  odds->add_option("--history-perfect", options.historyPerfect, "Lifetime perfect shots")
      ->option_text("N")
      ->check(CLI::NonNegativeNumber);
  odds->add_option("--skin-chip-off", options.skinChipOff,
                   "Skin chips off: their prize weighs 0 (0 or 1)");
  odds->add_flag("--json", options.json, "One JSON object instead of a table");
  return odds;
}

// The configuration must be loaded before coreConfig is dereferenced. The report is completed in
// memory before the first byte is written.
int RunOdds(const OddsOptions& options, std::FILE* out) {
  JsonMeta& meta = JsonMeta::instance();
  meta.LoadConfig();
  const GameCoreConfig& config = *meta.coreConfig;
  const Odds odds = Evaluate(config, options);
  // dump() without an indent keeps the object on one line; the newline ends it.
  const std::string text =
      options.json ? ToJson(config, options, odds).dump() + "\n" : ToTable(config, options, odds);
  std::fwrite(text.data(), 1, text.size(), out);
  // Flushing pushes out buffered text, so a write error that shows only now, such as a full disk,
  // still turns into exit code 1.
  return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace hd::app
