// What the renderer shows: every scene of the build as a person would see
// it (not blank, the hint pointer's fingertip where the core puts it), the
// placeholder for missing art, the letterbox, and which part of a picture
// fills, flips and turns show.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "engine/camera.h"
#include "engine/backend/draw_list.h"
#include "engine/object.h"
#include "sdl/sdl_fixture.h"
#include "shell/Indicator.h"

namespace fizz::test {
namespace {

// Gathers the slot index of the object and of its whole subtree by recursion. checkHint matches
// these indexes against each draw item's sourceId, so a hint made of several child objects is
// removed from the frame as one.
void collectSlots(const SceneObject& o, std::set<std::uint32_t>& out) {
  out.insert(o.slotId().index);
  for (std::size_t i = 0; i < o.childCount(); ++i) collectSlots(*o.child(i), out);
}

// The result of checkHint, with distances in pixels. They mean something only when shown is true:
// without a live hint they stay 0, which would pass an upper limit, and when no pixel changed they
// are the largest double. Test shown first.
struct HintCheck {
  bool shown = false;     // the hint pointer is live and draws pixels
  double tipToDrawn = 0;  // fingertip to the nearest pixel the hint changes
  double tipToFront = 0;  // fingertip to the hint's farthest pixel along its pointing direction
};

// Draws the frame with and without the hint pointer's objects and compares.
HintCheck checkHint(SdlTest& t, Engine& e, PicturePresenter& presenter) {
  HintCheck r;
  SceneObject* hint = Indicator::indicator.get();
  // An absent or inactive hint gives shown = false and zero distances, with nothing presented.
  if (!hint || !hint->activeInHierarchy()) return r;
  std::set<std::uint32_t> slots;
  collectSlots(*hint, slots);
  // The engine's own list is only referred to, while the copy loses the hint's items. Both frames
  // thus come from the same moment, and what differs between them is the hint alone.
  const DrawList& with = e.drawList();
  DrawList without = with;
  std::erase_if(without.items, [&](const DrawItem& i) { return slots.count(i.sourceId) > 0; });
  std::string why;
  // The frame without the hint goes first, so the complete frame is the one left in the presenter.
  // Each capture has to follow its own present, because the next present replaces the picture.
  presenter.present(without);
  Picture b(presenter.capture(why));
  presenter.present(with);
  Picture a(presenter.capture(why));
  (void)t;
  // The fingertip is expected at the hint object's own position. Screen points and Picture::at
  // both count y upwards from the bottom, so the two can be compared without a flip.
  const Vec3 tip3 = e.mainCamera()->worldToScreen(hint->transform().position());
  const Vec2 tip{tip3.x, tip3.y};
  const Vec3 up = hint->transform().up();
  const double ulen = std::hypot(up.x, up.y);
  // The pointing direction as a unit vector in the screen plane. If up has no length there,
  // straight up (0, 1) stands in and the division by zero is avoided.
  const double dx = ulen > 0 ? up.x / ulen : 0, dy = ulen > 0 ? up.y / ulen : 1;
  // Both start at the far end of the range, so the first changed pixel replaces them whatever its
  // distance.
  double nearest = std::numeric_limits<double>::max(), front = -std::numeric_limits<double>::max();
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba ca = a.at(x, y), cb = b.at(x, y);
      // The three channel differences are added up, and a sum below 24 counts as unchanged. A
      // pixel that differs by 8 in each channel just reaches 24 and belongs to the hint.
      if (std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b) < 24) continue;
      r.shown = true;
      nearest = std::min(nearest, std::hypot(x + 0.5 - tip.x, y + 0.5 - tip.y));
      // The dot product with the unit direction tells how far the pixel's centre lies ahead of the
      // fingertip, and the largest value is the hint's front edge. Pointing up with the tip at y =
      // 500, a topmost changed pixel at y = 497 gives 497.5 - 500 = -2.5.
      front = std::max(front, (x + 0.5 - tip.x) * dx + (y + 0.5 - tip.y) * dy);
    }
  r.tipToDrawn = nearest;
  // The sign is dropped, so art that reaches past the fingertip fails the limit just as art that
  // ends short of it does.
  r.tipToFront = std::fabs(front);
  return r;
}

// The folder lies in the build tree, not in the test's temporary folder, so the pictures can be
// looked at after the run. An existing folder is no error, and files of the same name are written
// over.
std::string screenshotFolder() {
  const std::string dir = std::string(FIZZ_BINARY_DIR) + "/tests/sdl/screenshots";
  std::filesystem::create_directories(dir);
  return dir;
}

