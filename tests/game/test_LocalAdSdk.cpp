// The game's own ad SDK on a bare world: events come in a later frame through the queue, never
// inside the call; loads follow the fill rate; views sit at their nine positions and a press on
// one is the ad's to its release; a full-screen ad takes the pointer, refuses a second one and
// closes by itself or by its control.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/world.h"
#include "game/game.h"
#include "game/sdk/LocalAdSdk.h"

namespace {

using game::AdEvent;
using game::AdFormat;
using game::AdViewPosition;
using game::LocalAdSdk;
using nlohmann::json;

class AdSdkTest : public testing::Test {
 protected:
  AdSdkTest() : sdk(LocalAdSdk::in(world)) { world.trace.open(&text); }
  void frames(int n, const eng::InputState& in = {}) {
    for (int i = 0; i < n; ++i) world.step(in, 1.0f / 60);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  void initialise() {
    sdk.initialize();
    seconds(0.6);
    ASSERT_TRUE(sdk.isInitialized());
  }
  // Records each event of a format as "event unit".
  std::vector<std::string>& record(AdFormat f) {
    for (int e = 0; e <= static_cast<int>(AdEvent::Reward); ++e)
      sdk.subscribe(f, static_cast<AdEvent>(e), [this, e](const std::string& unit) {
        heard.push_back(std::string(game::adEventName(static_cast<AdEvent>(e))) + " " + unit);
      });
    return heard;
  }
  std::vector<json> lines(const std::string& type) {
    world.trace.flush();
    std::vector<json> out;
    std::istringstream in(text.str());
    for (std::string l; std::getline(in, l);)
      if (!l.empty() && json::parse(l)["type"] == type) out.push_back(json::parse(l));
    return out;
  }
  std::ostringstream text;
  eng::World world;
  LocalAdSdk& sdk;
  std::vector<std::string> heard;
};

TEST_F(AdSdkTest, InitialisesHalfASecondLaterOnlyOnceOnline) {
  int calls = 0;
  sdk.subscribeInitialized([&] { ++calls; });
  world.platform.setInternetReachable(false);
  sdk.initialize();
  EXPECT_EQ(calls, 0) << "never inside the call";
  seconds(3);
  EXPECT_FALSE(sdk.isInitialized());
  world.platform.setInternetReachable(true);
  sdk.initialize();  // a second request while one is under way starts nothing new
  seconds(0.6);
  EXPECT_TRUE(sdk.isInitialized());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lines("ad").size(), 2u);
  // the event belongs to no format; its trace line files it under the first, as every
  // ad_event line must carry one
  const std::vector<json> events = lines("ad_event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event"], "initialized");
  EXPECT_EQ(events[0]["format"], "banner");
}

