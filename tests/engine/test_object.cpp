// Scene objects: transforms through parents, re-parenting, active flags, destruction at the end of
// the frame, and the bounds that the game's point and overlap tests use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/fixture_world.h"

namespace eng::fixture {
namespace {

// Rotations go through sines and cosines, so results such as a turned (0, 2) are only nearly
// exact.
constexpr float kTol = 1e-4f;

void expectNear(Vec3 got, Vec3 want, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
  EXPECT_NEAR(got.z, want.z, kTol) << what;
}

// Compares what the rotations do to the three axes, not their numbers. A quaternion and its
// negative are the same turn, and so are some different sets of Euler angles.
void expectSameRotation(const Quat& a, const Quat& b, const std::string& what = "") {
  for (Vec3 v : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
    expectNear(a.rotate(v), b.rotate(v), what);
}

class ObjectTest : public FixtureWorld {
 protected:
  // Makes a root object with a picture; tests that need a parent attach it afterwards.
  GameObject& withSprite(const std::string& name, const char* picture, Vec3 at = {}) {
    GameObject& o = world.create(name);
    o.add<Sprite>().picture = world.assets.picture(picture);
    o.setLocalPosition(at);
    return o;
  }
};

TEST_F(ObjectTest, WorldTransformComposesParentsPositionRotationAndScale) {
  GameObject& parent = world.create("parent");
  parent.setLocalPosition({1, 2, 0});
  parent.setLocalEuler({0, 0, 90});
  parent.setLocalScale({2, 2, 1});
  GameObject& child = world.create("child", &parent);
  child.setLocalPosition({1, 0, 0});
  child.setLocalEuler({0, 0, 30});

  expectNear(child.position(), {1, 4, 0});  // (1, 0) scaled to (2, 0), turned to (0, 2)
  // About one axis the angles simply add up: 90 from the parent and 30 of its own.
  EXPECT_NEAR(child.euler().z, 120, kTol);
  expectNear(child.lossyScale(), {2, 2, 1});

  // Setting the world position stores the matching local one.
  child.setPosition({-1, 2, 0});
  expectNear(child.localPosition(), {0, 1, 0});
  expectNear(child.position(), {-1, 2, 0});
  child.setEuler({0, 0, 45});
  // The local angle is 45 - 90 = -45 degrees, which reads back as 315.
  EXPECT_NEAR(child.localEuler().z, 315, kTol);
}

TEST_F(ObjectTest, ReparentingKeepsEitherTheWorldOrTheLocalTransform) {
  struct Case {
    bool worldStays;
  };
  for (Case c : {Case{true}, Case{false}}) {
    // Each case has a world of its own, so the holder starts without children and the count below
    // stays exact.
    World w;
    GameObject& holder = w.create("holder");
    holder.setLocalPosition({3, 1, 0});
    holder.setLocalEuler({0, 0, 90});
    holder.setLocalScale({2, 2, 1});
    GameObject& item = w.create("item");
    item.setLocalPosition({1, 1, 0});
    item.setLocalEuler({0, 0, 10});
    const Vec3 worldBefore = item.position();
    const Quat rotationBefore = item.rotation();

    // The flag decides which side is kept: true recomputes the local transform so that the item
    // stays where it is, false keeps the local numbers and lets the item move.
    item.setParent(&holder, c.worldStays);
    ASSERT_EQ(item.parent(), &holder);
    ASSERT_EQ(holder.children().size(), 1u);
    if (c.worldStays) {
      expectNear(item.position(), worldBefore, "world kept");
      expectSameRotation(item.rotation(), rotationBefore, "world kept");
      // The holder doubles its children, so keeping a world scale of 1 means the item's local
      // scale has been halved.
      expectNear(item.lossyScale(), {1, 1, 1}, "world kept");
    } else {
      expectNear(item.localPosition(), {1, 1, 0}, "local kept");
      // The local (1, 1) is scaled to (2, 2), turned to (-2, 2) and moved by (3, 1), which gives
      // (1, 3).
      expectNear(item.position(), {1, 3, 0}, "local kept");
      EXPECT_NEAR(item.euler().z, 100, kTol);
    }

    // Back to the root: the world transform it has now stays.
    const Vec3 nested = item.position();
    // Without a second argument setParent keeps the world transform, so both cases end where they
    // were while nested.
    item.setParent(nullptr);
    EXPECT_EQ(item.parent(), nullptr);
    EXPECT_TRUE(holder.children().empty());
    expectNear(item.position(), nested);
  }
}

TEST_F(ObjectTest, AParentCannotBecomeItsOwnDescendant) {
  GameObject& a = world.create("a");
  GameObject& b = world.create("b", &a);
  GameObject& c = world.create("c", &b);
  // This would close the loop a, b, c, a, and any walk up the parents would never end. The call is
  // refused and leaves both links as they were.
  a.setParent(&c);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
}

TEST_F(ObjectTest, HalfAFlipAboutXStandsThePictureOnItsEdgeAndAWholeOneMirrorsIt) {
  GameObject& bread = withSprite("bread", "wide");
  GameObject& mark = world.create("mark", &bread);
  mark.setLocalPosition({0, 0.5f, 0});

  // The picture is 2 wide and 1 high. A quarter turn about X moves its height into depth, leaving
  // a box of 2 by 0 by 1.
  bread.setLocalEuler({90, 0, 0});
  auto edgeOn = bread.bounds();
  ASSERT_TRUE(edgeOn);
  EXPECT_NEAR(edgeOn->size().x, 2, kTol);
  EXPECT_NEAR(edgeOn->size().y, 0, kTol);  // seen edge-on
  EXPECT_NEAR(edgeOn->size().z, 1, kTol);

  bread.setLocalEuler({180, 0, 0});
  expectNear(mark.position(), {0, -0.5f, 0});  // upside down
  // However the world rotation reads back as Euler angles, it is the same turn.
  expectSameRotation(Quat::euler(bread.euler()), Quat::euler({180, 0, 0}));
  auto flat = bread.bounds();
  ASSERT_TRUE(flat);
  // After half a turn the box has its full height again, and its size stays positive though the
  // picture is upside down.
  EXPECT_NEAR(flat->size().y, 1, kTol);
}

TEST_F(ObjectTest, ActiveInHierarchyNeedsEveryAncestorActive) {
  GameObject& shelf = world.create("shelf");
  GameObject& jar = world.create("jar", &shelf);
  GameObject& lid = world.create("lid", &jar);
  shelf.setActive(false);
  // The object's own flag is untouched by its ancestors; only the combined state changes.
  EXPECT_TRUE(lid.activeSelf());
  EXPECT_FALSE(lid.activeInHierarchy());
  shelf.setActive(true);
  // Now the break is in the middle of the chain: the shelf above stays active while the lid below
  // does not.
  jar.setActive(false);
  EXPECT_TRUE(shelf.activeInHierarchy());
  EXPECT_FALSE(lid.activeInHierarchy());
  jar.setActive(true);
  EXPECT_TRUE(lid.activeInHierarchy());
}

TEST_F(ObjectTest, AControllerUnderAnInactiveParentAwakesAndStartsOnlyOnceItIsActive) {
  GameObject& box = world.create("box");
  box.setActive(false);
  GameObject& inside = world.create("inside", &box);
  inside.add<Recorder>(&journal);
  // Frames pass while the box is inactive to show that waiting alone triggers nothing.
  frames(2);
  EXPECT_TRUE(journal.empty());

  box.setActive(true);
  // Awake runs inside setActive, before any frame. Start waits for the next frame and comes just
  // before the first update.
  EXPECT_EQ(journal, (std::vector<std::string>{"inside:awake"}));
  frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"inside:awake", "inside:start", "inside:update"}));
  box.setActive(false);
  // This frame runs with the box inactive and adds no update, so the final list has two updates
  // for three frames.
  frames(1);
  box.setActive(true);
  frames(1);  // awake and start happen once in a life
  EXPECT_EQ(journal, (std::vector<std::string>{"inside:awake", "inside:start", "inside:update",
                                               "inside:update"}));
}

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrameWithItsChildren) {
  GameObject& pot = world.create("pot");
  GameObject& lid = world.create("lid", &pot);
  lid.add<Recorder>(&journal);
  GameObject& later = world.create("later");
  later.add<Recorder>(&journal);
  Ref<GameObject> potRef(&pot), lidRef(&lid);
  // The first frame gets awake and start out of the way, so after the clear the journal holds only
  // what happens in the frame under test.
  frames(1);
  journal.clear();

  // The lid destroys its own parent mid-frame; it still exists until the frame ends.
  lid.get<Recorder>()->onUpdate = [&](Recorder&) {
    // Destroying the pot marks its children too, which is why the lid, whose update is still
    // running, already reports itself as pending.
    pot.destroy();
    EXPECT_TRUE(lidRef);
    EXPECT_TRUE(lid.destroyPending());
    EXPECT_EQ(world.find("pot"), nullptr);  // no longer found by name
  };
  frames(1);
  EXPECT_FALSE(potRef);
  EXPECT_FALSE(lidRef);
  // The frame goes on after the request: the later object still gets its update, and the lid's
  // destroy comes after all updates.
  EXPECT_EQ(journal, (std::vector<std::string>{"lid:update", "later:update", "lid:destroy"}));
  ASSERT_EQ(world.objects().size(), 1u);
  EXPECT_EQ(world.objects()[0]->name, "later");
}

