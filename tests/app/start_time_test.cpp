/*
 * Plays the built game twice in separate processes and compares the JSON summaries they print
 * last. The start time reported by the first run is fed to the second, so the first must succeed
 * before the second can be launched.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

nlohmann::json LastJsonLine(const std::string& args) {
  const std::string command = std::string(HOOPDROP_BINARY) + " " + args + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << args;
  // Trailing newlines must go first: otherwise the search below would stop at the final one and
  // leave an empty string to parse.
  while (!out.empty() && out.back() == '\n')
    out.pop_back();
  // With exceptions switched off, text that isn't JSON gives a discarded value, which the caller's
  // is_object check rejects.
  const size_t last = out.find_last_of('\n');
  return nlohmann::json::parse(last == std::string::npos ? out : out.substr(last + 1), nullptr,
                               false);
}

// A headless run that took the wall clock says which start time it used, and that start time
// with the same seed plays the same run again.
TEST(StartTimeTest, AHeadlessRunPrintsTheStartTimeItUsedAndRepeatsWithIt) {
  const std::string run = "--headless --in-memory --autoplay --json --seconds 40 --seed 5";
  const nlohmann::json first = LastJsonLine(run);
  ASSERT_TRUE(first.is_object());
  ASSERT_TRUE(first["startTime"].is_number_integer()) << first.dump();
  const int64_t startTime = first["startTime"].get<int64_t>();
  EXPECT_GT(startTime, 1700000000);
  const nlohmann::json again = LastJsonLine(run + " --start-time " + std::to_string(startTime));
  EXPECT_EQ(again["startTime"], first["startTime"]);
  for (const char* key : {"throws", "gold", "diamond", "balls", "confirmed"})
    EXPECT_EQ(again[key], first[key]) << key;
}

}  // namespace
