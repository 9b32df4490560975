// The play loop as a player meets it: focus and minimising pause the game
// and its sound, M mutes, F11 and Alt+Enter switch fullscreen, F12 saves a
// screenshot, the app's settings come back next run; and the offscreen
// command line run that tests and machines without a display use.
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/sdl/app_settings.h"
#include "backends/sdl/play_loop.h"
#include "backends/sdl/sdl_audio.h"
#include "backends/sdl/sdl_presenter.h"
#include "sdl/sdl_fixture.h"

namespace fizz::test {
namespace {

// Base for the play loop tests: a one-room project with a picture to draw and looping music that
// starts by itself, so that pausing and muting have a sound to act on. Tests send SDL events with
// push and pressKey, and the loop takes them up in its next runFrame.
class LoopTest : public SdlTest {
 protected:
  void SetUp() override {
    // The base goes first, because writeProject needs the fixture it sets up.
    SdlTest::SetUp();
    writeProject({{"Room", R"({"objects": [)" + cameraObject() + R"(,
        {"name": "Logo", "components": [{"type": "Sprite", "art": "art/shell/logo.svg"}]},
        {"name": "Music", "components": [{"type": "SoundSource", "clip": "music", "loop": true, "playOnAwake": true}]}]})"}});
  }
  // Starts a loop on the test's own data. Tests that pass the same appFolder twice see the
  // settings of the earlier run.
  std::unique_ptr<PlayLoop> startLoop(const std::string& appFolder = {}) {
    PlayOptions o;
    o.offscreen = true;
    o.dataDirs = dataDirs();
    o.scene = "Room";
    o.quiet = true;
    o.appSettingsFolder = appFolder;
    auto loop = std::make_unique<PlayLoop>(o);
    std::string why;
    // EXPECT and not ASSERT, since googletest's fatal checks cannot be used in a function that
    // returns a value. After a failed start the caller still gets the loop.
    EXPECT_TRUE(loop->start(why)) << why;
    return loop;
  }
  // Queues a window event under the real window's id. SDL copies the event into its queue, so the
  // local one may go out of scope.
  static void push(Uint32 type, Uint8 windowEvent, SDL_Window* w) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    e.window.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
  }
  // Sends a key down alone, without a key up, and fills in just the key code and the modifiers.
  static void pressKey(SDL_Keycode k, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
};

// Runs a shell command and returns what it printed to both output streams. The process id in the
// file name keeps tests that run at the same time apart. Status is what std::system returns: 0
// stands for success, but another value is not the plain exit code.
std::string run(const std::string& command, int& status) {
  const std::string out = std::filesystem::temp_directory_path() / ("fizz-sdl-run-" + std::to_string(::getpid()));
  status = std::system((command + " >" + out + " 2>&1").c_str());
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  std::filesystem::remove(out);
  return s.str();
}

}  // namespace

TEST_F(LoopTest, LosingFocusOrMinimisingPausesTheGameAndItsSoundUntilItComesBack) {
  registerGameScripts();
  auto loop = startLoop();
  ASSERT_TRUE(loop->audio());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->runFrame());
  const auto frames = loop->engine().time().frameCount;
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_PausedMusic(), 0);

  struct Case {
    Uint8 away, back;
    const char* why;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, "focus"},
               {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, "minimised"}};
  auto before = frames;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The event is only queued here. The first of the five runFrame calls handles it, and all five
    // return true, since a paused loop keeps running without stepping the engine.
    push(SDL_WINDOWEVENT, c.away, loop->window());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(loop->runFrame());
    EXPECT_TRUE(loop->paused());
    EXPECT_EQ(loop->engine().time().frameCount, before) << "no frames while away";
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the music holds";
    push(SDL_WINDOWEVENT, c.back, loop->window());
    // A single call both takes up the return event and runs a frame. The count grows by exactly
    // one, so the time away is not caught up on.
    ASSERT_TRUE(loop->runFrame());
    EXPECT_FALSE(loop->paused());
    EXPECT_EQ(loop->engine().time().frameCount, before + 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    before = loop->engine().time().frameCount;
  }
}

