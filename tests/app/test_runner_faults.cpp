// Command lines and files that are wrong in ways a player or a script author can make: each
// ends in one clear message and its exit status, and warnings reach stderr even headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "app/script.h"
#include "tests/game/harness.h"

namespace {

namespace fs = std::filesystem;

struct FaultCase {
  const char* what;
  // Prepares files in the folder and fills in the options.
  std::function<void(const fs::path& dir, runner::Options& o)> setUp;
  int status;
  const char* mentions;  // in stderr
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class RunnerFault : public testing::TestWithParam<FaultCase> {};

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

TEST_P(RunnerFault, EndsWithItsStatusAndOneClearMessage) {
  const FaultCase& c = GetParam();
  const fs::path dir = gametest::scratchDir("fault");
  runner::Options o;
  o.headless = true;
  o.start = "playground";
  o.noServices = true;
  o.seconds = 0.2;
  o.assets = gametest::buildAssets();
  o.prefs = (dir / "prefs.json").string();
  c.setUp(dir, o);
  std::ostringstream out, err;
  EXPECT_EQ(runner::run(o, out, err), c.status) << err.str();
  EXPECT_NE(err.str().find(c.mentions), std::string::npos) << err.str();
}

std::string fanOut(const fs::path& dir) {
  // 30 files of 30 includes each of a one-line file: 900 reads and more at the next level.
  writeFile(dir / "leaf.txt", "wait 0\n");
  std::string mid, top;
  for (int i = 0; i < 30; ++i) mid += "include leaf.txt\n";
  writeFile(dir / "mid.txt", mid);
  for (int i = 0; i < 60; ++i) top += "include mid.txt\n";
  writeFile(dir / "top.txt", top);
  return (dir / "top.txt").string();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommandLines, RunnerFault, testing::Values(
    FaultCase{"script is a folder",
              [](const fs::path& d, runner::Options& o) { o.script = d.string(); },
              2, "is a folder"},
    FaultCase{"station shots into a file",
              [](const fs::path& d, runner::Options& o) {
                writeFile(d / "shots", "x");
                o.stationShots = (d / "shots").string();
              },
              2, "--station-shots"},
    FaultCase{"remote configuration missing",
              [](const fs::path& d, runner::Options& o) {
                o.remoteConfig = (d / "no_such.json").string();
              },
              2, "can't read remote configuration"},
    FaultCase{"remote configuration is a folder",
              [](const fs::path& d, runner::Options& o) { o.remoteConfig = d.string(); },
              2, "can't read remote configuration"},
    FaultCase{"includes fanning out",
              [](const fs::path& d, runner::Options& o) { o.script = fanOut(d); },
              2, "included files in all"},
    FaultCase{"a script beyond the size bound",
              [](const fs::path& d, runner::Options& o) {
                std::string big;
                while (big.size() <= runner::kMaxScriptBytes) big += "wait 0\n";
                writeFile(d / "big.txt", big);
                o.script = (d / "big.txt").string();
              },
              2, "is larger than"},
    FaultCase{"a binary script",
              [](const fs::path& d, runner::Options& o) {
                writeFile(d / "s.txt", std::string("wait 0.1\n\x89PNG\0\0", 15));
                o.script = (d / "s.txt").string();
              },
              2, "line 2: a NUL byte"},
    // Headless without --trace, the warning still reaches someone.
    FaultCase{"damaged preferences",
              [](const fs::path& d, runner::Options& o) {
                writeFile(d / "prefs.json", "{\"Consent\": ");
                o.prefs = (d / "prefs.json").string();
              },
              0, "[warning] preferences file"}),
    [](const testing::TestParamInfo<FaultCase>& i) { return "case" + std::to_string(i.index); });
// clang-format on

}  // namespace
