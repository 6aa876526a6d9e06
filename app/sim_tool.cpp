/*
 * Plays many simulated players in parallel and gathers their results into players.csv,
 * timeline.csv and summary.json. A run looks up its policy and forks one child per player; each
 * child leaves its row and timeline lines in a part file under the output folder. When the
 * children have ended without a failure, the parent reads the parts back, summarises them and
 * writes the outputs. A merge starts from finished output folders instead, checks that they fit
 * together and ends in the same writing step. The command-line setup binds flags to option
 * structs, so parsing must come before either run.
 */
#include "sim_tool.h"

#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "exit_codes.h"
#include "gameplay/bot_policy.h"
#include "platform/log.h"
#include "sim/sim_rows.h"
#include "sim_player.h"

namespace hd::app {
namespace {

namespace fs = std::filesystem;

// Gives nullopt when the file cannot be opened; an empty file gives an empty string, so callers
// can tell the two apart.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Closes the stream before checking it, because a write error such as a full disk may show only
// when the buffer is flushed.
bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "hoopdrop: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(out);
}

// Parent and child both work out the path from the player index, so the file name is all they need
// to agree on.
fs::path PartFile(const fs::path& parts, int64_t player) {
  return parts / ("player-" + std::to_string(player) + ".txt");
}

/// The child's whole life: one player, its part file, then _exit without tearing the game
/// down (the process ends; nothing is saved anywhere).
[[noreturn]] void PlayInChild(const SimPlan& plan, int64_t player, const fs::path& part) {
  // Thousands of players would repeat the same build warnings; errors still show.
  log::SetMinLevel(log::Level::Error);
  const std::vector<SimTarget> targets = SimTargets();
  const SimPlayerResult result = RunSimPlayer(plan, player, targets);
  std::string text;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (i > 0) text.push_back(',');
    text.append(targets[i].name);
  }
  text += "\n" + sim::PlayersCsvLine(result.row) + "\n";
  for (const std::string& line : result.timeline)
    text += line + "\n";
  const bool ok = WriteFile(part, text);
  // _exit does not flush stdio, so buffered output has to be pushed out here or it is lost.
  std::fflush(nullptr);
  // The exit status is how the parent learns that the part was written; anything but 0 counts as a
  // failed player.
  _exit(ok ? 0 : 1);
}

/// Lines of a text, without their newlines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Blank lines are skipped, so an index into the result counts only lines that hold text.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// An empty line gives no names, and a trailing comma adds no empty name at the end.
std::vector<std::string> SplitNames(const std::string& line) {
  std::vector<std::string> names;
  std::istringstream in(line);
  for (std::string name; std::getline(in, name, ',');)
    names.push_back(name);
  return names;
}

/// Timeline lines sorted by player, then play (their first two cells).
void SortTimeline(std::vector<std::string>& lines) {
  // stoll stops at the first character that is not part of a number, so "12,3,40" gives (12, 3).
  // Comparing numbers rather than text puts player 10 after player 9. Both cells must be numeric,
  // or stoll throws.
  auto key = [](const std::string& line) {
    const size_t comma = line.find(',');
    const long long player = std::stoll(line.substr(0, comma));
    const long long play = std::stoll(line.substr(comma + 1));
    return std::pair(player, play);
  };
  // Stable, so lines with the same player and play keep the order they came in.
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
}

// Sorts its own copies of the rows and timeline, so callers may pass them in any order. The
// summary is taken as given.
bool WriteOutputs(const fs::path& out, const std::vector<std::string>& targets,
                  std::vector<sim::PlayerRow> rows, std::vector<std::string> timeline,
                  const nlohmann::json& summary) {
  std::sort(rows.begin(), rows.end(),
            [](const sim::PlayerRow& a, const sim::PlayerRow& b) { return a.player < b.player; });
  SortTimeline(timeline);
  std::string players = sim::PlayersCsvHeader(targets) + "\n";
  for (const sim::PlayerRow& row : rows)
    players += sim::PlayersCsvLine(row) + "\n";
  std::string lines = TimelineCsvHeader() + "\n";
  for (const std::string& line : timeline)
    lines += line + "\n";
  // Stops at the first file that fails, so summary.json is written only after both CSV files
  // succeeded.
  return WriteFile(out / "players.csv", players) && WriteFile(out / "timeline.csv", lines) &&
         WriteFile(out / "summary.json", summary.dump(2) + "\n");
}

