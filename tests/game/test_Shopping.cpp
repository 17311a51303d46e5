// The market: what can be picked, where a bought item lands, the scroll lock and its hints, the
// completion, and a shelf that never loses an item whatever the player presses.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "tests/game/harness.h"

namespace {

using gametest::json;
using gametest::Outcome;
using gametest::Scenario;

// Runs the market with a chosen dish and a scripted pointer, then checks the dumped objects,
// sounds and scroll state. market() builds the scenario and returns its Outcome, while sceneFile()
// and controllerFields() read the shop's lists straight from the scene data, so that some tests
// can take their item names from there. A shelf item and its "copy" are a pair: the copy is what
// gets dragged and what rests in the basket, and the shelf item is hidden meanwhile. Most scripts
// first wait until the market has opened, at about one second, because earlier presses are
// refused.
const char* const kScene = "3. ShoppingScene";
constexpr double kMinX = 2.55, kMaxX = 3.95, kMinY = -1.05, kMaxY = -0.8;  // the placement box

// The choice is the dish, 0 to 3, and is passed on unchecked so that unknown dishes can be tried
// too. The fixed default seed makes a run repeatable, and only tests about the random placement or
// random presses pass another.
Outcome market(int choice, const std::string& script, unsigned seed = 1) {
  Scenario s;
  s.start = kScene;
  s.noServices = true;
  s.choice = choice;
  s.seed = seed;
  s.script = script;
  return gametest::play(s);
}

// The states of an object in dump order.
std::vector<json> states(const Outcome& r, const std::string& object) {
  return r.of("state", {{"object", object}});
}

// The margin of 1e-5 is for float rounding: an edge such as 3.95 has no exact float and can come
// out slightly beyond the limit once it is read as a double.
bool inBox(const json& position) {
  const double x = position[0], y = position[1];
  return x >= kMinX - 1e-5 && x <= kMaxX + 1e-5 && y >= kMinY - 1e-5 && y <= kMaxY + 1e-5;
}

// Reads the scene from the built assets. A missing file leaves the stream empty, and json::parse
// then throws.
json sceneFile(const std::string& file) {
  std::ifstream in(gametest::buildAssets() + "/scenes/" + file);
  return json::parse(in);
}

// Returns the fields of the first controller of that class, or a null json when there is none.
// Only the scene's top-level objects are searched, not their children, and objects without
// controllers are passed over.
json controllerFields(const json& scene, const std::string& cls) {
  for (const json& o : scene["objects"])
    for (const json& c : o.value("controllers", json::array()))
      if (c["class"] == cls) return c["fields"];
  return json();
}

// ---- Scene data --------------------------------------------------------------------------------

TEST(ShoppingScene, ListsHaveTheSizesEachDishNeedsAndStayParallel) {
  const json f = controllerFields(sceneFile("shopping.json"), "Shopping");
  ASSERT_TRUE(f.is_object());
  EXPECT_EQ(f["selection1"].size(), 4u);
  EXPECT_EQ(f["selection2"].size(), 5u);
  EXPECT_GE(f["selection3"].size(), 5u);
  EXPECT_EQ(f["selection4"].size(), 6u);
  // Being a set, the shelf counts distinct names, so a name listed twice cannot help to reach the
  // 16.
  const std::set<std::string> shelf(f["arrayOfItems"].begin(), f["arrayOfItems"].end());
  EXPECT_GE(shelf.size(), 16u);
  EXPECT_EQ(f["itemBag"].size(), f["arrayOfItems"].size());
  std::set<std::string> lines;
  for (const json& p : f["panel"]) {
    // Keeps what follows the last slash, so "listContent/d0 rice" becomes "d0 rice". A path
    // without a slash stays whole, because rfind then gives npos and npos + 1 wraps to 0.
    std::string path = p;
    lines.insert(path.substr(path.rfind('/') + 1));
  }
  // The fields number the dishes from 1 while the choice counts from 0, hence d - 1 in the
  // message.
  for (int d = 1; d <= 4; ++d) {
    const json& sel = f["selection" + std::to_string(d)];
    const json& list = f["list" + std::to_string(d)];
    // The two lists are read with one index below, so a difference in length has to end the test
    // before the loop.
    ASSERT_EQ(sel.size(), list.size()) << "dish " << d - 1;
    for (size_t k = 0; k < sel.size(); ++k) {
      std::string entry = sel[k];
      // A line to cross off must exist on the panel, and the item it stands for must be on the
      // shelf, or that dish could not be completed.
      EXPECT_TRUE(lines.count(entry.substr(entry.rfind('/') + 1))) << entry;
      EXPECT_TRUE(shelf.count(list[k])) << list[k];
    }
  }
  // what each dish really cooks with later
  const std::vector<std::vector<std::string>> dishes = {
      {"rice", "lentils", "red chilli powder", "salt"},
      {"rice", "urad beans", "oil", "salt", "onions"},
      {},
      {"mutton", "paneer", "oil", "red chilli powder", "turmeric", "salt"}};
  // The third dish is left out, and its row in the table is empty: only its length and the match
  // of its lists are checked.
  for (int d : {0, 1, 3}) {
    // Compared as sets, so the order in the scene is free. Together with the exact lengths checked
    // above this also rules out duplicates: four entries that form a set of four names cannot
    // repeat one.
    std::set<std::string> got(f["list" + std::to_string(d + 1)].begin(),
                              f["list" + std::to_string(d + 1)].end());
    EXPECT_EQ(got, std::set<std::string>(dishes[d].begin(), dishes[d].end())) << "dish " << d;
  }
  // the completion draws a cheer from the scene's sound service
  Outcome r = market(0, "dump @SoundManager.arrayOfCheerUps\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.value("@SoundManager.arrayOfCheerUps").empty());
}

// ---- Picking -----------------------------------------------------------------------------------

TEST(Shopping, OnlyTheDishsIngredientsCanBePicked) {
  // mutton is not on the daal's list: a drag onto the basket leaves it on the shelf
  Outcome r = market(0,
                     "wait 1.2\ndrag mutton basket 0.6\nwait 0.1\ndump mutton\n"
                     "dump \"mutton copy\"\ndump @Shopping.stop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.state("mutton")["active"]);
  EXPECT_FALSE(r.state("mutton copy")["active"]);
  // An item picked and then put back would leave the same active flags as one that was refused.
  // The missing click tells the two apart.
  EXPECT_TRUE(r.of("sound", {{"clip", "buttonClick"}}).empty());
  EXPECT_EQ(r.value("@Shopping.stop"), false);
}

TEST(Shopping, NothingIsPickedBeforeTheMarketOpens) {
  // The drag begins at 0.5 s and ends at 0.8 s, before the opening, and it leads to the basket, so
  // only the closed market can be what prevents the purchase.
  Outcome r =
      market(0, "wait 0.5\ndrag rice basket 0.3\nwait 0.1\ndump rice\ndump \"rice copy\"\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.state("rice")["active"]);
  EXPECT_FALSE(r.state("rice copy")["active"]);
  EXPECT_TRUE(r.of("sound", {{"clip", "drop"}}).empty());
}

TEST(Shopping, AReleaseAwayFromTheBasketPutsTheItemBackOnTheShelf) {
  // A dump directly after a drag still sees the item held, and the release shows after the next
  // wait. This is why the copy and the indicator are dumped on both sides of the 0.1 s.
  Outcome r =
      market(0,
             "wait 1.2\ndump rice\ndrag rice 0 0 0.4\ndump \"rice copy\"\ndump Indicator\n"
             "wait 0.1\ndump rice\ndump \"rice copy\"\ndump Indicator\ndump @Shopping.stop\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto shelf = states(r, "rice");
  auto copy = states(r, "rice copy");
  ASSERT_EQ(shelf.size(), 2u);
  ASSERT_EQ(copy.size(), 2u);
  // while held: the copy follows the finger on the drag layer, the shelf spot is empty
  EXPECT_TRUE(copy[0]["active"]);
  EXPECT_EQ(copy[0]["layer"], "Drag_Layer");
  EXPECT_NEAR(copy[0]["position"][0].get<double>(), 0, 1e-4);
  EXPECT_TRUE(states(r, "Indicator")[0]["active"]);
  // released: the shelf item is back and the copy hides where it was picked
  EXPECT_TRUE(shelf[1]["active"]);
  EXPECT_FALSE(copy[1]["active"]);
  // The place comes from the first dump of the shelf item, before it was picked, and has to match
  // exactly.
  EXPECT_EQ(copy[1]["position"], shelf[0]["position"]);
  EXPECT_EQ(copy[1]["layer"], "Default_Layer");
  EXPECT_FALSE(states(r, "Indicator")[1]["active"]);
  EXPECT_EQ(r.value("@Shopping.stop"), false);
  EXPECT_EQ(r.of("sound", {{"op", "stop"}}).size(), 1u);
}

TEST(Shopping, ABoughtItemLandsInsideThePlacementBoxAtASpotTheSeedChooses) {
  std::set<std::pair<double, double>> spots;
  // The same purchase is repeated and only the seed changes, so a difference between the spots can
  // come only from the random placement.
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    Outcome r = market(0,
                       "wait 1.2\ndrag rice basket 0.6\nwait 0.1\ndump \"rice copy\"\n"
                       "dump rice\ndump \"listContent/d0 rice\"\n",
                       seed);
    ASSERT_EQ(r.status, 0) << r.err;
    json copy = r.state("rice copy");
    EXPECT_TRUE(copy["active"]);
    EXPECT_TRUE(inBox(copy["position"])) << copy["position"];
    EXPECT_EQ(copy["layer"], "Default_Layer");
    EXPECT_FALSE(r.state("rice")["active"]);
    // The item's line on the shopping list goes away together with the shelf item.
    EXPECT_FALSE(r.state("d0 rice")["active"]);
    EXPECT_EQ(r.of("particle", {{"object", "buy sparkles"}, {"op", "play"}}).size(), 1u);
    EXPECT_EQ(r.of("sound", {{"clip", "drop"}}).size(), 1u);
    spots.insert({copy["position"][0].get<double>(), copy["position"][1].get<double>()});
  }
  // Four seeds must give four different spots. Each run is fixed by its seed, so this cannot pass
  // one time and fail the next.
  EXPECT_EQ(spots.size(), 4u);
}

// ---- Scroll lock and hints ---------------------------------------------------------------------

struct LockCase {
  // The list locks at four open entries, so purchasesUntilLocked is the dish's entry count minus
  // 4: 0 for four entries, 1 for five and 2 for six.
  int choice;
  int purchasesUntilLocked;
  std::vector<std::string> buys;  // in order
};

class ScrollLock : public testing::TestWithParam<LockCase> {};

TEST_P(ScrollLock, LocksWhenFourEntriesAreLeft) {
  const LockCase& c = GetParam();
  // The view is dumped once before any purchase and once after each, so the state at index k is
  // the one after k purchases.
  std::string script = "wait 1.2\ndump scrollView\n";
  for (const std::string& b : c.buys)
    script += "drag \"" + b + "\" basket 0.6\nwait 0.1\ndump scrollView\n";
  Outcome r = market(c.choice, script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto views = states(r, "scrollView");
  ASSERT_EQ(views.size(), c.buys.size() + 1);
  // For dish 3 the limit is 2: the views after 0 and 1 purchases can scroll, those after 2 and 3
  // cannot.
  for (size_t k = 0; k < views.size(); ++k)
    EXPECT_EQ(views[k]["horizontal"], static_cast<int>(k) < c.purchasesUntilLocked)
        << "after " << k << " purchases";
}

// Every case buys at least one item more than the lock needs, which shows that the list stays
// locked afterwards.
INSTANTIATE_TEST_SUITE_P(Dishes, ScrollLock,
                         testing::Values(LockCase{0, 0, {"rice", "lentils"}},
                                         LockCase{1, 1, {"rice", "oil", "salt"}},
                                         LockCase{3, 2, {"mutton", "paneer", "oil"}},
                                         LockCase{2, 1, {"potatoes", "flour"}}));

TEST(Shopping, TheLockStopsTheHintsAndSendsTheBarHome) {
  // dish 1 scrolled to the middle; its first purchase locks the list back at the start, and the
  // bar's change back to 0 wakes the forward hint
  Outcome r = market(1,
                     "wait 1.2\ndrag 0 2.36 -0.35 2.36 0.4\nwait 0.1\ndump scrollBar\n"
                     "drag rice basket 0.6\nwait 0.1\ndump scrollBar\ndump scrollView\n"
                     "dump back\ndump front\n");
  ASSERT_EQ(r.status, 0) << r.err;
  auto bar = states(r, "scrollBar");
  ASSERT_EQ(bar.size(), 2u);
  // Makes sure the drag really scrolled the list, since otherwise the 0 after the purchase would
  // prove nothing.
  EXPECT_GT(bar[0]["scroll"].get<double>(), 0);
  EXPECT_EQ(bar[1]["scroll"], 0);
  EXPECT_EQ(r.state("scrollView")["horizontal"], false);
  // The hint animation and the active flag are separate: the forward arrow has its animation set
  // and is hidden all the same, so both are checked.
  EXPECT_TRUE(r.state("back")["animation"].is_null());
  EXPECT_FALSE(r.state("front")["animation"].is_null());
  // the list can no longer scroll, so neither arrow shows
  EXPECT_EQ(r.state("back")["active"], false);
  EXPECT_EQ(r.state("front")["active"], false);
}

TEST(Shopping, AListThatCannotScrollShowsNoArrows) {
  // dish 0's four lines lock at the start; dish 3's six scroll and show the forward arrow
  Outcome locked = market(0, "wait 0.1\ndump front\nwait 1.1\ndump back\ndump front\n");
  ASSERT_EQ(locked.status, 0) << locked.err;
  auto fronts = states(locked, "front");
  // The forward arrow is looked at twice, at 0.1 s before the opening and at 1.2 s after it,
  // because it has to stay hidden through the opening.
  ASSERT_EQ(fronts.size(), 2u);
  EXPECT_EQ(fronts[0]["active"], false) << "before the list opens";
  EXPECT_EQ(fronts[1]["active"], false);
  EXPECT_EQ(locked.state("back")["active"], false);
  Outcome free = market(3, "wait 1.2\ndump front\n");
  ASSERT_EQ(free.status, 0) << free.err;
  EXPECT_EQ(free.state("front")["active"], true);
}

TEST(Shopping, TheScrollHintsFollowTheBar) {
  // dish 3's six lines scroll: from the start left to the end, back to the middle, back home
  const std::string look = "wait 0.1\ndump scrollBar\ndump back\ndump front\n";
  // The drags move the list by 3 units to the left, 1.3 to the right and 3 to the right. The long
  // ones reach an end, where the bar must read exactly 1 or 0, and the short one stops between
  // them.
  Outcome r =
      market(3, "wait 1.1\n" + look + "drag 1 2.36 -2 2.36 0.4\n" + look +
                    "drag -1 2.36 0.3 2.36 0.4\n" + look + "drag -1 2.36 2 2.36 0.4\n" + look);
  ASSERT_EQ(r.status, 0) << r.err;
  auto bar = states(r, "scrollBar");
  auto back = states(r, "back");
  auto front = states(r, "front");
  ASSERT_EQ(bar.size(), 4u);
  struct Want {
    double scroll;  // < 0: strictly between the ends
    bool back, front;
  };
  // At either end only the arrow that leads away from it is animated, and in between both are.
  const Want want[] = {{0, false, true}, {1, true, false}, {-1, true, true}, {0, false, true}};
  for (size_t k = 0; k < 4; ++k) {
    const double v = bar[k]["scroll"];
    if (want[k].scroll < 0) {
      EXPECT_GT(v, 0);
      EXPECT_LT(v, 1);
    } else {
      EXPECT_EQ(v, want[k].scroll);
    }
    // An arrow counts as hinting when it has any animation at all, so its name is not compared.
    EXPECT_EQ(!back[k]["animation"].is_null(), want[k].back) << "at " << v;
    EXPECT_EQ(!front[k]["animation"].is_null(), want[k].front) << "at " << v;
  }
}

// ---- Completion --------------------------------------------------------------------------------

TEST(Shopping, TheLastPurchaseHidesTheListAndShowsTheNextButtonASecondLater) {
  // Three of the four items are bought with a look at the list after each, so list[2] below is the
  // state with only the salt missing.
  std::string script = "wait 1.2\n";
  for (const char* b : {"rice", "lentils", "red chilli powder"})
    script += std::string("drag \"") + b + "\" basket 0.6\nwait 0.1\ndump ShoppingList\n";
  script += "drag salt basket 0.6\n";
  // Fifteen looks 0.1 s apart cover 1.5 s, enough to catch a button that is due one second after
  // the completion.
  for (int k = 0; k < 15; ++k) script += "wait 0.1\ndump nextButton\ndump ShoppingList\n";
  Outcome r = market(0, script);
  ASSERT_EQ(r.status, 0) << r.err;
  auto done = r.of("sound", {{"clip", "complete"}});
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(r.of("particle", {{"object", "market confetti"}, {"op", "play"}}).size(), 1u);
  // The frame of the completion sound is the zero point from which the button's delay is measured.
  const long long at = done[0]["frame"];
  auto list = states(r, "ShoppingList");
  EXPECT_TRUE(list[2]["active"]);  // still there with one to buy
  EXPECT_FALSE(list.back()["active"]);
  long long shown = -1;
  // Keeps the first frame in which the button is active. The -1 means not seen yet, and the
  // assertion below catches a button that never came.
  for (const json& s : states(r, "nextButton"))
    if (s["active"] && shown < 0) shown = s["frame"];
  ASSERT_GT(shown, 0);
  // dumps come every 6 frames: the button is first seen within 6 frames after 1 s
  EXPECT_GE(shown - at, 60);
  EXPECT_LE(shown - at, 66);
}

// Each dish's market script (the autoplay's) buys its whole list and goes on to the cutting.
class MarketRun : public testing::TestWithParam<int> {};

TEST_P(MarketRun, EndsOnTheCuttingScene) {
  const int dish = GetParam();
  // The script is read from the source tree, and its name follows the dish: market_dish0.txt for
  // dish 0.
  std::ifstream in(std::string(TADKA_SOURCE_DIR) + "/scenarios/market_dish" + std::to_string(dish) +
                   ".txt");
  std::stringstream ss;
  ss << in.rdbuf();
  // A file that is missing leaves the text empty, and this stops the test before it plays a market
  // in which nothing is bought.
  ASSERT_FALSE(ss.str().empty());
  // The four added seconds leave time for the loading scene and the change to the cutting.
  Outcome r = market(dish, ss.str() + "wait 4\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // State lines come from dumps, and none is added here, so the market script itself has to dump
  // the button.
  EXPECT_TRUE(r.state("nextButton")["active"]);
  const std::vector<std::string> scenes = r.scenes();
  const std::vector<std::string> want = {kScene, "LoadingScene", "4. VegetableCuttingScene"};
  // The whole path is compared, so an extra scene or a repeated one fails as well.
  EXPECT_EQ(scenes, want);
}

INSTANTIATE_TEST_SUITE_P(Dishes, MarketRun, testing::Values(0, 1));

// ---- Bad input ---------------------------------------------------------------------------------

class UnknownDish : public testing::TestWithParam<int> {};

TEST_P(UnknownDish, NothingCanBePickedAndNothingBreaks) {
  const json f = controllerFields(sceneFile("shopping.json"), "Shopping");
  std::string script = "wait 1.2\n";
  // Every item on the shelf is dragged to the basket, and only after the last drag are they all
  // dumped, so a late effect on an earlier item is seen too.
  for (const json& item : f["arrayOfItems"])
    script += "drag \"" + item.get<std::string>() + "\" basket 0.6\nwait 0.1\n";
  for (const json& item : f["arrayOfItems"]) script += "dump \"" + item.get<std::string>() + "\"\n";
  script += "dump ShoppingList\ndump @Shopping.stop\n";
  Outcome r = market(GetParam(), script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.logs("error").empty());
  for (const json& item : f["arrayOfItems"]) EXPECT_TRUE(r.state(item)["active"]) << item;
  EXPECT_TRUE(r.of("sound", {{"clip", "buttonClick"}}).empty());
  // The list stays up: a dish without any entries must not be taken for one whose shopping is
  // finished.
  EXPECT_TRUE(r.state("ShoppingList")["active"]);
  EXPECT_EQ(r.value("@Shopping.stop"), false);
}

// Valid dishes are 0 to 3, so the values are the one just below, the one just above and one
// further out.
INSTANTIATE_TEST_SUITE_P(OutOfRange, UnknownDish, testing::Values(-1, 4, 7));

// ---- Any presses -------------------------------------------------------------------------------

// Presses anywhere, at any time and in any order: after every release each shelf item is either
// on its shelf with its copy hidden beside it, or bought, its copy resting in the basket.
class ShelfPresses : public testing::TestWithParam<unsigned> {};

TEST_P(ShelfPresses, NoItemIsEverStrandedOffItsPlace) {
  const json f = controllerFields(sceneFile("shopping.json"), "Shopping");
  std::vector<std::string> shelf;
  for (const json& n : f["arrayOfItems"]) shelf.push_back(n);
  // The whole script is made from this generator before the game starts, so the seed in a failing
  // test's name brings back the same gestures.
  std::mt19937 rng(GetParam());
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Gives one of 1000 evenly spaced values, and dividing by 999 includes both ends: coord(0.1,
  // 0.7) is 0.1 for a draw of 0 and 0.7 for a draw of 999.
  auto coord = [&](double lo, double hi) {
    return std::to_string(lo + (hi - lo) * (rng() % 1000) / 999.0);
  };
  auto point = [&] { return coord(-4.4, 4.4) + " " + coord(-2.9, 2.9); };
  // The same block of dumps follows every gesture, so each item, each copy and the lock get
  // exactly one state per gesture, and index k means the same gesture for all of them.
  std::string dumps = "dump @Shopping.stop\n";
  for (const std::string& n : shelf) dumps += "dump \"" + n + "\"\ndump \"" + n + " copy\"\n";
  // The start is anywhere from 0 to 1.5 s, so with some seeds the first gestures fall before the
  // market opens.
  std::string script = "wait " + coord(0, 1.5) + "\n";
  const int gestures = 45;
  for (int g = 0; g < gestures; ++g) {
    const std::string item =
        "\"" + shelf[static_cast<size_t>(pick(static_cast<int>(shelf.size())))] + "\"";
    const std::string secs = coord(0.1, 0.7);
    switch (pick(6)) {
      case 0:
        script += "drag " + item + " basket " + secs + "\n";
        break;
      case 1:
        script += "drag " + item + " " + point() + " " + secs + "\n";
        break;
      // Carries the item over the basket and then away again before it is let go, a path on which
      // it could be left neither bought nor put back.
      case 2:
        script += "drag " + item + " basket " + secs + "\nmove " + point() + "\nhold 0.2\n";
        break;
      case 3:
        script += "tap " + point() + "\n";
        break;
      case 4:
        // Starts and ends anywhere, so it can scroll the list, take an item by chance or hit
        // nothing.
        script += "drag " + point() + " " + point() + " " + secs + "\n";
        break;
      default:
        script += "tap " + item + "\n";
        break;
    }
    // The shortest wait, 0.02 s, is just over one frame of 1/60 s, so the release has been handled
    // before the dumps look.
    script += "wait " + coord(0.02, 0.4) + "\n" + dumps;
  }
  // The seed also picks the dish: seeds 1 to 8 give 1, 2, 3, 0, 1, 2, 3, 0, so each dish is played
  // twice.
  Outcome r = market(static_cast<int>(GetParam() % 4), script, GetParam());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.logs("error").empty());
  // nothing stays held: once the market has opened, every release unlocks it
  auto stops = r.of("value", {{"field", "@Shopping.stop"}});
  // One value per gesture is required, or a script that broke off early would pass with fewer
  // checks.
  ASSERT_EQ(stops.size(), static_cast<size_t>(gestures));
  for (const json& v : stops)
    if (v["frame"] > 60) {
      EXPECT_EQ(v["value"], false) << "frame " << v["frame"];
    }
  int bought = 0;
  for (const std::string& n : shelf) {
    auto item = states(r, n);
    auto copy = states(r, n + " copy");
    ASSERT_EQ(item.size(), static_cast<size_t>(gestures));
    ASSERT_EQ(copy.size(), item.size());
    for (size_t k = 0; k < item.size(); ++k) {
      // No copy may stay on the drag layer once the finger is up, whether its item was bought or
      // returned.
      EXPECT_EQ(copy[k]["layer"], "Default_Layer") << n << " after gesture " << k;
      if (item[k]["active"]) {
        EXPECT_FALSE(copy[k]["active"]) << n << " after gesture " << k;
        // The hidden copy has to lie exactly on its shelf item, which also shows that a return
        // puts it back in place.
        EXPECT_EQ(copy[k]["position"], item[k]["position"]) << n << " after gesture " << k;
      } else {
        EXPECT_TRUE(copy[k]["active"]) << n << " after gesture " << k;
        EXPECT_TRUE(inBox(copy[k]["position"])) << n << " after gesture " << k;
      }
    }
    // An item counts as bought when its last state is off the shelf.
    bought += !item.back()["active"];
  }
  // One drop sound per bought item: a sound without a purchase, a silent purchase or an item
  // bought twice would upset the balance.
  EXPECT_EQ(static_cast<int>(r.of("sound", {{"clip", "drop"}}).size()), bought);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShelfPresses, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