TEST_F(ObjectTest, AnObjectDestroyedInTheFrameItWasMadeNeverStarts) {
  GameObject& spark = world.create("spark");
  spark.add<Recorder>(&journal);
  // Awake has already run when the component was added to an active object. Destroying it before
  // the first frame skips start and update, but the destroy call still comes at the end of the
  // frame.
  spark.destroy();
  frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"spark:awake", "spark:destroy"}));
}

TEST_F(ObjectTest, KeepAcrossLoadsIsTheRootsFlag) {
  GameObject& root = world.create("root");
  GameObject& child = world.create("child", &root);
  child.setKeepAcrossLoads(true);
  // The child's own flag is stored but has no effect under a parent, where the root's flag is the
  // one that is read.
  EXPECT_FALSE(child.keepAcrossLoads());
  root.setKeepAcrossLoads(true);
  EXPECT_TRUE(child.keepAcrossLoads());
  child.setParent(nullptr);
  EXPECT_TRUE(child.keepAcrossLoads());  // its own flag counts once it is a root
}

// ---- bounds ----

struct BoundsCase {
  const char* what;
  const char* picture;  // sprite picture, or null
  Vec2 collider;        // size; 0: none
  Vec2 colliderOffset;
  Vec2 uiRect;  // UI image rect; 0: none
  Vec3 position, euler, scale;
  Bounds want;
};

