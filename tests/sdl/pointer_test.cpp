// The pointer: mouse and touch events, in window points or fractions, reach
// the collider under them whatever the window's shape, bars and pixel
// density; a touch counts once; Escape and the system back key are the
// back key. Also through a real (offscreen) window and the play loop.
#include <cmath>

#include "engine/camera.h"
#include "backends/sdl/play_loop.h"
#include "backends/sdl/pointer_input.h"
#include "sdl/sdl_fixture.h"

namespace fizz::test {
namespace {

// The text opens with a comma because it is appended straight after the camera object inside a
// scene's "objects" array.
const char* kTargets = R"(,
  {"name": "Left", "position": [-3.5, -2], "components": [{"type": "BoxCollider", "size": [0.8, 0.8]}]},
  {"name": "Middle", "position": [0, 0], "components": [{"type": "BoxCollider", "size": [0.8, 0.8]}]},
  {"name": "Corner", "position": [4.2, 2.7], "components": [{"type": "BoxCollider", "size": [0.5, 0.5]}]})";

struct Target {
  const char* name;
  Vec2 world;
};
// These are the centres of the three colliders in kTargets, so a position changed there must
// change here too. Corner spans 3.95 to 4.45 across and 2.45 to 2.95 up, just inside the 9 by 6
// units a 3:2 view shows, so a small error in scale or bar offset misses it.
const Target kWorldPoints[] = {{"Left", {-3.5f, -2}}, {"Middle", {0, 0}}, {"Corner", {4.2f, 2.7f}}};

struct WindowCase {
  Vec2 points;    // window size in points
  float density;  // pixels per point
  const char* why;
};
const WindowCase kWindows[] = {
    {{1500, 1000}, 1, "the view's own shape"},        {{1000, 1000}, 1, "square: bars above and below"},
    {{2000, 900}, 1, "wide: bars left and right"},    {{750, 500}, 2, "high density: two pixels a point"},
    {{640, 960}, 1.5f, "portrait at one and a half"}, {{333, 777}, 3, "narrow odd window at three"},
    {{1280, 720}, 1.25f, "16:9 laptop at 125 %"},
};

// SDL's button events carry whole window points, so the position is rounded. The error is at most
// half a point, 1.5 pixels at density 3, far less than half the smallest target.
SDL_Event mouseButton(Uint32 type, float x, float y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<Sint32>(std::lround(x));
  e.button.y = static_cast<Sint32>(std::lround(y));
  return e;
}
// SDL gives touch positions as fractions of the window, 0 to 1 from the top left. The default id
// lets a down and its later motion or up belong to the same finger; another id makes a second
// finger.
SDL_Event finger(Uint32 type, float fx, float fy, SDL_FingerID id = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = fx;
  e.tfinger.y = fy;
  return e;
}
// A zeroed event leaves `repeat` at 0 and the scancode unknown, so this is a fresh press known by
// its keycode alone.
SDL_Event key(SDL_Keycode k) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  return e;
}

// Where a window point must be for the core's screen pixel `s`.
Vec2 pointsOf(Vec2 s, Vec2 pixels, float density) { return {s.x / density, (pixels.y - s.y) / density}; }

// Takes the queued events out of `in`, so a later drain sees just what came after this call. The
// test below relies on that when it counts two events.
std::vector<PointerEvent::Kind> kinds(Input& in) {
  std::vector<PointerEvent> evs;
  in.drainInto(evs);
  std::vector<PointerEvent::Kind> out;
  for (auto& e : evs) out.push_back(e.kind);
  return out;
}

}  // namespace

