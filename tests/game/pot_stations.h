// What the tests of the stations that cook in a pot share: a run of the station's scene from
// its start, and the spoon's two steps once it can be taken.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/harness.h"

namespace gametest {

// A scoop from the pot and a serving into the bowl, each with the wait its automatic step takes.
inline const std::string kScoop = "drag spoon pot 0.5\nwait 4.3\n";
inline const std::string kServe = "drag spoon \"serving bowl\" 0.5\nwait 4.3\n";

// The station's scene from its start, without the persistent services.
inline Outcome playStation(const std::string& scene, const std::string& script,
                           std::optional<int> choice = std::nullopt) {
  Scenario s;
  s.start = scene;
  s.choice = choice;
  s.noServices = true;
  s.script = script;
  return play(s);
}

// Where a stirring meter of single-precision steps of 0.01 ends: the first total to reach 1,
// on the hundred and first step.
inline float stirringEnd() {
  float steps = 0;
  int count = 0;
  while (steps < 1) {
    steps += 0.01f;
    ++count;
  }
  EXPECT_EQ(count, 101);
  return steps;
}

}  // namespace gametest