// A picture in four coloured quarters: red top left, green top right, blue
// bottom left, yellow bottom right.
const char* kQuarters = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<rect x="0" y="0" width="50" height="50" fill="#ff0000"/><rect x="50" y="0" width="50" height="50" fill="#00ff00"/>
<rect x="0" y="50" width="50" height="50" fill="#0000ff"/><rect x="50" y="50" width="50" height="50" fill="#ffff00"/>
</svg>)";

// Names a pixel by its quarter of kQuarters. The gap between 60 and 200 keeps mixed edge pixels
// and the grey #808080 background (128 in each channel) out of the four colours: they give '.'.
char quarterColor(Rgba c) {
  if (c.r > 200 && c.g < 60 && c.b < 60) return 'R';
  if (c.r < 60 && c.g > 200 && c.b < 60) return 'G';
  if (c.r < 60 && c.g < 60 && c.b > 200) return 'B';
  if (c.r > 200 && c.g > 200 && c.b < 60) return 'Y';
  return '.';
}

}  // namespace

TEST_F(SdlTest, EveryBuildSceneShowsAPictureWithTheHintWhereTheCorePointsIt) {
  // The build's own scenes: the temporary folder holds no project here.
  EngineConfig cfg;
  cfg.dataDirs = {FIZZ_SOURCE_DIR, std::string(FIZZ_BINARY_DIR) + "/generated"};
  engine_ = std::make_unique<Engine>(cfg);
  if (!engine_->loadProject() || engine_->sceneList().empty())
    GTEST_SKIP() << "scenes/project.json lists no scenes yet";
  const std::string out = screenshotFolder();
  std::vector<std::string> names;
  // The names are copied out before the loop, which resets the engine and loads scenes while it
  // goes through them.
  for (const SceneEntry& s : engine_->sceneList()) names.push_back(s.name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Both resets come before the load, so that a scene is not judged by what the one before it
    // left behind.
    ScriptRegistry::instance().resetAllState();
    engine_->resetProcess();
    ASSERT_TRUE(engine_->loadSceneNow(name));
    // At most 90 steps of 1/60 s, one and a half seconds of play, to let the scene settle. The
    // loop ends early once the scene's name changes, and the next line then leaves that scene out.
    for (int i = 0; i < 90 && engine_->sceneName() == name; ++i) engine_->step(1.0f / 60);
    if (engine_->sceneName() != name) continue;  // a scene that moves on by itself (the loading screen)
    presenter().present(engine_->drawList());
    Picture p = capture();
    ASSERT_TRUE(p.ok());
    p.save(out + "/" + name + ".png");
    // Two ways of being blank: too few colours in all, or one colour on nine tenths of the pixels
    // or more. A plain background with a small colourful detail passes the first and fails the
    // second.
    EXPECT_GT(p.distinctColors(), 16) << "looks blank";
    EXPECT_LT(p.commonestShare(), 0.9) << "one colour fills the frame";
    const HintCheck h = checkHint(*this, *engine_, presenter());
    // The same condition as in checkHint's early return, so shown = false here can only mean that
    // a live hint changed no pixel.
    if (Indicator::indicator.get() && Indicator::indicator->activeInHierarchy()) {
      EXPECT_TRUE(h.shown) << "the hint pointer is live but not visible";
      if (h.shown) {
        EXPECT_LT(h.tipToDrawn, 8) << "the hint is drawn away from its position";
        EXPECT_LT(h.tipToFront, 10) << "the hint's fingertip is not at its position";
      }
    }
  }
}

