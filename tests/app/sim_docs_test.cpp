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

// The examples in docs/ are what a designer copies; they must at least parse and say what
// the simulator needs.
TEST(SimDocsTest, TheClusterExamplesParse) {
  const std::string check =
      "/usr/bin/python3 -c \"import sys, yaml\n"
      "job = yaml.safe_load(open(sys.argv[1]))\n"
      "spec = job['spec']\n"
      "assert job['kind'] == 'Job', job['kind']\n"
      "assert spec['completionMode'] == 'Indexed'\n"
      "args = ' '.join(spec['template']['spec']['containers'][0]['args'])\n"
      "assert '--shard' in args and 'JOB_COMPLETION_INDEX' in args, args\n"
      "\" " +
      kDocs + "sim-k8s-job.yaml";
  EXPECT_EQ(Exit(check), 0) << "the Kubernetes manifest";
  EXPECT_EQ(Exit("bash -n " + kDocs + "sim-slurm.sh"), 0) << "the Slurm script";
  EXPECT_EQ(Exit("grep -q -- '--shard' " + kDocs + "sim-slurm.sh"), 0);
}

}  // namespace