// Every format: loaded in a later frame, after the load time, with the fill rate deciding.
struct LoadCase {
  AdFormat format;
  double fill;
  const char* expected;
};
class LoadsByFormat : public AdSdkTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadsByFormat, DeliverTheOutcomeAfterTheLoadTimeAndNeverInsideTheCall) {
  const LoadCase c = GetParam();
  initialise();
  game::serviceSettings(world).adFill = c.fill;
  game::serviceSettings(world).adLoadSeconds = 1.0;
  record(c.format);
  if (game::isAdView(c.format))
    sdk.createView(c.format, "u1", AdViewPosition::TopCenter);
  else
    sdk.load(c.format, "u1");
  EXPECT_TRUE(heard.empty());
  seconds(0.9);
  EXPECT_TRUE(heard.empty());
  seconds(0.2);
  EXPECT_EQ(heard, std::vector<std::string>{std::string(c.expected) + " u1"});
  if (!game::isAdView(c.format)) {
    EXPECT_EQ(sdk.isReady(c.format, "u1"), c.fill > 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadsByFormat,
                         testing::Values(LoadCase{AdFormat::Banner, 1, "loaded"},
                                         LoadCase{AdFormat::Mrec, 1, "loaded"},
                                         LoadCase{AdFormat::Interstitial, 1, "loaded"},
                                         LoadCase{AdFormat::Rewarded, 1, "loaded"},
                                         LoadCase{AdFormat::AppOpen, 1, "loaded"},
                                         LoadCase{AdFormat::Banner, 0, "load_failed"},
                                         LoadCase{AdFormat::Interstitial, 0, "load_failed"},
                                         LoadCase{AdFormat::Rewarded, 0, "load_failed"}));

TEST_F(AdSdkTest, CallsBeforeInitialisationDoNothingButAreTraced) {
  record(AdFormat::Banner);
  record(AdFormat::Interstitial);
  sdk.createView(AdFormat::Banner, "b", AdViewPosition::TopLeft);
  sdk.showView(AdFormat::Banner, "b");
  sdk.load(AdFormat::Interstitial, "i");
  seconds(2);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(sdk.visibleViews().empty());
  EXPECT_FALSE(sdk.isReady(AdFormat::Interstitial, "i"));
  EXPECT_EQ(lines("ad").size(), 4u);  // create, show, load, is_ready
}

TEST_F(AdSdkTest, AViewShowsOnceLoadedStaysHiddenWhenHiddenAndRefreshesItself) {
  initialise();
  record(AdFormat::Mrec);
  sdk.createView(AdFormat::Mrec, "m", AdViewPosition::CenterRight);
  sdk.showView(AdFormat::Mrec, "m");
  EXPECT_TRUE(sdk.visibleViews().empty()) << "nothing to show before it has loaded";
  seconds(0.6);
  ASSERT_EQ(sdk.visibleViews().size(), 1u);
  sdk.hideView(AdFormat::Mrec, "m");
  EXPECT_TRUE(sdk.visibleViews().empty());
  seconds(LocalAdSdk::kRefreshSeconds + 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded m", "loaded m"}));
  sdk.stopAutoRefresh(AdFormat::Mrec, "m");
  seconds(LocalAdSdk::kRefreshSeconds + 1);
  EXPECT_EQ(heard.size(), 2u);
  sdk.destroyView(AdFormat::Mrec, "m");
  sdk.showView(AdFormat::Mrec, "m");
  EXPECT_TRUE(sdk.visibleViews().empty());
}

// The nine positions keep each view inside the camera's 9 x 6 view, against its edge.
struct PositionCase {
  AdViewPosition where;
  float cx, cy;  // banner centre
};
class ViewPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(ViewPositions, PutTheViewAgainstItsEdges) {
  const PositionCase c = GetParam();
  eng::Camera cam;
  const eng::Bounds b = LocalAdSdk::viewBox(AdFormat::Banner, c.where, cam);
  EXPECT_FLOAT_EQ(b.center().x, c.cx);
  EXPECT_FLOAT_EQ(b.center().y, c.cy);
  for (AdFormat f : {AdFormat::Banner, AdFormat::Mrec}) {
    const eng::Bounds v = LocalAdSdk::viewBox(f, c.where, cam);
    EXPECT_GE(v.min.x, -4.5f);
    EXPECT_LE(v.max.x, 4.5f);
    EXPECT_GE(v.min.y, -3.0f);
    EXPECT_LE(v.max.y, 3.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Nine, ViewPositions,
                         testing::Values(PositionCase{AdViewPosition::TopLeft, -3.3f, 2.8125f},
                                         PositionCase{AdViewPosition::TopCenter, 0, 2.8125f},
                                         PositionCase{AdViewPosition::TopRight, 3.3f, 2.8125f},
                                         PositionCase{AdViewPosition::Centered, 0, 0},
                                         PositionCase{AdViewPosition::CenterLeft, -3.3f, 0},
                                         PositionCase{AdViewPosition::CenterRight, 3.3f, 0},
                                         PositionCase{AdViewPosition::BottomLeft, -3.3f, -2.8125f},
                                         PositionCase{AdViewPosition::BottomCenter, 0, -2.8125f},
                                         PositionCase{AdViewPosition::BottomRight, 3.3f,
                                                      -2.8125f}));

TEST_F(AdSdkTest, AFullScreenAdTakesThePointerRefusesASecondAndClosesByItself) {
  initialise();
  record(AdFormat::Rewarded);
  record(AdFormat::Interstitial);
  sdk.load(AdFormat::Rewarded, "r");
  sdk.load(AdFormat::Interstitial, "i");
  seconds(0.6);
  heard.clear();
  sdk.show(AdFormat::Rewarded, "r");
  sdk.show(AdFormat::Interstitial, "i");
  EXPECT_TRUE(heard.empty());
  eng::InputState press;
  press.pointer.pressed = press.pointer.held = true;
  frames(1, press);
  EXPECT_FALSE(world.input.pointerHeld()) << "the game below sees no press";
  EXPECT_TRUE(world.input.rawState().pointer.held);
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed r", "revenue_paid r", "display_failed i"}));
  heard.clear();
  seconds(2.1);
  EXPECT_EQ(heard, (std::vector<std::string>{"reward r", "hidden r"}));
  EXPECT_FALSE(world.input.pointerBlocked);
  EXPECT_FALSE(sdk.isReady(AdFormat::Rewarded, "r")) << "a shown ad is used up";
  sdk.show(AdFormat::Rewarded, "r");
  frames(1);
  EXPECT_EQ(heard.back(), "display_failed r");
}

TEST_F(AdSdkTest, InAWindowThePlayerClosesWithTheControlOnlyAfterTheCountdown) {
  game::serviceSettings(world).adPlayerCloses = true;
  initialise();
  record(AdFormat::Rewarded);
  sdk.load(AdFormat::Rewarded, "r");
  seconds(0.6);
  sdk.show(AdFormat::Rewarded, "r");
  heard.clear();
  const eng::Vec3 close = LocalAdSdk::closeBox(world.camera).center();
  eng::InputState tap;
  tap.pointer.pressed = tap.pointer.held = tap.pointer.hasWorldPoint = true;
  tap.pointer.worldX = close.x;
  tap.pointer.worldY = close.y;
  frames(2);
  frames(1, tap);  // too early: the control isn't there yet
  EXPECT_TRUE(sdk.fullScreen().has_value());
  EXPECT_FALSE(sdk.fullScreen()->closable);
  seconds(3);
  ASSERT_TRUE(sdk.fullScreen().has_value()) << "nobody closed it";
  EXPECT_TRUE(sdk.fullScreen()->closable);
  frames(1, tap);
  frames(1);
  EXPECT_FALSE(sdk.fullScreen().has_value());
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed r", "revenue_paid r", "clicked r",
                                             "reward r", "hidden r"}));
}

// The tap on the close control is the ad's, to its end: the game sees neither its press, nor
// its hold, nor its release, so nothing under the control is pressed; the next tap is the game's.
TEST_F(AdSdkTest, TheTapThatClosesTheAdNeverReachesTheGame) {
  game::serviceSettings(world).adPlayerCloses = true;
  initialise();
  sdk.load(AdFormat::Interstitial, "i");
  seconds(0.6);
  sdk.show(AdFormat::Interstitial, "i");
  seconds(3);
  ASSERT_TRUE(sdk.fullScreen().has_value() && sdk.fullScreen()->closable);
  const eng::Vec3 close = LocalAdSdk::closeBox(world.camera).center();
  eng::InputState down, held, up;
  for (eng::InputState* s : {&down, &held, &up}) {
    s->pointer.hasWorldPoint = true;
    s->pointer.worldX = close.x;
    s->pointer.worldY = close.y;
  }
  down.pointer.pressed = down.pointer.held = true;
  held.pointer.held = true;
  up.pointer.released = true;
  frames(1, down);
  EXPECT_FALSE(sdk.fullScreen().has_value()) << "the control closes the ad as it is pressed";
  EXPECT_FALSE(world.input.pointerPressed());
  EXPECT_FALSE(world.input.pointerHeld());
  frames(3, held);
  EXPECT_FALSE(world.input.pointerHeld());
  frames(1, up);
  EXPECT_FALSE(world.input.pointerReleased());
  frames(1);
  frames(1, down);
  EXPECT_TRUE(world.input.pointerPressed()) << "a new tap is the game's again";
}

// A banner and a rectangle on the screen, with a button of the game under each and one in the
// clear: a press on a view is the ad's for its whole gesture, so nothing beneath is pressed.
class AdViewTaps : public AdSdkTest {
 protected:
  void SetUp() override {
    initialise();
    sdk.createView(AdFormat::Banner, "b", AdViewPosition::BottomCenter);
    sdk.createView(AdFormat::Mrec, "m", AdViewPosition::BottomLeft);
    sdk.showView(AdFormat::Banner, "b");
    sdk.showView(AdFormat::Mrec, "m");
    seconds(0.6);
    ASSERT_EQ(sdk.visibleViews().size(), 2u);
    banner = LocalAdSdk::viewBox(AdFormat::Banner, AdViewPosition::BottomCenter, world.camera);
    mrec = LocalAdSdk::viewBox(AdFormat::Mrec, AdViewPosition::BottomLeft, world.camera);
    button("under banner", banner.center());
    button("under mrec", mrec.center());
    button("clear", {2, 0, 0});
    record(AdFormat::Banner);
    record(AdFormat::Mrec);
  }
  void button(const std::string& name, eng::Vec3 at) {
    eng::GameObject& o = world.create(name);
    o.setPosition(at);
    auto& b = o.add<eng::UIButton>();
    b.rect.size = {3, 3};  // wider than a view: it reaches out from under it
    b.addListener([this, name] { clicks.push_back(name); });
  }
  static eng::InputState pointer(eng::Vec3 at, bool pressed, bool held, bool released) {
    eng::InputState in;
    in.pointer.pressed = pressed;
    in.pointer.held = held;
    in.pointer.released = released;
    in.pointer.hasWorldPoint = true;
    in.pointer.worldX = at.x;
    in.pointer.worldY = at.y;
    return in;
  }
  // Press at `from`, held through `path` (a frame at each point), released at the last point;
  // returns the frames in which the game saw the pointer down.
  int gesture(eng::Vec3 from, std::vector<eng::Vec3> path = {}) {
    int seen = 0;
    frames(1, pointer(from, true, true, false));
    seen += world.input.pointerPressed();
    eng::Vec3 last = from;
    for (eng::Vec3 p : path) {
      frames(1, pointer(p, false, true, false));
      seen += world.input.pointerHeld();
      last = p;
    }
    frames(1, pointer(last, false, false, true));
    seen += world.input.pointerReleased();
    frames(1);
    return seen;
  }
  eng::Bounds banner, mrec;
  std::vector<std::string> clicks;
};

TEST_F(AdViewTaps, APressOnAViewIsTheAdsAndNothingBeneathIsPressed) {
  const eng::Vec3 b = banner.center(), m = mrec.center();
  // Taps on each view, a press that slides off the banner onto the clear button, and one on the
  // banner's very border (the views' box includes it).
  EXPECT_EQ(gesture(b), 0);
  EXPECT_EQ(gesture(m), 0);
  EXPECT_EQ(gesture(b, {{b.x + 0.5f, b.y + 1, 0}, {2, 0, 0}}), 0);
  EXPECT_EQ(gesture({banner.max.x, banner.max.y, 0}), 0);
  EXPECT_EQ(clicks, std::vector<std::string>{});
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked b", "clicked m", "clicked b", "clicked b"}));
  // The same buttons, pressed where no ad covers them, are the game's.
  EXPECT_EQ(gesture({b.x, banner.max.y + 0.2f, 0}), 2);
  EXPECT_EQ(gesture({mrec.max.x + 0.2f, m.y, 0}), 2);
  EXPECT_EQ(gesture({2, 0, 0}), 2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"under banner", "under mrec", "clear"}));
  EXPECT_EQ(heard.size(), 4u) << "the ads heard none of those";
}