// One scene with a picture, a turned picture, a hint, particles and canvas text, each looked for
// in the captured frame by its colour or position. The particles come as a single burst of 40 with
// rate 0 and a life of 5 seconds, so they are still there after the 20 frames.
TEST_F(SdlTest, AScenePicturesItsArtTextParticlesAndTheHintFingertip) {
  writeProject({{"Menu", R"({"objects": [)" + cameraObject() + R"(,
    {"name": "Background", "components": [{"type": "Sprite", "art": "art/shell/background.svg", "mode": "sized", "size": [9, 6]}]},
    {"name": "Logo", "position": [0, 1.5], "components": [{"type": "Sprite", "art": "art/shell/logo.svg"}]},
    {"name": "Apple", "position": [-3, -1], "rotation": 30, "components": [{"type": "Sprite", "art": "art/processing/apple.svg"}]},
    {"name": "Hint", "components": [{"type": "Sprite", "art": "art/common/hint_hand.svg", "pivot": [0.5, 1], "layer": "Front", "order": 10},
                                    {"script": "Indicator"}]},
    {"name": "Fizz", "position": [2.5, -2], "components": [{"type": "ParticleEffect", "startColor": "#ff8c00", "burst": 40,
       "rate": 0, "lifetime": 5, "speed": 0.5, "spread": 360, "size": 0.3}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [{"type": "UiRect", "anchor": [0.5, 1], "position": [0, -60], "size": [900, 100]},
                                       {"type": "UiText", "text": "Fizzworks", "fontSize": 70, "color": "#202020"}]}]}
  ]})"}});
  ASSERT_TRUE(makeEngine());
  ASSERT_TRUE(e().loadSceneNow("Menu"));
  e().step(1.0f / 60);
  Indicator::pointTheHint({1.0f, -0.5f}, 35, {1.2f, -0.3f});
  frames(20);
  Picture p = capture();
  p.save(screenshotFolder() + "/fixture.png");
  EXPECT_GT(p.distinctColors(), 64);
  // The title's dark letters inside its rect (top of the view).
  int dark = 0;
  // A strip of 900 x 100 px near the top, as y counts up from the bottom of a 1000 px high window.
  // The title's #202020 is 32 in each channel, well under the limit of 60.
  for (int y = 860; y < 960; ++y)
    for (int x = 300; x < 1200; ++x)
      if (const Rgba c = p.at(x, y); c.r < 60 && c.g < 60 && c.b < 60) ++dark;
  EXPECT_GT(dark, 2000) << "no text drawn";
  // Orange particles around the emitter.
  const Vec3 fizz = e().mainCamera()->worldToScreen({2.5f, -2, 0});
  int orange = 0;
  // A square of 121 x 121 px around the emitter. The start colour #ff8c00 is (255, 140, 0), and
  // the wide range for green leaves room for blended particles.
  for (int y = -60; y <= 60; ++y)
    for (int x = -60; x <= 60; ++x)
      if (const Rgba c = p.at(static_cast<int>(fizz.x) + x, static_cast<int>(fizz.y) + y);
          c.r > 200 && c.g > 90 && c.g < 190 && c.b < 80)
        ++orange;
  EXPECT_GT(orange, 200) << "no particles drawn";
  const HintCheck h = checkHint(*this, e(), presenter());
  // The test stops here when the hint does not show, since its distances would then say nothing.
  ASSERT_TRUE(h.shown);
  EXPECT_LT(h.tipToDrawn, 8);
  EXPECT_LT(h.tipToFront, 10);
}

TEST_F(SdlTest, MissingAndUnreadableArtDrawAPlaceholderAndAreReportedOnce) {
  // This file exists but cannot be read as a picture, whereas gone.svg and gone_too.svg are never
  // written. The two kinds of failure are thus both covered.
  dir_.write("assets/art/test/broken.svg", "this is not a picture at all");
  writeProject({{"Broken", R"({"objects": [)" + cameraObject() + R"(,
    {"name": "Gone", "position": [-2, 0], "components": [{"type": "Sprite", "art": "art/test/gone.svg", "mode": "sized", "size": [1.5, 1.5]}]},
    {"name": "Broken", "position": [2, 0], "components": [{"type": "Sprite", "art": "art/test/broken.svg", "mode": "sized", "size": [1.5, 1.5]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "UiRect", "anchor": [0.5, 0], "position": [0, 150], "size": [200, 200]},
                                       {"type": "UiImage", "art": "art/test/gone_too.svg"}]}]}
  ]})"}});
  ASSERT_TRUE(makeEngine());
  ASSERT_TRUE(e().loadSceneNow("Broken"));
  frames(5);
  // More frames with the same missing art: a warning given per frame or per draw would be counted
  // more than once below.
  frames(5);
  Picture p = capture();
  // Counts magenta on a grid of 51 x 51 points, 4 px apart, around a world position. The sprites
  // are 1.5 units wide, about 250 px at 333 px for 2 units, so the grid's reach of 100 px stays
  // inside them.
  auto magentaAround = [&](Vec2 world) {
    const Vec3 s = e().mainCamera()->worldToScreen({world.x, world.y, 0});
    int n = 0;
    for (int y = -100; y <= 100; y += 4)
      for (int x = -100; x <= 100; x += 4) n += isMagenta(p.at(static_cast<int>(s.x) + x, static_cast<int>(s.y) + y));
    return n;
  };
  EXPECT_GT(magentaAround({-2, 0}), 100) << "missing file";
  EXPECT_GT(magentaAround({2, 0}), 100) << "unreadable file";
  // The panel's middle is 150 px above the bottom edge and it is 200 px wide, so it covers x 650
  // to 850 and y 50 to 250. The 45 x 45 sample points keep 10 px inside that.
  int uiMagenta = 0;
  for (int y = 60; y < 240; y += 4)
    for (int x = 660; x < 840; x += 4) uiMagenta += isMagenta(p.at(x, y));
  EXPECT_GT(uiMagenta, 100) << "missing UI art";
  EXPECT_EQ(warningsMentioning("art/test/gone.svg"), 1);
  EXPECT_EQ(warningsMentioning("art/test/broken.svg"), 1);
  EXPECT_EQ(warningsMentioning("art/test/gone_too.svg"), 1);
}