// Each target goes the full way round: the camera turns its world point into a screen pixel,
// pointsOf turns that into a window point, and PointerInput must undo the second step so that the
// engine's hit test finds the same collider.
TEST_F(SdlTest, APressAtAWorldPointReachesItsColliderInEveryWindowShapeAndDensity) {
  writeProject({{"Targets", std::string(R"({"objects": [)") + cameraObject() + kTargets + "]}"}});
  for (const WindowCase& w : kWindows) {
    SCOPED_TRACE(w.why);
    // Density scales the window to pixels: 1280 x 720 points at 1.25 give 1600 x 900. The engine
    // is built for the pixels, while the events below stay in points or fractions.
    const Vec2 pixels{std::round(w.points.x * w.density), std::round(w.points.y * w.density)};
    ASSERT_TRUE(makeEngine(pixels));
    ASSERT_TRUE(e().loadSceneNow("Targets"));
    PointerInput pointer;
    // Both sizes are needed before any event: the mouse is scaled from points to pixels, and touch
    // fractions are taken of the whole window.
    pointer.setGeometry(w.points, pixels);
    for (const Target& t : kWorldPoints) {
      SCOPED_TRACE(t.name);
      // The targets lie on the z 0 plane, so the point is projected from there. The result counts
      // pixels from the bottom left, bars included.
      const Vec3 s3 = e().mainCamera()->worldToScreen({t.world.x, t.world.y, 0});
      const Vec2 pt = pointsOf({s3.x, s3.y}, pixels, w.density);
      // Mouse, in window points.
      pointer.handle(mouseButton(SDL_MOUSEBUTTONDOWN, pt.x, pt.y), e().input());
      pointer.flush(e().input());
      e().step(1.0f / 60);
      // This has to be an ASSERT, since the next line dereferences the object.
      ASSERT_TRUE(e().pressedObject());
      EXPECT_EQ(e().pressedObject()->name(), t.name) << "mouse";
      // The mouse must let go, and a step must see it, before the finger goes down: one pointer
      // owns the press until it lifts, and the touch has to find the target by itself.
      pointer.handle(mouseButton(SDL_MOUSEBUTTONUP, pt.x, pt.y), e().input());
      e().step(1.0f / 60);
      // Touch, in fractions of the window.
      pointer.handle(finger(SDL_FINGERDOWN, pt.x / w.points.x, pt.y / w.points.y), e().input());
      e().step(1.0f / 60);
      ASSERT_TRUE(e().pressedObject());
      EXPECT_EQ(e().pressedObject()->name(), t.name) << "touch";
      pointer.handle(finger(SDL_FINGERUP, pt.x / w.points.x, pt.y / w.points.y), e().input());
      e().step(1.0f / 60);
    }
    // A press on a bar, or beside every target, reaches nothing.
    const Viewport vp = e().viewport();
    // Picks the middle of the left bar, or of the lower bar, or, without bars, a spot near the top
    // left. For 1500 x 1000 that spot is pixel (150, 900), about world (-3.6, 2.4), well above
    // Left at y -2. A viewport offset under one pixel does not count as a bar.
    const Vec2 outside = vp.x >= 1   ? Vec2{vp.x * 0.5f, pixels.y * 0.5f}
                         : vp.y >= 1 ? Vec2{pixels.x * 0.5f, vp.y * 0.5f}
                                     : Vec2{pixels.x * 0.1f, pixels.y * 0.9f};
    const Vec2 pt = pointsOf(outside, pixels, w.density);
    pointer.handle(mouseButton(SDL_MOUSEBUTTONDOWN, pt.x, pt.y), e().input());
    e().step(1.0f / 60);
    EXPECT_EQ(e().pressedObject(), nullptr) << "a press beside the targets";
    pointer.handle(mouseButton(SDL_MOUSEBUTTONUP, pt.x, pt.y), e().input());
    e().step(1.0f / 60);
  }
}