// A drag that began in the clear is the game's all the way, across the ads and back: every
// frame over them reaches the game, and the button it began on still clicks on release.
TEST_F(AdViewTaps, ADragFromElsewhereAcrossTheViewsIsNeverCut) {
  const eng::Vec3 b = banner.center(), m = mrec.center();
  std::vector<eng::Vec3> seen;
  frames(1, pointer({2, 0, 0}, true, true, false));
  for (eng::Vec3 p : {b, eng::Vec3{b.x - 1, b.y, 0}, m, eng::Vec3{2, 0.5f, 0}}) {
    frames(1, pointer(p, false, true, false));
    ASSERT_TRUE(world.input.pointerHeld());
    seen.push_back(world.input.pointerWorld());
  }
  frames(1, pointer({2, 0.5f, 0}, false, false, true));
  EXPECT_TRUE(world.input.pointerReleased());
  EXPECT_FLOAT_EQ(seen[0].y, b.y);
  EXPECT_FLOAT_EQ(seen[2].x, m.x);
  EXPECT_EQ(clicks, std::vector<std::string>{"clear"});
  EXPECT_TRUE(heard.empty());
}

// A tap on the ad, then at once (the very next frame) a tap in the clear: the second is the
// game's, whole.
TEST_F(AdViewTaps, TheGameHasTheNextTapRightAfterTheAdsRelease) {
  frames(1, pointer(banner.center(), true, true, false));
  frames(1, pointer(banner.center(), false, false, true));
  EXPECT_FALSE(world.input.pointerReleased());
  frames(1, pointer({2, 0, 0}, true, true, false));
  EXPECT_TRUE(world.input.pointerPressed());
  frames(1, pointer({2, 0, 0}, false, false, true));
  EXPECT_EQ(clicks, std::vector<std::string>{"clear"});
}