// The points are window pixels with y counted from the bottom. A negative bar.x marks a window
// without bars and skips the checks on them.
struct LetterboxCase {
  Vec2 window;
  Vec2 bar;   // a point in a bar (or outside nothing: -1)
  Vec2 view;  // a point in the view
  const char* why;
};

TEST_F(SdlTest, TheViewIsLetterboxedInAnyWindowShapeAndNothingDrawsOnTheBars) {
  writeProject({{"Box", R"({"objects": [)" + cameraObject("#336699") + R"(,
    {"name": "Huge", "components": [{"type": "Sprite", "mode": "sized", "size": [30, 0.5], "color": "#ff0000"}]},
    {"name": "Tall", "components": [{"type": "Sprite", "mode": "sized", "size": [0.5, 30], "color": "#ff0000"}]}
  ]})"}});
  // The view keeps a shape of 3 to 2. In 1000 x 1000 it is 667 px high, which leaves bars of about
  // 167 px, so y = 50 is in a bar and y = 200 in the view. In 2000 x 1000 it is 1500 px wide with
  // bars of 250 px. The view points also have to miss the red cross through the middle.
  const LetterboxCase cases[] = {
      {{1500, 1000}, {-1, -1}, {100, 100}, "the view's own shape: no bars"},
      {{1000, 1000}, {500, 50}, {100, 500 - 300}, "square: bars above and below"},
      {{2000, 1000}, {100, 500}, {400, 100}, "wide: bars left and right"},
      {{600, 1400}, {300, 1300}, {50, 600}, "portrait phone: tall bars above and below"},
      {{301, 97}, {5, 48}, {100, 20}, "tiny odd window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The engine is made anew for each window size, so the scene has to be loaded again as well.
    ASSERT_TRUE(makeEngine(c.window));
    ASSERT_TRUE(e().loadSceneNow("Box"));
    frames(1);
    Picture p = capture();
    ASSERT_EQ(p.width(), static_cast<int>(c.window.x));
    ASSERT_EQ(p.height(), static_cast<int>(c.window.y));
    EXPECT_EQ(p.at(c.view), (Rgba{0x33, 0x66, 0x99, 255})) << "the camera's background fills the view";
    if (c.bar.x >= 0) {
      EXPECT_EQ(p.at(c.bar), (Rgba{0, 0, 0, 255})) << "bar";
      // The red bars through the middle stop at the view's edges.
      const Viewport vp = e().viewport();
      // Picks a point 2 px outside the view, on the line where a red sprite would run on if it
      // were not clipped. In 2000 x 1000 the view starts at x = 250 and the point is (248, 500).
      // Without side bars the point lies below the view instead.
      const Rgba outside = vp.x > 0.5f ? p.at(static_cast<int>(vp.x) - 2, static_cast<int>(c.window.y / 2))
                                       : p.at(static_cast<int>(c.window.x / 2), static_cast<int>(vp.y) - 2);
      EXPECT_EQ(outside, (Rgba{0, 0, 0, 255})) << "a sprite drawn over the bar";
    }
  }
}

// In shows, a letter is a colour from quarterColor and '.' is background. A leading '<' switches
// to the sampling for tilted pictures, in the order left, top, right, bottom.
struct PartCase {
  const char* object;  // scene object JSON (the picture is "art/test/quarters.svg")
  const char* shows;   // top left, top right, bottom left, bottom right of the quad's place
  const char* why;
};

TEST_F(SdlTest, FillsFlipsAndTurnsShowTheRightPartOfThePicture) {
  dir_.write("assets/art/test/quarters.svg", kQuarters);
  const PartCase cases[] = {
      {R"({"name": "Q", "components": [{"type": "Sprite", "art": "art/test/quarters.svg", "mode": "sized", "size": [2, 2]}]})",
       "RGBY", "as drawn"},
      {R"({"name": "Q", "components": [{"type": "Sprite", "art": "art/test/quarters.svg", "mode": "sized", "size": [2, 2], "flipX": true}]})",
       "GRYB", "mirrored"},
      {R"({"name": "Q", "rotation": 180, "components": [{"type": "Sprite", "art": "art/test/quarters.svg", "mode": "sized", "size": [2, 2]}]})",
       "YBGR", "half a turn"},
      {R"({"name": "Q", "rotation": 90, "components": [{"type": "Sprite", "art": "art/test/quarters.svg", "mode": "sized", "size": [2, 2]}]})",
       "GYRB", "a quarter turn counter-clockwise"},
      {R"({"name": "Q", "rotation": 45, "components": [{"type": "Sprite", "art": "art/test/quarters.svg", "mode": "sized", "size": [2, 2]}]})",
       "<RGYB", "tilted by 45 degrees (sampled left, top, right, bottom)"},
      {R"({"name": "C", "components": [{"type": "Canvas"}], "children": [{"name": "Q", "components": [
          {"type": "UiRect", "size": [333.333, 333.333]}, {"type": "UiImage", "art": "art/test/quarters.svg", "fill": 0.5,
           "fillDirection": "horizontal"}]}]})",
       "R.B.", "filled half way from the left"},
      {R"({"name": "C", "components": [{"type": "Canvas"}], "children": [{"name": "Q", "components": [
          {"type": "UiRect", "size": [333.333, 333.333]}, {"type": "UiImage", "art": "art/test/quarters.svg", "fill": 0.5,
           "fillDirection": "vertical"}]}]})",
       "..BY", "filled half way from the bottom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The grey background matches none of the four colours, so the part a fill leaves out reads as
    // '.'.
    writeProject({{"Parts", std::string(R"({"objects": [)") + cameraObject("#808080") + "," + c.object + "]}"}});
    ASSERT_TRUE(makeEngine());
    ASSERT_TRUE(e().loadSceneNow("Parts"));
    frames(1);
    Picture p = capture();
    // The quad spans 2 x 2 world units (333 px) around the centre: sample the
    // middle of each quarter.
    const int cx = 750, cy = 500, q = 83;
    std::string got;
    // Top left comes first, and the top is cy + q because y counts upwards. The 83 px are a
    // quarter of the quad's 333.
    got += quarterColor(p.at(cx - q, cy + q));
    got += quarterColor(p.at(cx + q, cy + q));
    got += quarterColor(p.at(cx - q, cy - q));
    got += quarterColor(p.at(cx + q, cy - q));
    if (c.shows[0] == '<') {
      // Turned by 45 degrees, each quarter's middle lies 118 px from the
      // centre towards a side of the screen.
      const int d = 118;
      // The upright samples are thrown away: on a picture tilted by 45 degrees they fall on the
      // seams between two quarters. The distance is the diagonal of the 83 px offset, 83.3 x 1.414
      // = 118.
      got.clear();
      got += '<';
      got += quarterColor(p.at(cx - d, cy));
      got += quarterColor(p.at(cx, cy + d));
      got += quarterColor(p.at(cx + d, cy));
      got += quarterColor(p.at(cx, cy - d));
    }
    EXPECT_EQ(got, c.shows);
  }
}

