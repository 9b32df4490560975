// Nothing the hint points at is cut off: whenever the hint stands at a
// placement, what a press at its fingertip reaches (at both ends of the bob)
// is drawn wholly inside the view. Judged from the frame's draw list: the
// bounding box of every quad drawn for the pressed object and its subtree.
// The bot plays the game by the hint, and every placement it meets is judged;
// a planted object half off the edge shows the check can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "automation/bot.h"
#include "automation/recorder.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/backend/draw_list.h"
#include "engine/object.h"
#include "engine/script.h"
#include "engine/sprite.h"
#include "shell/Indicator.h"
#include "support/game_fixture.h"

namespace fizz::test {
namespace {

bool within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Objects whose art runs past one edge of the view by design, with why.
struct PastTheEdge {
  const char* path;
  const char* edge;  // "top"
  const char* why;
};
constexpr PastTheEdge kPastTheEdge[] = {
    {"Filler Head", "top", "the filler's rod runs up out of the view into the housing; the head is inside"},
};

// "" when what a press at `fingertip` reaches lies inside the view (or
// nothing is reached there); otherwise what sticks out, in words.
std::string pressedArtInView(Engine& e, Vec2 fingertip) {
  Camera* cam = e.mainCamera();
  if (!cam) return "";
  const Vec3 s = cam->worldToScreen({fingertip.x, fingertip.y, 0});
  SceneObject* hit = e.hitTest({s.x, s.y});
  if (!hit) return "";
  std::unordered_map<std::uint32_t, SceneObject*> bySlot;
  e.forEachObject([&](SceneObject& o) { bySlot[o.slotId().index] = &o; });
  const DrawList& dl = e.drawList();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const DrawItem& it : dl.items) {
    if (it.kind != DrawItem::Kind::Quad) continue;
    auto o = bySlot.find(it.sourceId);
    if (o == bySlot.end() || !within(o->second, hit)) continue;
    for (const Vec2& c : it.corners) {
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
  }
  if (x0 > x1) return "";  // nothing of it drawn: the hint-on-art check speaks for that
  const Viewport vp = dl.viewport;
  for (const PastTheEdge& p : kPastTheEdge)
    if (hit->path() == p.path && std::string(p.edge) == "top") y1 = std::min(y1, vp.y + vp.height);
  constexpr float kSlack = 1;  // pixels
  if (x0 >= vp.x - kSlack && y0 >= vp.y - kSlack && x1 <= vp.x + vp.width + kSlack &&
      y1 <= vp.y + vp.height + kSlack)
    return "";
  char buf[256];
  std::snprintf(buf, sizeof buf, "\"%s\" is drawn over x %.0f..%.0f, y %.0f..%.0f, the view is x %.0f..%.0f, y %.0f..%.0f",
                hit->path().c_str(), static_cast<double>(x0), static_cast<double>(x1), static_cast<double>(y0),
                static_cast<double>(y1), static_cast<double>(vp.x), static_cast<double>(vp.x + vp.width),
                static_cast<double>(vp.y), static_cast<double>(vp.y + vp.height));
  return buf;
}

// Plays along with the bot and judges each placement once it has stood for a
// few frames with the camera still.
class InViewWatcher : public Script {
  FIZZ_SCRIPT(InViewWatcher)
 public:
  static void describe(ClassBuilder<InViewWatcher>&) {}
  std::map<std::string, std::string>* problems = nullptr;  // placement -> what is wrong
  int* judged = nullptr;
  void lateFrame() override {
    const Indicator::Hint h = Indicator::last;
    Camera* cam = engine().mainCamera();
    const Vec3 camPos = cam ? cam->object().transform().position() : Vec3{};
    const bool same = h.pointed == last_.pointed && h.start == last_.start && h.bob == last_.bob;
    steady_ = same && camPos == camera_ ? steady_ + 1 : 0;
    last_ = h;
    camera_ = camPos;
    SceneObject* pointer = Indicator::indicator.get();
    if (!h.pointed || !pointer || !pointer->activeInHierarchy() || steady_ != 3) return;
    ++*judged;
    for (Vec2 end : {h.start, h.bob}) {
      const std::string why = pressedArtInView(engine(), end);
      char key[96];
      std::snprintf(key, sizeof key, "%s: hint (%.2f, %.2f)", engine().sceneName().c_str(),
                    static_cast<double>(end.x), static_cast<double>(end.y));
      if (!why.empty()) (*problems)[key] = why;
    }
  }

 private:
  Indicator::Hint last_{};
  Vec3 camera_{};
  int steady_ = 0;
};

class InView : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    static const bool registered = [] {
      ScriptRegistry::instance().add<InViewWatcher>();
      return true;
    }();
    (void)registered;
  }
};

TEST_F(InView, AnObjectHalfOffTheEdgeUnderTheFingertipIsReportedOneInsideIsNot) {
  load("LevelSelection");
  frames(2);
  auto plant = [&](const char* name, Vec2 at) {
    SceneObject& o = e().createObject(name);
    o.transform().setPosition({at.x, at.y, 0});
    Sprite* s = o.add<Sprite>();
    s->art.path = "art/common/star.svg";
    s->drawMode = DrawMode::Sized;
    s->size = {1, 1};
    s->sortingLayer = "Front";
    s->sortingOrder = 500;
    o.add<BoxCollider>()->size = {1, 1};
  };
  plant("Planted Off Edge", {4.3f, -1.0f});  // the view's right edge is x 4.5
  plant("Planted Inside", {-2.0f, -1.0f});
  frames(2);
  const std::string off = pressedArtInView(e(), {4.2f, -1.0f});
  EXPECT_NE(off.find("Planted Off Edge"), std::string::npos) << off;
  EXPECT_EQ(pressedArtInView(e(), {-2.0f, -1.0f}), "");
  EXPECT_EQ(pressedArtInView(e(), {-2.0f, 2.9f}), "") << "nothing pressable there";
}

struct Play {
  std::string choice;
  std::string until;
};

class InViewPlay : public InView, public ::testing::WithParamInterface<Play> {};

TEST_P(InViewPlay, EveryHintedObjectIsDrawnInsideTheView) {
  Session session(e());
  ASSERT_EQ(session.apply({{"op", "loadNow"}, {"scene", "Main Menu"}}), "");
  std::map<std::string, std::string> problems;
  int judged = 0;
  BotOptions o;
  o.until = GetParam().until;
  o.choices = {GetParam().choice};
  // The watcher goes into every scene the bot reaches.
  std::uint64_t loads = 0;
  o.print = [&](const std::string&) {
    if (e().scenesLoaded() == loads) return;
    loads = e().scenesLoaded();
    auto* w = e().createObject("In View Watch").add<InViewWatcher>();
    w->problems = &problems;
    w->judged = &judged;
  };
  Bot bot(session, o);
  const Bot::Result r = bot.run();
  ASSERT_TRUE(r == Bot::Result::Reached || r == Bot::Result::Finished) << bot.reason();
  EXPECT_GT(judged, 10) << "the watcher saw too few placements to speak for the game";
  for (auto& [where, why] : problems) ADD_FAILURE() << where << ": " << why;
}

INSTANTIATE_TEST_SUITE_P(Game, InViewPlay,
                         ::testing::Values(Play{"apple", ""}, Play{"vanilla", "Labeling"}),
                         [](const auto& p) { return p.param.choice; });

}  // namespace
}  // namespace fizz::test