// GoogleTest finds this function by the type's namespace and prints the case's name on failure
// instead of its raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.what; }

// Takes the helpers from ObjectTest and one case at a time from the list below.
class ObjectBounds : public ObjectTest, public testing::WithParamInterface<BoundsCase> {};

TEST_P(ObjectBounds, AreTheWorldBoxOfTheTransformedShape) {
  const BoundsCase& c = GetParam();
  GameObject& o = world.create("o");
  if (c.picture) o.add<Sprite>().picture = world.assets.picture(c.picture);
  // A size of 0 means that the shape is left out, so a case can have one shape or several. Where
  // there are several, the result shows which one wins.
  if (c.collider.x > 0) {
    auto& col = o.add<BoxCollider>();
    col.size = c.collider;
    col.offset = c.colliderOffset;
  }
  if (c.uiRect.x > 0) o.add<UIImage>().rect.size = c.uiRect;
  o.setLocalPosition(c.position);
  o.setLocalEuler(c.euler);
  o.setLocalScale(c.scale);
  // The box is read only after position, rotation and scale are set, so it must be computed from
  // the final transform.
  auto b = o.bounds();
  ASSERT_TRUE(b);
  expectNear(b->min, c.want.min, "min");
  expectNear(b->max, c.want.max, "max");
}