// The ETA assumes the remaining players take as long on average as the finished ones: 10 of 40
// done after 20 s gives 20 * 30 / 10 = 60 s. The carriage return redraws the same terminal line,
// and the newline comes only with the last player.
void ShowProgress(int64_t done, int64_t total, std::chrono::steady_clock::time_point start) {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double eta = done > 0 ? elapsed * static_cast<double>(total - done) / done : 0;
  std::fprintf(stderr, "\rhoopdrop sim: %lld/%lld players, ETA %.0f s   ",
               static_cast<long long>(done), static_cast<long long>(total), eta);
  if (done == total) std::fprintf(stderr, "\n");
}

// A folder that already exists is accepted, and what it holds is left alone.
bool MakeOutDir(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    std::fprintf(stderr, "hoopdrop: cannot use the output folder %s\n", dir.c_str());
    return false;
  }
  return true;
}

}  // namespace

// The options are bound by reference and filled when the app parses, so the struct must outlive
// the parse.
CLI::App* AddSimCommand(CLI::App& app, SimOptions& options) {
  CLI::App* sim = app.add_subcommand("sim", "Simulate many players over days of play and exit");
  sim->add_option("--players", options.players, "Players to simulate")
      ->required()
      ->check(CLI::Range(int64_t{1}, int64_t{10'000'000}));
  sim->add_option("--days", options.days, "Calendar days each player plays")
      ->required()
      ->check(CLI::Range(1, 3650));
  sim->add_option("--policy", options.policy, "Player policy (assets sim/policies.json)")
      ->required();
  sim->add_option("--policies", options.policiesFile,
                  "Read the policies from FILE (default: the game's sim/policies.json)")
      ->option_text("FILE");
  // The upper limit leaves ample room for adding a player index without wrapping 64 bits.
  sim->add_option("--seed", options.seed, "Player i plays with seed S+i (default 0)")
      ->check(CLI::Range(uint64_t{0}, uint64_t{1} << 62));
  sim->add_option("--start-time", options.startTime, "Every player's first start, Unix seconds")
      ->check(CLI::NonNegativeNumber);
  // One text value fills two fields, so the option has a callback instead of a bound variable.
  sim->add_option("--shard", "Play only shard I of N (0-based): players with index % N == I")
      ->option_text("I/N")
      ->each([&options](const std::string& text) {
        const size_t slash = text.find('/');
        if (slash == std::string::npos) throw CLI::ValidationError("--shard", "expected I/N");
        // Number errors from stoll and the leftovers found below end up as the same validation
        // message.
        try {
          size_t used = 0;
          options.shardIndex = std::stoll(text.substr(0, slash), &used);
          // stoll would read "1x" as 1; comparing the characters used with the length of the part
          // refuses such leftovers. For "1/4" the slash is at 1 and one character was used on each
          // side.
          if (used != slash) throw std::invalid_argument(text);
          options.shardCount = std::stoll(text.substr(slash + 1), &used);
          if (used != text.size() - slash - 1) throw std::invalid_argument(text);
        } catch (const std::exception&) {
          throw CLI::ValidationError("--shard", "expected I/N, got " + text);
        }
        // The index is 0-based, so 3/4 is the last shard of four and 4/4 is refused.
        if (options.shardCount < 1 || options.shardIndex < 0 ||
            options.shardIndex >= options.shardCount)
          throw CLI::ValidationError("--shard", "expected 0 <= I < N, got " + text);
      });
  // The range covers only values given by the user; the default of 0 stays outside it and means
  // one per core.
  sim->add_option("--jobs", options.jobs, "Worker processes (default: one per core)")
      ->check(CLI::Range(1, 4096));
  sim->add_option("--out", options.out, "Folder for players.csv, timeline.csv, summary.json")
      ->required();
  return sim;
}

CLI::App* AddSimMergeCommand(CLI::App& app, SimMergeOptions& options) {
  CLI::App* merge = app.add_subcommand("sim-merge", "Merge sim shard folders into one and exit");
  // At least one folder; -1 means no upper limit.
  merge->add_option("dirs", options.dirs, "Shard folders")->required()->expected(1, -1);
  merge->add_option("--out", options.out, "Folder for the merged files")->required();
  return merge;
}