// The game sent to the background on the frame of a press on the banner: the frames it sits
// there are no new presses, so the ad hears its click once.
TEST_F(AdViewTaps, ATapJustBeforeTheBackgroundClicksOnce) {
  frames(1, pointer(banner.center(), true, true, false));
  for (int i = 0; i < 30; ++i) world.idle(1.0f / 60);
  frames(1, pointer(banner.center(), false, false, true));
  frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"clicked b"});
  EXPECT_EQ(clicks, std::vector<std::string>{});
}

// Once a view is hidden or gone, or never loaded an ad, its place is the game's again. A view
// hidden during a gesture it took keeps that gesture to its release.
TEST_F(AdViewTaps, AHiddenOrRemovedViewLeavesItsPlaceToTheGame) {
  const eng::Vec3 b = banner.center(), m = mrec.center();
  frames(1, pointer(b, true, true, false));
  sdk.hideView(AdFormat::Banner, "b");
  frames(1, pointer(b, false, true, false));
  EXPECT_FALSE(world.input.pointerHeld());
  frames(1, pointer(b, false, false, true));
  frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{});
  EXPECT_EQ(gesture(b), 2);
  sdk.destroyView(AdFormat::Mrec, "m");
  EXPECT_EQ(gesture(m), 2);
  EXPECT_EQ(clicks, (std::vector<std::string>{"under banner", "under mrec"}));
  // Shown again, the banner takes its taps again.
  sdk.showView(AdFormat::Banner, "b");
  EXPECT_EQ(gesture(b), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"clicked b", "clicked b"}));
}