// The window's software renderer: a see-through plain fill (the fader) is
// blended into the window's pixels, inside the view only.
TEST_F(LoopTest, AFadeBlendsIntoTheWindowInsideTheViewOnly) {
  auto loop = startLoop();
  SDL_Renderer* renderer = loop->presenter().renderer();
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
  if (SDL_strcmp(info.name, "software") != 0) GTEST_SKIP() << "not the software renderer";
  DrawList list;
  // The view runs from x = 100 to 1400, while the fade covers 0 to 750. It therefore lies partly
  // over the left bar, where it must leave no trace.
  list.windowSize = {1500, 1000};
  list.viewport = {100, 0, 1300, 1000};  // black bars left and right
  list.clearColor = {1, 0, 0, 1};
  DrawItem fade;
  fade.art = ArtTable::intern("art/common/fader.svg");
  fade.corners[0] = {0, 0};
  fade.corners[1] = {750, 0};
  fade.corners[2] = {750, 1000};
  fade.corners[3] = {0, 1000};
  fade.pixelSize = {750, 1000};
  fade.color = {1, 1, 1, 0.5f};
  list.items.push_back(fade);
  for (int i = 0; i < 3; ++i) loop->presenter().present(list);  // the fader's picture made
  SDL_Surface* s = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer));
  ASSERT_NE(s, nullptr);
  auto red = [&](int x, int y) {
    // The pitch is in bytes and a pixel takes four of them, hence the division. Green and blue are
    // checked at each point too, as a dark fade over pure red can change the red alone.
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    return static_cast<int>(r);
  };
  // The positions are given for a width of 1500 and scaled to the surface's real width. Half of
  // 255 is 127.5, which the tolerance of 2 around 128 allows for.
  const int w = s->w, h = s->h;
  EXPECT_EQ(red(w * 50 / 1500, h / 2), 0) << "the bar stays black";
  EXPECT_NEAR(red(w * 400 / 1500, h / 2), 128, 2) << "half faded";
  EXPECT_EQ(red(w * 1000 / 1500, h / 2), 255) << "beside the fade";
}

