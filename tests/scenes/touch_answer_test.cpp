// Every touch answers, in every scene of the build: each object that takes
// a press where the player can reach it (a collider or a UI element a press
// at some point of it reaches, inside the view) is pressed and let go, and
// within half a second something must be heard (a sound started) or seen
// (an object that stood still moves, turns, grows, shows or hides; a new
// object; another scene). The presses follow one another in the state the
// last left, so a station's later pieces (the board's rows once the board is
// open) are pressed too; a press that leaves the scene starts it afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "automation/bot.h"
#include "automation/object_json.h"
#include "ads/RateUsScript.h"
#include "automation/recorder.h"
#include "engine/collider.h"
#include "engine/ui.h"
#include "support/game_fixture.h"

namespace fizz::test {
namespace {

struct Probe {
  std::string scene;
  std::string from;     // played into from here ("" : loaded itself)
  bool rateUs = false;  // the menu start that offers rate-us
};

void PrintTo(const Probe& p, std::ostream* os) {
  *os << "\"" << p.scene << "\"";
  if (!p.from.empty()) *os << " reached from \"" << p.from << "\"";
  if (p.rateUs) *os << " offering rate-us";
}

std::vector<Probe> probes() {
  return {{"Main Menu", ""},     {"Main Menu", "", true},    {"LevelSelection", ""},     {"Processing", ""},
          {"Labeling", ""},      {"bottleFilling", "Labeling"}, {"Packing", "Labeling"},
          {"Delivery", "Labeling"}, {"DeliverySubScene", "Labeling"}};
}

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWatchFrames = 30;  // half a second before and after the press

// What an object shows of itself: where it is, how it is turned and sized, whether it is seen.
struct Pose {
  Vec3 at, turn, size;
  bool shown = false;
  bool operator==(const Pose& o) const { return at == o.at && turn == o.turn && size == o.size && shown == o.shown; }
};
using Poses = std::map<std::uint32_t, Pose>;

Poses poses(Engine& e) {
  Poses out;
  e.forEachObject([&](SceneObject& o) {
    const Transform& t = o.transform();
    out[o.slotId().index] = {t.position(), t.eulerAngles(), t.lossyScale(), o.activeInHierarchy()};
  });
  return out;
}

bool takesPress(const SceneObject& o) {
  if (!o.activeInHierarchy() || o.pendingDestroy()) return false;
  // A UI element counts when it is a button; a panel's card only keeps
  // presses from what lies under it.
  if (const UiImage* img = o.get<UiImage>(); img && img->enabled() && img->catchesTouches && isUiObject(o))
    return o.get<UiButton>() != nullptr;
  for (auto& c : o.components())
    if (auto* col = kindCast<Collider>(c.get()); col && col->enabled()) return true;
  return false;
}

bool inView(Engine& e, Vec2 screen) {
  const Viewport vp = e.viewport();
  return screen.x > vp.x && screen.x < vp.x + vp.width && screen.y > vp.y && screen.y < vp.y + vp.height;
}

// A screen point where a press reaches the object, searched over its
// collider (its centre first) or its UI rect's centre.
std::optional<Vec2> pressPoint(Engine& e, SceneObject& o) {
  const std::optional<Vec2> centre = tapPoint(e, o);
  if (!centre) return std::nullopt;
  if (inView(e, *centre) && e.hitTest(*centre) == &o) return centre;
  if (isUiObject(o)) return std::nullopt;
  const std::optional<Vec2> w = screenToWorld(e, *centre);
  const Collider* col = o.get<Collider>();
  if (!w || !col) return std::nullopt;
  const Vec3 s = o.transform().lossyScale();
  Vec2 half{0.5f, 0.5f};
  if (auto* box = dynamic_cast<const BoxCollider*>(col)) half = {box->size.x * 0.5f, box->size.y * 0.5f};
  if (auto* circle = dynamic_cast<const CircleCollider*>(col)) half = {circle->radius, circle->radius};
  half = {std::fabs(half.x * s.x), std::fabs(half.y * s.y)};
  constexpr int kSteps = 4;  // a 9 x 9 grid over the collider's box
  for (int gy = -kSteps; gy <= kSteps; ++gy)
    for (int gx = -kSteps; gx <= kSteps; ++gx) {
      const Vec2 p{w->x + half.x * 0.95f * static_cast<float>(gx) / kSteps,
                   w->y + half.y * 0.95f * static_cast<float>(gy) / kSteps};
      const std::optional<Vec2> sp = worldToScreen(e, p);
      if (sp && inView(e, *sp) && e.hitTest(*sp) == &o) return sp;
    }
  return std::nullopt;
}

// The pressed object itself, what it holds, and its siblings with theirs
// (a switch's other face).
bool besideOf(const SceneObject& o, const SceneObject* pressed) {
  if (!pressed) return false;
  const SceneObject* around = pressed->parent() ? pressed->parent() : pressed;
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == pressed || (p->parent() == around && around != pressed)) return true;
  return false;
}

class TouchAnswersCheck : public GameTest {};

class TouchAnswers : public GameTest, public ::testing::WithParamInterface<Probe> {
 protected:
  // The scene as the player meets it, settled (fades and arrivals done).
  void reach(Session& session) {
    const Probe& p = GetParam();
    if (p.rateUs) RateUsScript::iterationCounter = 1;  // this start offers it
    ASSERT_EQ(session.apply({{"op", "loadNow"}, {"scene", p.from.empty() ? p.scene : p.from}}), "");
    if (!p.from.empty()) {
      BotOptions way;
      way.until = p.scene;
      Bot bot(session, way);
      ASSERT_EQ(bot.run(), Bot::Result::Reached) << bot.reason();
    }
    for (int i = 0; i < 150; ++i) session.step(kDt);
    ASSERT_EQ(e().sceneName(), p.scene);
    sounds();
  }
};

// Presses every object that takes a press, one after the other, in `scene`
// (reached and settled by `reach`, which is called again whenever a press
// has left it). Returns one line per press that was neither heard nor seen;
// `answered` counts the others.
std::vector<std::string> pressEverything(Engine& e, Session& session, const std::string& scene,
                                         const std::function<void()>& reach, int& answered) {
  std::vector<std::string> silent;
  std::set<std::string> pressed;
  answered = 0;
  int idle = 0;
  constexpr int kIdleTries = 8;  // four seconds
  auto sounds = [&] {
    NullAudio* a = e.nullAudio();
    return a ? a->takeEvents() : std::vector<SoundEvent>{};
  };
  sounds();
  for (int guard = 0; guard < 200; ++guard) {
    // The next object not pressed yet that a press reaches now.
    SceneObject* target = nullptr;
    Vec2 at{};
    e.forEachObject([&](SceneObject& o) {
      if (target || !takesPress(o) || pressed.count(o.path())) return;
      if (auto p = pressPoint(e, o)) {
        target = &o;
        at = *p;
      }
    });
    if (!target) {
      // Nothing new to press yet: wait a little for what comes next (a panel sliding in).
      if (++idle > kIdleTries) break;
      for (int i = 0; i < kWatchFrames; ++i) session.step(kDt);
      continue;
    }
    idle = 0;
    const std::string path = target->path();
    pressed.insert(path);
    // Half a second untouched: what moves or sounds on its own does not count.
    const Poses before = poses(e);
    for (int i = 0; i < kWatchFrames; ++i) session.step(kDt);
    const Poses still = poses(e);
    std::set<std::uint32_t> movers;
    for (auto& [slot, pose] : still)
      if (auto b = before.find(slot); b == before.end() || !(b->second == pose)) movers.insert(slot);
    std::set<std::string> ambient;
    for (const SoundEvent& s : sounds()) ambient.insert(s.source + " " + s.clip);
    if (e.hitTest(at) != target) continue;  // it moved away on its own meanwhile

    const std::uint64_t loads = e.scenesLoaded();
    const ObjectHandle pressedHandle = target;
    bool seen = false;
    session.pointerDown(at);
    session.step(kDt);
    session.pointerUp(at);
    for (int i = 0; i < kWatchFrames && !seen; ++i) {
      session.step(kDt);
      if (e.scenesLoaded() != loads) {
        seen = true;  // another scene
        break;
      }
      e.forEachObject([&](SceneObject& o) {
        if (seen || movers.count(o.slotId().index)) return;
        const Transform& t = o.transform();
        const Pose pose{t.position(), t.eulerAngles(), t.lossyScale(), o.activeInHierarchy()};
        auto s = still.find(o.slotId().index);
        // Something new, something shown or hidden anywhere (a panel, the
        // next step); a move only on the pressed object or beside it.
        seen = s == still.end() || s->second.shown != pose.shown ||
               (!(s->second == pose) && besideOf(o, pressedHandle.get()));
      });
    }
    bool heard = false;
    for (const SoundEvent& s : sounds())
      if (s.action != "stop" && !ambient.count(s.source + " " + s.clip)) heard = true;
    if (seen || heard)
      ++answered;
    else
      silent.push_back(scene + ": a press on \"" + path + "\" is neither heard nor seen");
    if (e.sceneName() != scene || e.scenesLoaded() != loads) {
      reach();  // left the scene: on with the rest in a fresh visit
      if (e.sceneName() != scene) break;
      sounds();
    }
  }
  return silent;
}

TEST_P(TouchAnswers, EveryObjectThatTakesAPressAnswersWithASoundOrAMotion) {
  const Probe& probe = GetParam();
  Session session(e());
  ASSERT_NO_FATAL_FAILURE(reach(session));
  int answered = 0;
  for (const std::string& line : pressEverything(e(), session, probe.scene, [&] { reach(session); }, answered))
    ADD_FAILURE() << line;
  EXPECT_GT(answered, 0) << probe.scene << ": nothing to press was found";
}

// The check finds a silent object: a collider with nothing behind it.
TEST_F(TouchAnswersCheck, FindsAnObjectThatTakesAPressAndStaysSilent) {
  Session session(e());
  auto plant = [&] {
    ASSERT_EQ(session.apply({{"op", "loadNow"}, {"scene", "LevelSelection"}}), "");
    for (int i = 0; i < 150; ++i) session.step(kDt);
    SceneObject& mute = e().createObject("Mute Box");
    mute.transform().setPosition({3.5f, -2.5f, -1});
    mute.add<BoxCollider>()->size = {0.8f, 0.8f};
  };
  plant();
  int answered = 0;
  const auto silent = pressEverything(e(), session, "LevelSelection", plant, answered);
  EXPECT_GT(answered, 0);
  ASSERT_EQ(silent.size(), 1u);
  EXPECT_NE(silent[0].find("\"Mute Box\""), std::string::npos) << silent[0];
}

INSTANTIATE_TEST_SUITE_P(EveryScene, TouchAnswers, ::testing::ValuesIn(probes()), [](const auto& p) {
  std::string n = p.param.scene + (p.param.rateUs ? "_rate_us" : "");
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

class TouchAnswersList : public GameTest {};

// The loading screen has nothing to press.
TEST_F(TouchAnswersList, EverySceneOfTheBuildIsPressedHere) {
  const auto all = probes();
  for (const SceneEntry& entry : e().sceneList()) {
    if (entry.name == "LoadingScene") continue;
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Probe& p) { return p.scene == entry.name; }))
        << "\"" << entry.name << "\" is not pressed in this test";
  }
}

}  // namespace
}  // namespace fizz::test