TEST(PointerInput, ATouchCountsOnceAndOnePointerOwnsThePressUntilItLifts) {
  PointerInput p;
  // Two pixels a point: the mouse position (100, 100) becomes pixel (200, 800), because y is also
  // flipped, (500 - 100) * 2.
  p.setGeometry({1000, 500}, {2000, 1000});
  Input in;
  // A touch, with the mouse events some platforms make from it.
  p.handle(finger(SDL_FINGERDOWN, 0.5f, 0.5f), in);
  // SDL marks mouse events it makes from a touch with SDL_TOUCH_MOUSEID in `which`. That mark is
  // what tells them from a real mouse and keeps the touch from counting twice.
  p.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 250, SDL_TOUCH_MOUSEID), in);
  p.handle(finger(SDL_FINGERMOTION, 0.6f, 0.5f), in);
  SDL_Event fakeMotion{};
  fakeMotion.type = SDL_MOUSEMOTION;
  fakeMotion.motion.which = SDL_TOUCH_MOUSEID;
  p.handle(fakeMotion, in);
  // A second finger and the real mouse while the first finger is down.
  p.handle(finger(SDL_FINGERDOWN, 0.1f, 0.1f, 9), in);
  p.handle(finger(SDL_FINGERUP, 0.1f, 0.1f, 9), in);
  // The real mouse presses while finger 7 still owns the pointer, so the press must be dropped,
  // not queued for when the finger lifts.
  p.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), in);
  p.handle(finger(SDL_FINGERUP, 0.6f, 0.5f), in);
  p.handle(mouseButton(SDL_MOUSEBUTTONUP, 500, 250, SDL_TOUCH_MOUSEID), in);
  using K = PointerEvent::Kind;
  // An extra Down or Up here would mean that a copied event, the second finger or the mouse got
  // through. The Move is there without a flush, because a waiting move is handed over before the
  // Up that follows it.
  EXPECT_EQ(kinds(in), (std::vector<K>{K::Down, K::Move, K::Up}));

  // Moves within a frame collapse to the latest; the right button is not the pointer.
  SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1);
  // If the right button were taken, it would own the press or add an event, and the count of two
  // below would fail.
  right.button.button = SDL_BUTTON_RIGHT;
  p.handle(right, in);
  p.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), in);
  // The five moves run from x 100 to 140 in points; only the last, 140 * 2 = 280 pixels, may come
  // out.
  for (int i = 0; i < 5; ++i) {
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100 + i * 10;
    m.motion.y = 100;
    p.handle(m, in);
  }
  // Hands over the waiting move. Without this call it would stay in PointerInput, as no release
  // follows to push it out.
  p.flush(in);
  std::vector<PointerEvent> evs;
  in.drainInto(evs);
  ASSERT_EQ(evs.size(), 2u);
  EXPECT_EQ(evs[0].kind, K::Down);
  EXPECT_EQ(evs[1].kind, K::Move);
  EXPECT_FLOAT_EQ(evs[1].screen.x, 280) << "the last move, in pixels";
  EXPECT_FLOAT_EQ(evs[1].screen.y, 800) << "bottom left origin";
  // Letting go while away (focus lost) releases at the last position.
  p.release(in);
  in.drainInto(evs);
  EXPECT_EQ(evs.back().kind, K::Up);
  // Once released, the pointer is free again, so the next press is not taken for a second one.
  EXPECT_FALSE(p.held());
}

TEST(PointerInput, EscapeAndTheSystemBackKeyAreTheBackKey) {
  struct Case {
    SDL_Keycode key;
    bool back;
  } cases[] = {{SDLK_ESCAPE, true}, {SDLK_AC_BACK, true}, {SDLK_BACKSPACE, false}, {SDLK_q, false}};
  for (const auto& c : cases) {
    // Each key gets its own Input and PointerInput, so a back press from one case cannot show up
    // in the next.
    Input in;
    PointerInput p;
    p.handle(key(c.key), in);
    // Keys handled between frames become readable only when a frame begins, so this call must come
    // before the check.
    in.beginFrame();
    EXPECT_EQ(in.backKeyDown(), c.back) << SDL_GetKeyName(c.key);
  }
  Input in;
  PointerInput p;
  SDL_Event repeat = key(SDLK_ESCAPE);
  // SDL sets `repeat` on the key-down events it sends while a key is held.
  repeat.key.repeat = 1;
  p.handle(repeat, in);
  in.beginFrame();
  EXPECT_FALSE(in.backKeyDown()) << "a held key's repeats are not presses";
}