// Half the diagonal of a unit square, about 0.707: how far its corners reach along each axis when
// it is turned by 45 degrees.
const float kHalfDiagonal = std::sqrt(2.0f) / 2;

// Most cases change one thing about a picture of 2 by 1. Where the collider wins, its centre is 1
// + 1 * 2 = 3 and its half width 0.5 * 2 / 2 = 0.5, so x runs from 2.5 to 3.5. In the turned
// collider the offset (1, 0) becomes (0, 1), so y runs from 0.5 to 1.5. Negative scale must still
// give a min below the max.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ObjectBounds,
    testing::Values(
        BoundsCase{
            "sprite", "wide", {}, {}, {}, {1, 2, 0}, {}, {1, 1, 1}, {{0, 1.5f, 0}, {2, 2.5f, 0}}},
        BoundsCase{"viewbox sprite",
                   "viewbox_only",
                   {},
                   {},
                   {},
                   {},
                   {},
                   {1, 1, 1},
                   {{-0.25f, -0.2f, 0}, {0.25f, 0.2f, 0}}},
        BoundsCase{"scaled sprite",
                   "wide",
                   {},
                   {},
                   {},
                   {},
                   {},
                   {0.5f, 3, 1},
                   {{-0.5f, -1.5f, 0}, {0.5f, 1.5f, 0}}},
        BoundsCase{"negative scale",
                   "wide",
                   {},
                   {},
                   {},
                   {},
                   {},
                   {-1, 1, 1},
                   {{-1, -0.5f, 0}, {1, 0.5f, 0}}},
        BoundsCase{"sprite turned 90",
                   "wide",
                   {},
                   {},
                   {},
                   {},
                   {0, 0, 90},
                   {1, 1, 1},
                   {{-0.5f, -1, 0}, {0.5f, 1, 0}}},
        BoundsCase{"sprite turned 45",
                   "square",
                   {},
                   {},
                   {},
                   {},
                   {0, 0, 45},
                   {1, 1, 1},
                   {{-kHalfDiagonal, -kHalfDiagonal, 0}, {kHalfDiagonal, kHalfDiagonal, 0}}},
        BoundsCase{"collider wins over sprite",
                   "wide",
                   {0.5f, 0.4f},
                   {1, 0},
                   {},
                   {1, 0, 0},
                   {},
                   {2, 2, 1},
                   {{2.5f, -0.4f, 0}, {3.5f, 0.4f, 0}}},
        BoundsCase{"collider turned with its offset",
                   nullptr,
                   {1, 1},
                   {1, 0},
                   {},
                   {},
                   {0, 0, 90},
                   {1, 1, 1},
                   {{-0.5f, 0.5f, 0}, {0.5f, 1.5f, 0}}},
        BoundsCase{"ui rect",
                   nullptr,
                   {},
                   {},
                   {3, 2},
                   {0, 0, 2},
                   {},
                   {0.5f, 0.5f, 1},
                   {{-0.75f, -0.5f, 2}, {0.75f, 0.5f, 2}}}),
    [](const testing::TestParamInfo<BoundsCase>& i) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "ui rect"
      // becomes "ui_rect". Two cases must not end up with the same name.
      std::string n = i.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(ObjectTest, BoundsFollowTheParentsTransform) {
  GameObject& tray = world.create("tray");
  tray.setLocalPosition({2, 0, 0});
  tray.setLocalScale({2, 2, 1});
  GameObject& cup = withSprite("cup", "square", {1, 0, 0});
  // The local position is kept, so the cup's centre lies at 2 + 1 * 2 = 4. Its size doubles to 2,
  // which gives x 3 to 5 and y -1 to 1.
  cup.setParent(&tray, false);
  auto b = cup.bounds();
  ASSERT_TRUE(b);
  expectNear(b->min, {3, -1, 0});
  expectNear(b->max, {5, 1, 0});
}

