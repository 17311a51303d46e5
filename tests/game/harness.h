// Game tests run the real runner in-process on the real scenes: a script in, the trace out.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"

namespace gametest {

using nlohmann::json;

struct Outcome {
  int status = -1;
  std::string out, err;
  std::vector<json> trace;  // every line, in order
  std::string dir;          // the run's folder (preferences, analytics queue), until the next run

  // Lines of a type whose fields equal the given ones ({"name", "LoadingScene"}, ...).
  std::vector<json> of(const std::string& type,
                       const std::vector<std::pair<std::string, json>>& fields = {}) const;
  // The first state line of an object, or null.
  json state(const std::string& object) const;
  // The value of the `dump` of a field ("@Class.field"), in order of the dumps.
  std::vector<json> values(const std::string& field) const;
  json value(const std::string& field) const;  // the last one; null when never dumped
  // Frames of `log` lines with exactly this text.
  std::vector<long long> logFrames(const std::string& text) const;
  // Names of the scenes loaded, in order.
  std::vector<std::string> scenes() const;
  // Log lines of a level ("error", "warning").
  std::vector<std::string> logs(const std::string& level) const;
};

struct Scenario {
  std::string start = "splash";
  std::string script;  // the script's text
  std::optional<int> choice;
  std::optional<unsigned> seed = 1u;
  std::optional<double> seconds;
  json prefs = json::object();  // written to a fresh preferences file before the run
  bool offline = false;
  bool noServices = false;
  // The ad SDK's timing and fill rate (as --ad-load-seconds, --ad-show-seconds, --ad-fill).
  double adLoadSeconds = 0.5;
  double adShowSeconds = 2;
  double adFill = 1;
  std::string remoteConfig;  // the text of the --remote-config file; none when empty
  double sdkInitDelay = 0.5;
  int fps = 60;
  // Registers more controllers and scenes (test fixtures) after the game's own.
  runner::InstallHook install;
  // A folder of assets to use instead of the build's (fixture scenes need their own).
  std::string assets;
};

// Runs headless in a fresh temporary folder; the folder goes when the test ends.
Outcome play(const Scenario& scenario);

// The build's assets folder (scenes, art, generated sounds).
std::string buildAssets();
// The build's assets with the test fixtures beside them: fixture pictures (tests/fixtures/art)
// and fixture scenes (tests/game/fixtures/scenes). Made once per test program.
std::string fixtureAssets();
// Runs a fixture scene (from fixtureAssets) without the persistent services.
Outcome playFixture(const std::string& scene, const std::string& script,
                    runner::InstallHook install, unsigned seed = 1);
// A folder of this test's own, created empty (a run uses "run").
std::string scratchDir(const std::string& sub);

}  // namespace gametest
