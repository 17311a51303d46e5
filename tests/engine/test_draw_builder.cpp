// What a frame draws and in which order: sprites by draw layer, then draw order, then scene order;
// UI above them; the overlay last. Colours of 255 draw as full.
#include "engine/render/draw_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/fixture_world.h"
#include "tests/engine/list_renderer.h"

namespace eng::fixture {
namespace {

// Each test fills the world, builds it into a draw list and reads the result back as picture names
// or vertices.
class DrawBuilderTest : public FixtureWorld {
 protected:
  DrawBuilderTest() { world.setOutputSize(1200, 800); }
  Sprite& sprite(const std::string& name, const char* picture, DrawLayer layer, int order) {
    auto& s = world.create(name).add<Sprite>();
    s.picture = world.assets.picture(picture);
    s.layer = layer;
    s.order = order;
    return s;
  }
  // The picture file of each textured batch, in draw order ("-" for plain colour).
  std::vector<std::string> drawn() {
    builder.build(world, list);
    std::vector<std::string> out;
    for (const DrawBatch& b : list.batches) {
      // A batch without a texture is plain colour. The view's background is the first of these, so
      // each expected list starts with "-".
      if (!b.texture) {
        out.push_back("-");
        continue;
      }
      // The count comes first because indexing the map would add an entry for an unknown texture.
      // Such a texture shows up as "?" and fails the comparison.
      std::string path = renderer.pictures.count(b.texture) ? renderer.pictures[b.texture] : "?";
      // Without a slash the search returns npos, and adding 1 wraps it to 0, so a bare file name
      // is kept whole. The next line cuts at the first dot.
      path = path.substr(path.find_last_of('/') + 1);
      out.push_back(path.substr(0, path.find('.')));
    }
    return out;
  }
  ListRenderer renderer;
  DrawBuilder builder{renderer};
  DrawList list;
};

TEST_F(DrawBuilderTest, SpritesDrawByLayerThenOrderThenSceneOrder) {
  sprite("a", "square", DrawLayer::Default, 0);
  sprite("held", "dot", DrawLayer::Drag, -5);
  sprite("c", "wide", DrawLayer::Default, 2);
  sprite("d", "tall", DrawLayer::Default, 0);
  // The square and the tall one share order 0 and keep the order they were made in. The dot comes
  // last in spite of its order of -5, because the layer is compared first.
  EXPECT_EQ(drawn(), (std::vector<std::string>{"-", "square", "tall", "wide", "dot"}));

  // Lifting a sprite to the drag layer puts it over everything at rest.
  need("a").get<Sprite>()->layer = DrawLayer::Drag;
  EXPECT_EQ(drawn(), (std::vector<std::string>{"-", "tall", "wide", "dot", "square"}));
}

TEST_F(DrawBuilderTest, HiddenThingsAreNotDrawn) {
  sprite("shown", "square", DrawLayer::Default, 0);
  sprite("disabled", "wide", DrawLayer::Default, 0).setEnabled(false);
  GameObject& box = world.create("box");
  box.setActive(false);
  sprite("inside", "tall", DrawLayer::Default, 0).object().setParent(&box);
  // No frame runs before the drawing, so the object still exists here; waiting for destruction is
  // enough to hide it.
  sprite("going", "dot", DrawLayer::Default, 0).object().destroy();
  EXPECT_EQ(drawn(), (std::vector<std::string>{"-", "square"}));
}

TEST_F(DrawBuilderTest, UiDrawsOverSpritesAndTheOverlayOverBoth) {
  auto& image = world.create("panel").add<UIImage>();
  image.picture = world.assets.picture("wide");
  // Even the drag layer with an order of 100 stays below the UI.
  sprite("late sprite", "square", DrawLayer::Drag, 100);
  world.drawOverlay(nullptr, {0, 0, 0, 0.5f}, 0);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"-", "square", "wide", "-"}));
  EXPECT_FLOAT_EQ(list.vertices.back().a, 0.5f);
}

TEST_F(DrawBuilderTest, ColourChannelsAreClampedWhenDrawnNotWhenStored) {
  struct Case {
    float alpha, drawn;
  };
  const Case cases[] = {{255, 1}, {1, 1}, {0.25f, 0.25f}, {0, 0}, {-3, 0}};
  Sprite& s = sprite("jar", "square", DrawLayer::Default, 0);
  for (const Case& c : cases) {
    s.color = {255, 255, 255, c.alpha};
    builder.build(world, list);
    // The background takes vertices 0 to 3 and the sprite 4 to 7, so vertex 4 is the sprite's
    // first corner.
    ASSERT_GE(list.vertices.size(), 8u);
    const Vertex& v = list.vertices[4];
    EXPECT_FLOAT_EQ(v.a, c.drawn) << c.alpha;
    EXPECT_FLOAT_EQ(v.r, 1) << c.alpha;
    // The stored colour keeps its value, such as 255 or -3; only the vertex is limited to 0..1.
    EXPECT_EQ(s.color.a, c.alpha);
  }
}

TEST_F(DrawBuilderTest, APictureIsRasterisedOncePerScaleBucket) {
  Sprite& s = sprite("pot", "square", DrawLayer::Default, 0);
  // The scale grows in steps of 0.05, giving around ten sizes. Rasterising for each size would far
  // exceed the limit of two checked below.
  for (float scale = 1; scale <= 1.5f; scale += 0.05f) {
    s.object().setLocalScale({scale, scale, 1});
    builder.build(world, list);
  }
  const size_t afterGrowing = builder.rasterisedCount();
  EXPECT_LE(afterGrowing, 2u);
  // Repeated builds at an unchanged scale must reuse what is there and add nothing to the count.
  for (int i = 0; i < 10; ++i) builder.build(world, list);
  EXPECT_EQ(builder.rasterisedCount(), afterGrowing);
}

}  // namespace
}  // namespace eng::fixture
