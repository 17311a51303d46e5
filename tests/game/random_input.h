// Replays a station's runner script with random presses, taps, drags and circles filling the
// waits of its automatic steps, for tests that those steps ignore the pointer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/harness.h"
#include "tests/game/scenario_file.h"

namespace gametest {

struct RandomInputPlan {
  std::vector<std::string> names;   // objects the random gestures aim at now and then
  std::vector<std::string> fields;  // dumped after every automatic step, e.g. "@riceBoiling.stop"
  // Whether a wait after the command `previous` is an automatic step besides the first wait of
  // the script and the waits after a drag (which ends in a drop).
  bool (*automaticAfter)(const std::string& previous) = nullptr;
  int quietFrames = 36;  // left without input at the end of each automatic wait
};

struct RandomInputScripts {
  std::string clean;      // the script with the dumps
  std::string perturbed;  // the same, with random gestures in the automatic waits
  int automaticSteps = 0;
};

inline RandomInputScripts withRandomInput(const std::string& script, const RandomInputPlan& plan,
                                          unsigned seed) {
  constexpr int kFps = 60;
  std::mt19937 rng(seed);
  auto uniform = [&rng](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  auto point = [&]() -> std::string {
    if (!plan.names.empty() && uniform(0, 1) < 0.5f) {
      size_t i = std::uniform_int_distribution<size_t>(0, plan.names.size() - 1)(rng);
      return "\"" + plan.names[i] + "\"";
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f %.2f", uniform(-4.4f, 4.4f), uniform(-2.9f, 2.9f));
    return buf;
  };
  auto seconds = [](int frames) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(frames) / kFps);
    return std::string(buf);
  };
  // Gestures filling at most `budget` frames, each let go before the next; returns the frames.
  auto gestures = [&](int budget, std::string& out) {
    int used = 0;
    for (;;) {
      int length = std::uniform_int_distribution<int>(6, 36)(rng);
      int kind = std::uniform_int_distribution<int>(0, 3)(rng);
      int frames = kind == 0 ? 2 : kind == 3 ? length : 1 + length;
      if (used + frames + 3 > budget) return used;
      if (kind == 0)
        out += "tap " + point() + "\n";
      else if (kind == 1)
        out += "drag " + point() + " " + point() + " " + seconds(length) + "\n";
      else if (kind == 2)
        out += "press " + point() + "\nhold " + seconds(length) + "\n";
      else
        out += "circle " + point() + " 0.3 " + seconds(length) + "\n";
      out += "wait " + seconds(3) + "\n";
      used += frames + 3;
    }
  };

  RandomInputScripts r;
  std::string dumps;
  for (const std::string& f : plan.fields) dumps += "dump " + f + "\n";
  std::istringstream in(script);
  std::string line, previous;
  bool first = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const bool wait = line.rfind("wait ", 0) == 0;
    const bool automatic = wait && (first || previous.rfind("drag ", 0) == 0 ||
                                    (plan.automaticAfter && plan.automaticAfter(previous)));
    first = false;
    previous = line;
    if (!automatic) {
      r.clean += line + "\n";
      r.perturbed += line + "\n";
      continue;
    }
    const int total = static_cast<int>(std::lround(std::stod(line.substr(5)) * kFps));
    std::string noise;
    const int used = gestures(total - plan.quietFrames, noise);
    r.clean += line + "\n" + dumps;
    r.perturbed += noise + "wait " + seconds(total - used) + "\n" + dumps;
    ++r.automaticSteps;
  }
  return r;
}

// The values and object states the dumps wrote, without their times.
inline std::vector<nlohmann::json> dumped(const Outcome& r) {
  std::vector<nlohmann::json> out;
  for (const auto& l : r.trace) {
    if (l["type"] != "value" && l["type"] != "state") continue;
    nlohmann::json d = l;
    d.erase("t");
    d.erase("frame");
    out.push_back(d);
  }
  return out;
}

// The first dump where two runs part, or an empty string when they agree.
inline std::string firstDifference(const Outcome& a, const Outcome& b) {
  auto x = dumped(a), y = dumped(b);
  for (size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (x[i] != y[i])
      return "dump " + std::to_string(i) + ": " + x[i].dump() + " vs " + y[i].dump();
  if (x.size() != y.size())
    return std::to_string(x.size()) + " dumps vs " + std::to_string(y.size());
  return "";
}

// Plays a station's scenario (a file under scenarios/) with and without random gestures in its
// automatic waits: both runs must succeed, with at least `minSteps` automatic steps, the same
// dumps after each, and the perturbed one must still load the loading screen and then `next`.
inline void expectRandomInputIgnored(const std::function<Outcome(const std::string&)>& play,
                                     const std::string& scenario, const RandomInputPlan& plan,
                                     unsigned seed, int minSteps, const std::string& next) {
  auto scripts = withRandomInput(scenarioFile(scenario), plan, seed);
  ASSERT_GE(scripts.automaticSteps, minSteps);
  Outcome clean = play(scripts.clean);
  Outcome noisy = play(scripts.perturbed);
  ASSERT_EQ(clean.status, 0) << clean.err;
  ASSERT_EQ(noisy.status, 0) << noisy.err;
  EXPECT_EQ(firstDifference(noisy, clean), "");
  auto requests = noisy.of("load_request");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["name"], next);
}

}  // namespace gametest
