// The draw list: sorting of sprites, projection of tilted quads, sized
// sprites of no height, unknown layers, UI fill and the overlay pass.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/camera.h"
#include "engine/backend/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz::test {
namespace {

// Sprites and UI are put into a scene, one frame is stepped, and the draw list that frame leaves
// is compared with the expected items. Set-up names three sorting layers and puts a camera at z
// -10, so in these scenes a smaller z is nearer. The sprite helper uses one string as object name
// and art path, and arts() reads the paths back in draw order, so ordering tests can compare plain
// names. The layers are set through a static call, not on the engine, so tear-down puts the single
// Default layer back for tests that run later.
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SortingLayers::set({"Background", "Default", "Front"});
    auto& cam = engine.createObject("Main Camera");
    cam.transform().setLocalPosition({0, 0, -10});
    cam.add<Camera>();
  }
  void TearDown() override { SortingLayers::set({"Default"}); }
  Sprite& sprite(const std::string& art, const std::string& layer, int order, float z) {
    auto& o = engine.createObject(art);
    o.transform().setLocalPosition({0, 0, z});
    auto* s = o.add<Sprite>();
    s->art.path = art;
    s->sortingLayer = layer;
    s->sortingOrder = order;
    return *s;
  }
  std::vector<std::string> arts() {
    std::vector<std::string> out;
    for (auto& it : engine.drawList().items)
      if (it.kind == DrawItem::Kind::Quad) out.push_back(ArtTable::path(it.art));
    return out;
  }
  Engine engine;
};

// Layer is compared before order: "background9" comes first in spite of its order 9, and "front0"
// last in spite of its 0. Among the Default sprites of order 1, z 3 is 13 units from the camera
// and z -1 only 9, so the far one is drawn first and the near ones cover it.
TEST_F(DrawTest, SortedByLayerThenOrderThenFartherZFirstThenSceneOrder) {
  sprite("front0", "Front", 0, 0);
  sprite("default5", "Default", 5, 0);
  sprite("background9", "Background", 9, 0);
  sprite("default1far", "Default", 1, 3);
  sprite("default1near", "Default", 1, -1);
  sprite("default1near-later", "Default", 1, -1);
  engine.step(0.016f);
  EXPECT_EQ(arts(), (std::vector<std::string>{"background9", "default1far", "default1near", "default1near-later",
                                              "default5", "front0"}));
}

TEST_F(DrawTest, UnknownLayerDrawsAsDefaultAndIsReportedOnce) {
  Log::resetOnce();
  Log::take();
  sprite("mystery", "NoSuchLayer", 3, 0);
  sprite("default2", "Default", 2, 0);
  sprite("default4", "Default", 4, 0);
  engine.step(0.016f);
  // The sprite of the unknown layer is drawn again here, so a report made per frame would be
  // counted twice.
  engine.step(0.016f);
  // "mystery" has order 3 and lands between 2 and 4, which can only happen if it sorts inside
  // Default.
  EXPECT_EQ(arts(), (std::vector<std::string>{"default2", "mystery", "default4"}));
  int reports = 0;
  for (auto& l : Log::take()) reports += l.text.find("NoSuchLayer") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(DrawTest, SizedSpriteOfNoHeightDrawsNothing) {
  Sprite& s = sprite("liquid", "Default", 0, 0);
  s.drawMode = DrawMode::Sized;
  for (float h : {0.0f, -0.5f}) {
    s.size = {0.09f, h};
    engine.step(0.016f);
    EXPECT_TRUE(arts().empty()) << h;
  }
  // The same sprite appears once its height is positive, so the empty lists above came from the
  // height alone.
  s.size = {0.09f, 0.2f};
  engine.step(0.016f);
  EXPECT_EQ(arts().size(), 1u);
}

TEST_F(DrawTest, CornersAreProjectedWithRotationAndPivot) {
  Sprite& s = sprite("hand", "Default", 0, 0);
  s.size = {1, 2};
  s.pivot = {0.5f, 1};  // fingertip at the top centre
  s.object().transform().setLocalPosition({1, 1, 0});
  s.object().transform().setLocalEulerAngles({0, 0, 90});
  engine.step(0.016f);
  const DrawItem& it = engine.drawList().items.at(0);
  // 1500 x 1000 window, half-height 3: 166.67 px per unit, origin at the centre.
  const float ppu = 1000.0f / 6.0f;
  auto px = [&](float x, float y) { return Vec2{750 + x * ppu, 500 + y * ppu}; };
  // Local bottom left (-0.5, -2) rotated 90 degrees is (2, -0.5), plus (1, 1).
  const Vec2 expected[4] = {px(3, 0.5f), px(3, 1.5f), px(1, 1.5f), px(1, 0.5f)};
  // Corners run bottom left, bottom right, top right, top left as they were before the rotation,
  // so corner 0 ends up on the right, at about (1250, 583.3).
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(it.corners[i].x, expected[i].x, 0.01f) << i;
    EXPECT_NEAR(it.corners[i].y, expected[i].y, 0.01f) << i;
  }
  // The pixel size ignores the rotation: 1 x 2 units give about 166.7 x 333.3, though the turned
  // quad covers 2 x 1 units on screen.
  EXPECT_NEAR(it.pixelSize.x, ppu, 0.01f);
  EXPECT_NEAR(it.pixelSize.y, 2 * ppu, 0.01f);
}

TEST_F(DrawTest, HiddenAndDisabledSpritesAreNotDrawn) {
  Sprite& a = sprite("a", "Default", 0, 0);
  Sprite& b = sprite("b", "Default", 0, 0);
  a.setEnabled(false);
  b.object().setActive(false);
  engine.step(0.016f);
  EXPECT_TRUE(arts().empty());
}

TEST_F(DrawTest, UiImageFillCropsTheQuadAndStaysWithinZeroToOne) {
  auto& canvas = engine.createObject("Canvas");
  canvas.add<Canvas>();
  auto& bar = engine.createObject("Bar", &canvas);
  auto* rect = bar.add<UiRect>();
  rect->anchor = {0, 0};
  rect->pivot = {0, 0};
  rect->size = {1000, 100};
  auto* img = bar.add<UiImage>();
  img->art.path = "bar";
  img->fillDirection = FillDirection::Horizontal;
  img->setFillAmount(1.7f);
  EXPECT_EQ(img->fillAmount(), 1);
  img->setFillAmount(-1);
  EXPECT_EQ(img->fillAmount(), 0);
  img->setFillAmount(0.25f);
  engine.step(0.016f);
  const DrawItem& it = engine.drawList().items.back();
  // A quarter of the 1000 wide rect is left, 250 pixels.
  EXPECT_NEAR(it.corners[1].x - it.corners[0].x, 250, 0.01f);
  // The art's right edge is cut at the same quarter, so the picture is cropped and not squeezed.
  EXPECT_NEAR(it.uv1.x, 0.25f, 1e-6f);
}

TEST_F(DrawTest, TheDumpNamesEveryItem) {
  sprite("art/x.svg", "Default", 0, 0);
  engine.step(0.016f);
  std::ostringstream out;
  engine.drawList().dump(out);
  EXPECT_NE(out.str().find("quad art/x.svg"), std::string::npos);
}

}  // namespace
}  // namespace fizz::test