TEST_F(SdlTest, APicturePresenterFollowsTheWindowSizeAndSavesPngs) {
  writeProject({{"One", R"({"objects": [)" + cameraObject() + R"(,
    {"name": "Logo", "components": [{"type": "Sprite", "art": "art/shell/logo.svg"}]}]})"}});
  ASSERT_TRUE(makeEngine({800, 600}));
  std::string why;
  // Nothing has been presented yet, so there is no frame to save: the call has to fail and give a
  // reason.
  EXPECT_FALSE(presenter().screenshot(dir_.str() + "/early.png", why));
  EXPECT_FALSE(why.empty());
  ASSERT_TRUE(e().loadSceneNow("One"));
  frames(1);
  const std::string file = dir_.str() + "/shot.png";
  ASSERT_TRUE(presenter().screenshot(file, why)) << why;
  SDL_Surface* read = IMG_Load(file.c_str());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->w, 800);
  EXPECT_EQ(read->h, 600);
  SDL_FreeSurface(read);
  // The new size shows in the capture only after another frame has been presented.
  e().setWindowSize({1200, 400});
  frames(1);
  EXPECT_EQ(capture().width(), 1200);
  // The folder is not created on the way. The call fails, and its reason must name the path so
  // that a player can see what went wrong.
  EXPECT_FALSE(presenter().screenshot(dir_.str() + "/no/such/folder/x.png", why));
  EXPECT_NE(why.find("no/such/folder"), std::string::npos) << why;
}

}  // namespace fizz::test