TEST_F(AdSdkTest, AViewWithoutAnAdTakesNoTap) {
  initialise();
  game::serviceSettings(world).adFill = 0;
  sdk.createView(AdFormat::Banner, "b", AdViewPosition::BottomCenter);
  sdk.showView(AdFormat::Banner, "b");
  seconds(0.6);
  ASSERT_TRUE(sdk.visibleViews().empty());
  const eng::Vec3 at =
      LocalAdSdk::viewBox(AdFormat::Banner, AdViewPosition::BottomCenter, world.camera).center();
  eng::InputState press;
  press.pointer.pressed = press.pointer.held = press.pointer.hasWorldPoint = true;
  press.pointer.worldX = at.x;
  press.pointer.worldY = at.y;
  frames(1, press);
  EXPECT_TRUE(world.input.pointerPressed());
}

TEST_F(AdSdkTest, AnUnknownFormatOrAWrongKindOfCallIsOneWarningAndNothingElse) {
  initialise();
  const auto bogus = static_cast<AdFormat>(42);
  sdk.load(bogus, "x");
  EXPECT_FALSE(sdk.isReady(bogus, "x"));
  sdk.show(bogus, "x");
  sdk.createView(bogus, "x", AdViewPosition::TopLeft);
  sdk.subscribe(bogus, AdEvent::Loaded, [](const std::string&) {});
  sdk.createView(AdFormat::Interstitial, "x", AdViewPosition::TopLeft);  // not a view
  sdk.load(AdFormat::Banner, "x");                                       // views load themselves
  sdk.createView(AdFormat::Banner, "odd \"unit\"\n\\", static_cast<AdViewPosition>(99));
  seconds(1);
  size_t warnings = 0;
  for (const json& l : lines("log")) warnings += l["level"] == "warning";
  EXPECT_EQ(warnings, 8u);
  EXPECT_EQ(sdk.visibleViews().size(), 0u);
}

}  // namespace