TEST_F(ObjectTest, InactiveObjectsAndObjectsWithoutAShapeHaveNoBounds) {
  GameObject& bare = world.create("bare");
  EXPECT_FALSE(bare.bounds());
  GameObject& shelf = world.create("shelf");
  GameObject& jar = withSprite("jar", "square");
  jar.add<BoxCollider>();
  jar.setParent(&shelf);
  // The jar must have bounds first, or their absence below could come from a missing shape and not
  // from the inactive shelf.
  ASSERT_TRUE(jar.bounds());
  shelf.setActive(false);
  EXPECT_FALSE(jar.bounds());
  // The components answer for themselves too, so code that asks a sprite or collider directly gets
  // the same result as from the object.
  EXPECT_FALSE(jar.get<Sprite>()->bounds());
  EXPECT_FALSE(jar.get<BoxCollider>()->bounds());
  shelf.setActive(true);
  jar.setActive(false);
  EXPECT_FALSE(jar.bounds());
}

TEST_F(ObjectTest, ADisabledColliderLeavesTheSpritesBounds) {
  GameObject& jar = withSprite("jar", "wide");
  jar.add<BoxCollider>().size = {0.2f, 0.2f};
  jar.get<BoxCollider>()->setEnabled(false);
  auto b = jar.bounds();
  ASSERT_TRUE(b);
  // The enabled collider would have given a width of 0.2; the 2 is the picture's own width.
  EXPECT_NEAR(b->size().x, 2, kTol);
}

TEST_F(ObjectTest, PointTestIncludesTheBorders) {
  GameObject& board = withSprite("board", "wide", {1, 1, 0});  // x 0..2, y 0.5..1.5
  struct Case {
    Vec3 point;
    bool inside;
  };
  const Case cases[] = {
      {{1, 1, 0}, true},        {{0, 0.5f, 0}, true},    {{2, 1.5f, 0}, true},
      {{2, 1, 0}, true},        {{2.001f, 1, 0}, false}, {{1, 0.499f, 0}, false},
      {{-0.001f, 1, 0}, false}, {{1, 1.501f, 0}, false},
  };
  // One box serves every point, since the board doesn't move. The cases pair points exactly on a
  // border with points 0.001 beyond it.
  auto b = board.bounds();
  ASSERT_TRUE(b);
  for (const Case& c : cases)
    EXPECT_EQ(b->contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST_F(ObjectTest, OverlapCountsTouchingBordersOnEveryAxis) {
  struct Case {
    const char* what;
    Vec3 other;
    bool overlaps;
  };
  const Case cases[] = {
      {"same place", {0, 0, 0}, true},
      {"touching on x", {1, 0, 0}, true},
      {"touching on y", {0, -1, 0}, true},
      {"touching at a corner", {1, 1, 0}, true},
      {"apart on x", {1.001f, 0, 0}, false},
      {"apart on y", {0, 1.001f, 0}, false},
      {"above it in depth", {0, 0, 0.5f}, false},
  };
  // Both are unit squares reaching 0.5 from their centres, so centres 1 apart touch and 1.001
  // apart do not.
  GameObject& a = withSprite("a", "square");
  GameObject& b = withSprite("b", "square");
  for (const Case& c : cases) {
    b.setLocalPosition(c.other);
    // Both directions are checked because the answer must not depend on which box is asked. In the
    // depth case the flat pictures have no thickness, so any difference in z separates them.
    EXPECT_EQ(a.bounds()->intersects(*b.bounds()), c.overlaps) << c.what;
    EXPECT_EQ(b.bounds()->intersects(*a.bounds()), c.overlaps) << c.what;
  }
  // Depth borders touch when a box has depth of its own.
  GameObject& deep = world.create("deep");
  // A collider is flat, so it is turned about X to make its height of 1 into depth.
  deep.setLocalEuler({90, 0, 0});
  deep.add<BoxCollider>().size = {1, 1};
  deep.setLocalPosition({0, 0, 1});  // z 0.5..1.5
  b.setLocalPosition({0, 0, 0.5f});
  EXPECT_TRUE(deep.bounds()->intersects(*b.bounds()));
  // Just 0.001 short of the deep box's near side at 0.5, the flat picture no longer touches it.
  b.setLocalPosition({0, 0, 0.499f});
  EXPECT_FALSE(deep.bounds()->intersects(*b.bounds()));
}

}  // namespace
}  // namespace eng::fixture