// A software window keeps last frame's pixels and draws only what changed:
// every change of an item gives the same pixels as drawing the frame whole,
// and touches only a part of the view.
TEST_F(LoopTest, AFrameDrawnWhereItChangedLooksAsDrawnWhole) {
  auto loop = startLoop();
  SdlPresenter& p = loop->presenter();
  // Without direct drawing there is no partial redraw to compare.
  if (!p.drawsDirectly()) GTEST_SKIP() << "not drawn directly into a software window";
  SDL_Surface* s = SDL_GetWindowSurface(loop->window());
  ASSERT_NE(s, nullptr);
  // Copies the pixels out, as the surface is overwritten by the next present. The copy takes in
  // the full pitch of each row.
  auto shown = [&] {
    const auto* px = static_cast<const std::uint32_t*>(s->pixels);
    std::vector<std::uint32_t> out(px, px + static_cast<std::size_t>(s->pitch / 4) * s->h);
    for (auto& v : out) v &= 0xFFFFFFu;  // the fourth byte is not shown
    return out;
  };
  // An upright item with its corners in the order bottom left, bottom right, top right, top left.
  auto quad = [](const char* art, float x, float y, float w, float h) {
    DrawItem it;
    it.art = ArtTable::intern(art);
    it.corners[0] = {x, y};
    it.corners[1] = {x + w, y};
    it.corners[2] = {x + w, y + h};
    it.corners[3] = {x, y + h};
    it.pixelSize = {w, h};
    it.color = {1, 1, 1, 1};
    return it;
  };
  DrawList base;
  base.windowSize = {1500, 1000};
  base.viewport = {0, 0, 1500, 1000};
  base.clearColor = {0.2f, 0.4f, 0.6f, 1};
  base.items.push_back(quad("art/shell/background.svg", 0, 0, 1500, 1000));
  base.items.push_back(quad("art/shell/logo.svg", 300, 500, 400, 200));
  base.items.push_back(quad("art/shell/play_button.svg", 650, 200, 200, 200));
  base.items.push_back(quad("art/shell/lock.svg", 1000, 600, 120, 120));
  DrawItem label;
  label.kind = DrawItem::Kind::Text;
  label.corners[0] = {1100, 100};
  label.corners[1] = {1400, 100};
  label.corners[2] = {1400, 200};
  label.corners[3] = {1100, 200};
  label.fontPixels = 60;
  label.color = {1, 1, 0.5f, 1};
  // The item holds only an offset and a length into the list's text. Changing "42" to "43" leaves
  // every field of the item as it was, so the change has to be found in the text itself.
  label.textOffset = 0;
  label.textLength = 2;
  base.text = "42";
  base.items.push_back(label);
  // Every picture made before it is drawn: none arrives between two presents.
  p.art().setExactSizes(true);

  struct Case {
    const char* why;
    std::function<void(DrawList&)> change;
    bool partial;  // drawn in part
  } cases[] = {
      {"nothing changed: nothing drawn", [](DrawList&) {}, true},
      {"moved", [](DrawList& l) { l.items[2].corners[0].x -= 37; l.items[2].corners[3].x -= 37;
                                  l.items[2].corners[1].x -= 37; l.items[2].corners[2].x -= 37; }, true},
      {"turned", [](DrawList& l) {
         DrawItem& it = l.items[3];
         // The turn is 0.4 radians about the lock's middle: 1000 + 60 and 600 + 60.
         const float c = std::cos(0.4f), sn = std::sin(0.4f), cx = 1060, cy = 660;
         for (Vec2& v : it.corners) v = {cx + (v.x - cx) * c - (v.y - cy) * sn, cy + (v.x - cx) * sn + (v.y - cy) * c};
       }, true},
      {"faded and tinted", [](DrawList& l) { l.items[1].color = {1, 0.5f, 0.5f, 0.5f}; }, true},
      {"its text changed", [](DrawList& l) { l.text = "43"; }, true},
      {"moved under another", [](DrawList& l) { for (Vec2& v : l.items[3].corners) v.y -= 60; }, true},
      {"an item fewer", [](DrawList& l) { l.items.pop_back(); }, true},
      {"two items more in the middle", [](DrawList& l) {
         // Two copies of the lock go in before the play button. The first is then moved 90 px to
         // the right and the second stays exactly under the original. The later items keep their
         // looks but move two places on in the list.
         l.items.insert(l.items.begin() + 2, 2, l.items[3]);
         for (Vec2& v : l.items[2].corners) v.x += 90;
       }, true},
      {"another background: drawn whole", [](DrawList& l) { l.clearColor = {0, 0, 0, 1}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case starts from a settled base frame, so the damage of the next present comes from the
    // case's own change and not from the case before.
    for (int i = 0; i < 3; ++i) p.present(base);  // every picture made, then settled
    DrawList next = base;
    c.change(next);
    p.present(next);
    // Read before the frame is drawn whole below, since that present would put its own damage in
    // place of this one.
    const std::vector<SDL_Rect> damage = p.lastDamage();
    long long area = 0;
    // Rectangles that overlap are counted twice, which makes the limit stricter. The limit is
    // 375,000 px, and the recoloured logo, for one, covers 400 x 200 = 80,000.
    for (const SDL_Rect& r : damage) area += static_cast<long long>(r.w) * r.h;
    if (c.partial)
      EXPECT_LT(area, 1500LL * 1000 / 4) << "only the changed part is drawn";
    else
      EXPECT_EQ(area, 1500LL * 1000);
    const std::vector<std::uint32_t> inPart = shown();
    // With partial redraw off the same list is drawn from scratch and serves as the reference. It
    // is switched on again at once for the next case.
    p.setPartialRedraw(false);
    p.present(next);
    p.setPartialRedraw(true);
    EXPECT_TRUE(inPart == shown()) << "the same pixels as the frame drawn whole";
  }
  // The comparison sees a wrong pixel: one left over from an earlier frame.
  p.present(base);
  // Flips every colour bit of the pixel at x = 700, y = 500, so it differs whatever the picture
  // shows there. Presenting the unchanged list whole then has to wipe it out, or the comparisons
  // above would prove nothing.
  static_cast<std::uint32_t*>(s->pixels)[s->pitch / 4 * 500 + 700] ^= 0x00FFFFFFu;
  const std::vector<std::uint32_t> stale = shown();
  p.setPartialRedraw(false);
  p.present(base);
  p.setPartialRedraw(true);
  EXPECT_FALSE(stale == shown());
}

TEST_F(LoopTest, WindowSizeFullscreenAndMuteAreRememberedBetweenRuns) {
  registerGameScripts();
  const std::string folder = dir_.str() + "/app";
  {
    // The first run lives in a block of its own, so it has ended before its settings are read
    // back.
    auto loop = startLoop(folder);
    ASSERT_TRUE(loop->runFrame());
    EXPECT_FALSE(loop->muted());
    pressKey(SDLK_m);
    ASSERT_TRUE(loop->runFrame());
    EXPECT_TRUE(loop->muted());
    // A volume of -1 asks SDL_mixer for the current value without setting one.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    SDL_SetWindowSize(loop->window(), 1100, 700);
    ASSERT_TRUE(loop->runFrame());
    EXPECT_EQ(loop->windowPoints(), (Vec2{1100, 700}));
    EXPECT_EQ(loop->engine().windowSize(), (Vec2{1100, 700})) << "the core draws for the new size";
    pressKey(SDLK_F11);
    ASSERT_TRUE(loop->runFrame());
    // The state after the first F11 is taken as it comes, and the two switches after it are
    // compared with it. The test thus checks the toggling without relying on the state the run
    // began in.
    const bool full = loop->fullscreen();
    pressKey(SDLK_RETURN, KMOD_LALT);
    ASSERT_TRUE(loop->runFrame());
    EXPECT_EQ(loop->fullscreen(), !full) << "Alt+Enter switches back";
    pressKey(SDLK_F11);
    ASSERT_TRUE(loop->runFrame());
    EXPECT_EQ(loop->fullscreen(), full);
  }
  AppSettings saved(folder);
  // The size must be the 1100 x 700 set on the window, whatever the fullscreen switches did after
  // it.
  EXPECT_TRUE(saved.muted());
  EXPECT_EQ(saved.windowSize(), (Vec2{1100, 700}));
  // The mute has to be in force right after start, before any frame has run.
  auto again = startLoop(folder);
  EXPECT_TRUE(again->muted());
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

TEST_F(LoopTest, F12SavesAScreenshotIntoTheDataFolder) {
  registerGameScripts();
  // Set before the loop starts and removed only after the frame that handles F12, so the lookup
  // finds it at either moment. Later tests in this process do not see it.
  setenv("FIZZ_DATA_DIR", dir_.str().c_str(), 1);
  auto loop = startLoop();
  // A frame runs before the key is sent, so there is a picture to save.
  ASSERT_TRUE(loop->runFrame());
  pressKey(SDLK_F12);
  ASSERT_TRUE(loop->runFrame());
  unsetenv("FIZZ_DATA_DIR");
  int found = 0;
  // If no screenshot was written and the folder is missing, the iterator throws and the test fails
  // there. The count also catches one key press that saves more than one file.
  for (auto& f : std::filesystem::directory_iterator(dir_.path() / "screenshots")) {
    ++found;
    SDL_Surface* s = IMG_Load(f.path().c_str());
    ASSERT_TRUE(s) << f.path();
    EXPECT_EQ(s->w, 1500);
    EXPECT_EQ(s->h, 1000);
    SDL_FreeSurface(s);
  }
  EXPECT_EQ(found, 1);
}

TEST_F(LoopTest, TheOffscreenCommandSavesAScreenshotOrSaysWhyNot) {
  // Variables written in front of the command reach that one process only. They point it at the
  // test's data and pick SDL drivers that need no display or sound device.
  const std::string env = "FIZZ_DATA_PATH=" + dir_.str() + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
  const std::string exe = std::string("\"") + FIZZ_APP_EXE + "\"";
  const std::string shot = dir_.str() + "/room.png";
  int status = 0;
  std::string out = run(env + exe + " --offscreen --scene Room --frames 5 --screenshot " + shot, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("screenshot saved to " + shot), std::string::npos) << out;
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_TRUE(s) << out;
  EXPECT_EQ(s->w, 1500);
  EXPECT_EQ(s->h, 1000);
  SDL_FreeSurface(s);

  // The picture of the first run still exists under this path, so a file there proves nothing. The
  // failure shows in the status and in the scene's name in the output.
  out = run(env + exe + " --offscreen --scene Nowhere --frames 5 --screenshot " + shot, status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("Nowhere"), std::string::npos) << out;

  out =
      run(env + exe + " --offscreen --scene Room --frames 2 --screenshot " + dir_.str() + "/missing/dir/x.png", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("missing/dir/x.png"), std::string::npos) << out;
}

}  // namespace fizz::test