// Returns 0 on success, kExitUsage for a bad policy file, policy name or output folder,
// kExitNoGameData when the default policies cannot be loaded, and 1 when playing, collecting or
// writing fails.
int RunSim(const SimOptions& options) {
  BotPolicies policies;
  if (options.policiesFile.empty()) {
    policies = LoadBotPolicies();
  } else if (const std::optional<std::string> text = ReadFile(options.policiesFile)) {
    policies = ParseBotPolicies(*text);
    if (!policies.error.empty()) policies.error = options.policiesFile + ": " + policies.error;
  } else {
    policies.error = "cannot read " + options.policiesFile;
  }
  if (!policies.error.empty()) {
    std::fprintf(stderr, "hoopdrop: sim: %s\n", policies.error.c_str());
    // A broken file named by the user is a usage error; without one, the fault lies with the
    // game's own data.
    return options.policiesFile.empty() ? kExitNoGameData : kExitUsage;
  }
  const auto policy = policies.byName.find(options.policy);
  if (policy == policies.byName.end()) {
    // Lists the known names so that a mistyped policy can be corrected from the message.
    std::string known;
    for (const auto& [name, p] : policies.byName) {
      if (!known.empty()) known.append(", ");
      known.append(name);
    }
    std::fprintf(stderr, "hoopdrop: sim: no policy \"%s\" (known: %s)\n", options.policy.c_str(),
                 known.c_str());
    return kExitUsage;
  }
  if (!MakeOutDir(options.out)) return kExitUsage;
  const fs::path out = options.out;
  const fs::path parts = out / ".parts";
  std::error_code ec;
  fs::create_directories(parts, ec);

  SimPlan plan{policy->second, options.days, options.seed, options.startTime};
  std::vector<int64_t> players;
  // Steps through the global indices: shard 1 of 3 with 8 players gets 1, 4 and 7. Shards with the
  // same count and different indices therefore never share a player.
  for (int64_t i = options.shardIndex; i < options.players; i += options.shardCount)
    players.push_back(i);
  // hardware_concurrency may return 0 when the count is unknown, so at least one job is enforced.
  const int jobs = options.jobs > 0
                       ? options.jobs
                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const bool terminal = isatty(STDERR_FILENO) != 0;
  const auto started = std::chrono::steady_clock::now();

  std::fflush(nullptr);  // children must not repeat the parent's buffered output
  // Children not yet reaped, by process id; its size is the number of job slots in use.
  std::map<pid_t, int64_t> running;
  size_t next = 0;
  int64_t done = 0;
  bool failed = false;
  // A failure stops new players from starting, but the loop goes on until the children already
  // running have been reaped.
  while ((next < players.size() && !failed) || !running.empty()) {
    while (next < players.size() && !failed && static_cast<int>(running.size()) < jobs) {
      const int64_t player = players[next++];
      const pid_t pid = fork();
      // The child never returns from this call, so everything below runs in the parent alone.
      if (pid == 0) PlayInChild(plan, player, PartFile(parts, player));
      if (pid < 0) {
        std::fprintf(stderr, "hoopdrop: sim: cannot start a worker process\n");
        failed = true;
        break;
      }
      running.emplace(pid, player);
    }
    int status = 0;
    // Blocks until some child ends, which frees a slot for the next player.
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) break;
    const auto it = running.find(ended);
    // A process that this loop did not start is not counted as a player.
    if (it == running.end()) continue;
    // A child killed by a signal has not exited normally, so a crash counts as a failure just like
    // a nonzero status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "hoopdrop: sim: player %lld failed\n",
                   static_cast<long long>(it->second));
      failed = true;
    }
    running.erase(it);
    ++done;
    if (terminal) ShowProgress(done, static_cast<int64_t>(players.size()), started);
  }
  // Returns before the clean-up below, so the part files already written stay on disk.
  if (failed) return 1;

  std::vector<std::string> targets;
  std::vector<sim::PlayerRow> rows;
  std::vector<std::string> timeline;
  for (int64_t player : players) {
    const std::optional<std::string> text = ReadFile(PartFile(parts, player));
    std::vector<std::string> lines = text ? Lines(*text) : std::vector<std::string>{};
    // The names and the row are both required; a player without timeline lines is still valid.
    // This check also makes the offset of 2 below valid.
    if (lines.size() < 2) {
      std::fprintf(stderr, "hoopdrop: sim: player %lld left no result\n",
                   static_cast<long long>(player));
      return 1;
    }
    // The parser takes a whole players.csv, so a one-row document is rebuilt from the part's names
    // and row.
    const sim::PlayersCsv one =
        sim::ParsePlayersCsv(sim::PlayersCsvHeader(SplitNames(lines[0])) + "\n" + lines[1] + "\n");
    if (!one.error.empty() || one.rows.size() != 1) {
      std::fprintf(stderr, "hoopdrop: sim: player %lld: %s\n", static_cast<long long>(player),
                   one.error.c_str());
      return 1;
    }
    // The first player's target list stands for the whole run.
    if (rows.empty()) targets = one.targets;
    rows.push_back(one.rows[0]);
    timeline.insert(timeline.end(), lines.begin() + 2, lines.end());
  }
  // The parts can go now, since everything in them is held in memory.
  fs::remove_all(parts, ec);
  nlohmann::json summary = sim::Summarize(targets, rows, options.days, options.policy);
  summary["seed"] = options.seed;
  summary["startTime"] = options.startTime;
  return WriteOutputs(out, targets, std::move(rows), std::move(timeline), summary) ? 0 : 1;
}

