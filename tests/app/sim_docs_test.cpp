#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

const std::string kDocs = std::string(HOOPDROP_SOURCE_ASSETS_DIR) + "/../docs/";

int Exit(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The example in docs/ is what a designer copies; it must at least parse and shard.
TEST(SimDocsTest, TheSlurmExampleParsesAndShards) {
  EXPECT_EQ(Exit("bash -n " + kDocs + "sim-slurm.sh"), 0) << "the Slurm script";
  EXPECT_EQ(Exit("grep -q -- '--shard' " + kDocs + "sim-slurm.sh"), 0);
}

}  // namespace
