/*
 * Turns a scenario into files and options for the runner, calls it in-process, and parses the
 * trace it writes into JSON lines that tests query. Inputs and trace share one scratch folder per
 * test, emptied at the start of each run, so anything needed from an earlier run's folder must be
 * read before the next. The query methods all filter the parsed trace through one matcher and
 * never go back to disk.
 */
#include "tests/game/harness.h"

#include "engine/core/world.h"
#include "tests/game/fake_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace gametest {
namespace fs = std::filesystem;

std::string buildAssets() { return TADKA_BUILD_ASSETS; }

namespace {
// The test program's temporary folders go when it ends.
struct TempRoots {
  ~TempRoots() {
    // The error code overload keeps a failed removal from throwing out of a destructor at exit.
    // The prefixes must match those used to build the folders below.
    std::error_code ec;
    for (const char* prefix : {"tadka-assets-", "tadka-test-"})
      fs::remove_all(fs::temp_directory_path() / (prefix + std::to_string(::getpid())), ec);
  }
} tempRoots;

void linkEach(const fs::path& from, const fs::path& into) {
  for (const auto& e : fs::directory_iterator(from)) {
    // The first link to a name wins, so the order of calls decides clashes. symlink_status looks
    // at the link itself, so even a dangling one counts as taken, where create_symlink would fail.
    fs::path link = into / e.path().filename();
    if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(fs::canonical(e.path()), link);
  }
}
}  // namespace

std::string fixtureAssets() {
  // The static's initialiser runs on the first call only; later calls return the same folder.
  // Clearing the root first drops leftovers from an earlier process that had the same id.
  static const std::string dir = [] {
    fs::path root = fs::temp_directory_path() / ("tadka-assets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "art");
    fs::create_directories(root / "scenes");
    const fs::path build = buildAssets();
    const fs::path fixtures = TADKA_TEST_FIXTURES;
    // Build art is linked before the fixtures, so a fixture picture with the same file name is
    // left out.
    linkEach(build / "art", root / "art");
    linkEach(fixtures / "art", root / "art");
    linkEach(build / "scenes", root / "scenes");
    linkEach(fixtures.parent_path() / "game" / "fixtures" / "scenes", root / "scenes");
    fs::create_symlink(fs::canonical(build / "sounds"), root / "sounds");
    return root.string();
  }();
  return dir;
}

std::string scratchDir(const std::string& sub) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "any";
  // Parameterised tests have slashes in their names: "Kinds/DamagedQueue.X/garbage" becomes
  // "Kinds_DamagedQueue.X_garbage", one folder rather than three nested ones.
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path dir =
      fs::temp_directory_path() / ("tadka-test-" + std::to_string(::getpid())) / name / sub;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

Outcome play(const Scenario& s) {
  const fs::path dir = scratchDir("run");
  runner::Options o;
  o.headless = true;
  o.fps = s.fps;
  o.start = s.start;
  o.choice = s.choice;
  o.seed = s.seed;
  o.seconds = s.seconds;
  o.offline = s.offline;
  o.noServices = s.noServices;
  o.adLoadSeconds = s.adLoadSeconds;
  o.adShowSeconds = s.adShowSeconds;
  o.adFill = s.adFill;
  o.assets = s.assets.empty() ? buildAssets() : s.assets;
  o.sdkInitDelay = s.sdkInitDelay;
  if (!s.remoteConfig.empty()) {
    o.remoteConfig = (dir / "remote-config.json").string();
    std::ofstream(o.remoteConfig) << s.remoteConfig;
  }
  o.prefs = (dir / "prefs.json").string();
  {
    // The inner scope closes the stream, so the preferences are flushed to disk before the runner
    // starts.
    std::ofstream p(o.prefs);
    p << s.prefs.dump();
  }
  o.trace = (dir / "trace.jsonl").string();
  if (!s.script.empty()) {
    o.script = (dir / "script.txt").string();
    std::ofstream f(o.script);
    f << s.script;
  }
  Outcome r;
  r.dir = dir.string();
  std::ostringstream out, err;
  // The fakes alive in the test take their places in the run's world before its first scene.
  auto install = [&s](eng::World& w) {
    // Fakes attach first, so the scenario's own hook runs with them already in the world.
    for (FakeService* f : FakeService::live()) f->attach(w);
    if (s.install) s.install(w);
  };
  r.status = runner::run(o, out, err, install);
  r.out = out.str();
  r.err = err.str();
  std::ifstream t(o.trace);
  std::string line;
  // Blank lines are skipped; a malformed one makes parse throw, which ends the test.
  while (std::getline(t, line))
    if (!line.empty()) r.trace.push_back(json::parse(line));
  return r;
}

Outcome playFixture(const std::string& scene, const std::string& script,
                    runner::InstallHook install, unsigned seed) {
  Scenario s;
  s.start = scene;
  s.noServices = true;
  s.seed = seed;
  s.assets = fixtureAssets();
  s.install = std::move(install);
  s.script = script;
  Outcome r = play(s);
  // EXPECT rather than ASSERT, since this function returns a value; the caller still gets the
  // outcome of a failed run.
  EXPECT_EQ(r.status, 0) << r.err;
  return r;
}

std::vector<json> Outcome::of(const std::string& type,
                              const std::vector<std::pair<std::string, json>>& fields) const {
  std::vector<json> out;
  for (const json& l : trace) {
    if (l.value("type", "") != type) continue;
    bool all = true;
    for (auto& [k, v] : fields)
      if (!l.contains(k) || l[k] != v) all = false;
    if (all) out.push_back(l);
  }
  return out;
}

json Outcome::state(const std::string& object) const {
  auto s = of("state", {{"object", object}});
  return s.empty() ? json() : s.front();
}

std::vector<json> Outcome::values(const std::string& field) const {
  std::vector<json> out;
  for (const json& l : of("value", {{"field", field}})) out.push_back(l["value"]);
  return out;
}

json Outcome::value(const std::string& field) const {
  auto v = values(field);
  return v.empty() ? json() : v.back();
}

std::vector<long long> Outcome::logFrames(const std::string& text) const {
  std::vector<long long> out;
  for (const json& l : of("log", {{"text", text}})) out.push_back(l["frame"].get<long long>());
  return out;
}

std::vector<std::string> Outcome::scenes() const {
  std::vector<std::string> out;
  for (const json& l : of("scene")) out.push_back(l["name"].get<std::string>());
  return out;
}

std::vector<std::string> Outcome::logs(const std::string& level) const {
  std::vector<std::string> out;
  for (const json& l : of("log", {{"level", level}})) out.push_back(l["text"].get<std::string>());
  return out;
}

}  // namespace gametest