// Reads and checks every folder before writing anything, so a rejected merge leaves the output
// folder untouched.
int RunSimMerge(const SimMergeOptions& options) {
  std::vector<std::string> targets;
  std::vector<sim::PlayerRow> rows;
  std::vector<std::string> timeline;
  nlohmann::json first;
  for (size_t i = 0; i < options.dirs.size(); ++i) {
    const fs::path dir = options.dirs[i];
    const std::optional<std::string> players = ReadFile(dir / "players.csv");
    const std::optional<std::string> lines = ReadFile(dir / "timeline.csv");
    const std::optional<std::string> summary = ReadFile(dir / "summary.json");
    if (!players || !lines || !summary) {
      std::fprintf(stderr,
                   "hoopdrop: sim-merge: %s lacks players.csv, timeline.csv or summary.json\n",
                   dir.string().c_str());
      return 1;
    }
    const sim::PlayersCsv csv = sim::ParsePlayersCsv(*players);
    if (!csv.error.empty()) {
      std::fprintf(stderr, "hoopdrop: sim-merge: %s/players.csv: %s\n", dir.string().c_str(),
                   csv.error.c_str());
      return 1;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which is tested
    // next.
    const nlohmann::json meta = nlohmann::json::parse(*summary, nullptr, false);
    if (meta.is_discarded() || !meta.is_object()) {
      std::fprintf(stderr, "hoopdrop: sim-merge: %s/summary.json is not JSON\n",
                   dir.string().c_str());
      return 1;
    }
    // The first folder sets the targets, policy and days that the others must match.
    if (i == 0) {
      targets = csv.targets;
      first = meta;
    } else if (csv.targets != targets || meta.value("policy", "") != first.value("policy", "") ||
               meta.value("days", 0) != first.value("days", 0)) {
      std::fprintf(stderr,
                   "hoopdrop: sim-merge: %s is from another run (targets, policy or days "
                   "differ)\n",
                   dir.string().c_str());
      return 1;
    }
    rows.insert(rows.end(), csv.rows.begin(), csv.rows.end());
    std::vector<std::string> more = Lines(*lines);
    // Skips each file's header line; WriteOutputs adds a single one for the merged timeline.
    if (!more.empty()) timeline.insert(timeline.end(), more.begin() + 1, more.end());
  }
  std::sort(rows.begin(), rows.end(),
            [](const sim::PlayerRow& a, const sim::PlayerRow& b) { return a.player < b.player; });
  // After the sort, equal player indices are neighbours, so one pass finds duplicates such as the
  // same shard given twice.
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].player == rows[i - 1].player) {
      std::fprintf(stderr, "hoopdrop: sim-merge: player %lld appears twice\n",
                   static_cast<long long>(rows[i].player));
      return 1;
    }
  }
  if (!MakeOutDir(options.out)) return kExitUsage;
  nlohmann::json summary =
      sim::Summarize(targets, rows, first.value("days", 0), first.value("policy", ""));
  // The presence check matters because operator[] on a non-const object would insert a null for a
  // missing key.
  if (first.contains("seed")) summary["seed"] = first["seed"];
  if (first.contains("startTime")) summary["startTime"] = first["startTime"];
  return WriteOutputs(options.out, targets, std::move(rows), std::move(timeline), summary) ? 0 : 1;
}

}  // namespace hd::app