TEST(PointerInput, DigitKeysOfTheRowAndTheKeypadAreTypedDigitsInOrder) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scan;
    int digit;  // -1: not a digit
  } cases[] = {{SDLK_0, SDL_SCANCODE_0, 0},
               {SDLK_7, SDL_SCANCODE_7, 7},
               {SDLK_KP_0, SDL_SCANCODE_KP_0, 0},
               {SDLK_KP_9, SDL_SCANCODE_KP_9, 9},
               {SDLK_AMPERSAND, SDL_SCANCODE_1, 1},  // a layout with symbols on the number row
               {SDLK_a, SDL_SCANCODE_A, -1},
               {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, -1}};
  for (const auto& c : cases) {
    Input in;
    PointerInput p;
    SDL_Event e = key(c.key);
    e.key.keysym.scancode = c.scan;
    // handle also reports whether the event was used: true for a digit, false for a key that means
    // nothing to the pointer.
    EXPECT_EQ(p.handle(e, in), c.digit >= 0) << SDL_GetKeyName(c.key);
    in.beginFrame();
    EXPECT_EQ(in.typedDigits(), c.digit >= 0 ? std::vector<int>{c.digit} : std::vector<int>{})
        << SDL_GetKeyName(c.key);
    EXPECT_FALSE(in.backKeyDown());
  }
  Input in;
  PointerInput p;
  // These events carry no scancode, so the keycode alone must be enough for a digit. The doubled 3
  // shows that equal digits are kept.
  for (SDL_Keycode k : {SDLK_3, SDLK_1, SDLK_3}) p.handle(key(k), in);
  SDL_Event repeat = key(SDLK_4);
  repeat.key.repeat = 1;
  p.handle(repeat, in);
  in.beginFrame();
  EXPECT_EQ(in.typedDigits(), (std::vector<int>{3, 1, 3})) << "in order; a held key's repeats are not typed";
  // No key came in since the last frame, so this call must replace the list with an empty one.
  in.beginFrame();
  EXPECT_TRUE(in.typedDigits().empty()) << "typed digits last one frame";
}

TEST_F(SdlTest, ThePlayLoopsWindowMapsTheMouseToTheSameCollider) {
  writeProject({{"Targets", std::string(R"({"objects": [)") + cameraObject() + kTargets + "]}"}});
  registerGameScripts();
  PlayOptions o;
  o.offscreen = true;
  // The temporary folder comes first in this list, so the scene written above is found before the
  // project in the source tree.
  o.dataDirs = dataDirs();
  o.scene = "Targets";
  o.offscreenSize = {900, 900};
  o.quiet = true;
  PlayLoop loop(o);
  std::string why;
  ASSERT_TRUE(loop.start(why)) << why;
  ASSERT_TRUE(loop.runFrame());
  EXPECT_EQ(loop.windowPixels(), (Vec2{900, 900}));
  EXPECT_EQ(loop.engine().windowSize(), (Vec2{900, 900}));
  const Vec3 s = loop.engine().mainCamera()->worldToScreen({4.2f, 2.7f, 0});
  // SDL counts y from the top, the camera from the bottom. At 100 pixels a unit with 150-pixel
  // bars above and below, Corner lies at pixel (870, 720), so the press goes to y 180. The window
  // has one pixel a point here, so no scaling is needed.
  SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, s.x, 900 - s.y);
  down.button.windowID = SDL_GetWindowID(loop.window());
  // SDL copies the event into its queue, so a local is enough; the next runFrame picks it up.
  SDL_PushEvent(&down);
  ASSERT_TRUE(loop.runFrame());
  ASSERT_TRUE(loop.engine().pressedObject());
  EXPECT_EQ(loop.engine().pressedObject()->name(), "Corner");
  // The back key reaches the game through the loop too.
  SDL_Event esc = key(SDLK_ESCAPE);
  SDL_PushEvent(&esc);
  ASSERT_TRUE(loop.runFrame());
  EXPECT_TRUE(loop.engine().input().backKeyDown());
}

}  // namespace fizz::test
