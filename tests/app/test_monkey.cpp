// The seeded random player: the same seed plays the same game, and it stops with the seed that
// reproduces it on an error line or on an item let go of out of reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "engine/core/world.h"
#include "game/stations/Station.h"
#include "tests/game/harness.h"

namespace {

// Writes an error line the fifth time the pointer is pressed.
class Grumbler final : public eng::Controller {
 public:
  const char* className() const override { return "Grumbler"; }
  void update() override {
    if (world().input.pointerPressed() && ++presses_ == 5) world().log.error("the pot boiled dry");
  }

 private:
  int presses_ = 0;
};

// A faulty station: the held crate floats far off to the side of the finger, and it records
// that place as the one to go back to, so a release leaves it there.
class Flinger final : public game::Station {
 public:
  Flinger() : Station(game::StationConfig{}) {}
  const char* className() const override { return "Flinger"; }
  eng::GameObject* crate = nullptr;

 protected:
  void describeStation(eng::Fields& f) override { f.field("crate", crate); }
  void press() override {
    if (crate && hit(crate, true)) selectedItem = crate;
  }
  void follow() override {
    selectedItem->setPosition(location + eng::Vec3(40, 0, 0));
    previousPosition = selectedItem->position();
  }
};

struct MonkeyRun {
  int status;
  std::string out, err;
};

MonkeyRun monkey(std::string scene, unsigned seed, double seconds) {
  std::string sub = "monkey";
  sub += std::to_string(seed);
  const std::string dir = gametest::scratchDir(sub);
  runner::Options o;
  o.headless = true;
  o.start = std::move(scene);
  o.noServices = true;
  o.monkey = seed;
  o.seconds = seconds;
  o.trace.assign(1, '-');  // standard output
  o.assets = gametest::fixtureAssets();
  o.prefs = (std::filesystem::path(dir) / "prefs.json").string();
  std::ostringstream out, err;
  const int st = runner::run(o, out, err, [](eng::World& w) {
    w.controllers.add("Grumbler", [] { return std::make_unique<Grumbler>(); });
    w.controllers.add("Flinger", [] { return std::make_unique<Flinger>(); });
    w.addScene("grumbling", "monkey_grumble.json");
    w.addScene("flinging", "monkey_fling.json");
  });
  return {st, out.str(), err.str()};
}

TEST(Monkey, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
  const MonkeyRun a = monkey("1. MainMenuScene", 11, 30);
  const MonkeyRun b = monkey("1. MainMenuScene", 11, 30);
  const MonkeyRun c = monkey("1. MainMenuScene", 12, 30);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
}

TEST(Monkey, AnErrorLineStopsTheRunWithTheSeedThatReproducesIt) {
  const MonkeyRun r = monkey("grumbling", 5, 120);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("monkey seed 5: error line: the pot boiled dry"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("--monkey 5"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\"type\":\"error\""), std::string::npos);
}

TEST(Monkey, AnItemLetGoOfOutOfReachIsReportedAsStranded) {
  const MonkeyRun r = monkey("flinging", 3, 120);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("item 'crate' left stranded out of reach in flinging"), std::string::npos)
      << r.err;
}

}  // namespace
