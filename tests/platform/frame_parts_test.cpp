// The parts the engine's frame runs over, each on its own: the delayed calls
// (order, dead scripts, calls made while others run), the scene request
// queue (the latest due request wins, later ones count down) and the
// pointer router over a world of its own (UI before colliders, one pointer).
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/delayed_calls.h"
#include "engine/engine.h"
#include "engine/overlay_layer.h"
#include "core/pointer_router.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "support/probe.h"
#include "support/temp_dir.h"

namespace fizz::test {
namespace {

// Delayed calls, the scene queue and the pointer router are made as locals and driven by hand,
// while the fixture's engine only supplies live objects and, when stepped, removes the destroyed
// ones. Probe scripts write their handler calls to a shared journal, and the tests compare its
// entries to check what ran and in what order. Because set-up and attaching also leave entries, a
// test clears the journal just before the calls it wants to see. The scene loader test needs no
// objects and works from a project file in a temporary folder.
class FramePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    journal().clear();
  }
  Probe& probe(const char* tag) {
    // The tag is set only after add(), so an awake entry written while attaching does not carry it
    // yet.
    auto* p = engine.createObject(tag).add<Probe>();
    p->tag = tag;
    return *p;
  }
  Engine engine;
};

TEST_F(FramePartsTest, DelayedCallsRunByDueTimeThenByOrderAndSkipTheDead) {
  DelayedCalls calls;
  Probe& a = probe("A");
  Probe& b = probe("B");
  Probe& c = probe("C");
  Probe& gone = probe("G");
  journal().clear();
  calls.add(b, "bump", 2.0);
  calls.add(c, "bump", 1.0);
  calls.add(a, "bump", 1.0);  // same time as C's: asked for later, runs later
  calls.add(gone, "bump", 0.5);
  engine.destroy(gone.object());
  // Only G's call, due at 0.5, falls within this pass.
  calls.runDue(0.9);
  EXPECT_TRUE(journal().empty()) << "an object being destroyed gets no call";
  // A call due exactly at the given time runs in that pass.
  calls.runDue(1.0);
  EXPECT_EQ(journal(), (std::vector<std::string>{"C.bump", "A.bump"}));
  // B's call at 2.0 is the one left. G's was dropped when its time came, not kept for later.
  EXPECT_EQ(calls.size(), 1u);
  engine.step(0.016f);  // the doomed object goes
  calls.add(a, "bump", 3.0);
  Probe* lost = &probe("L");
  calls.add(*lost, "bump", 3.0);
  engine.destroy(lost->object());
  engine.step(0.016f);
  // L's object is already gone here, not just marked, so its call has to be recognised as dead
  // without the script. The calls of B at 2.0 and A at 3.0 stay.
  calls.dropDead();
  EXPECT_EQ(calls.size(), 2u) << "the call of the destroyed script is forgotten";
  journal().clear();
  calls.runDue(5.0);
  EXPECT_EQ(journal(), (std::vector<std::string>{"B.bump", "A.bump"}));
  EXPECT_EQ(calls.size(), 0u);
}

TEST_F(FramePartsTest, ACallAskedForWhileCallsRunWaitsForTheNextPass) {
  DelayedCalls calls;
  Probe& a = probe("A");
  journal().clear();
  calls.add(a, "bump", 0.0);
  calls.runDue(0.0);
  calls.add(a, "bump", 0.0);  // as a handler would, after the pass
  EXPECT_EQ(journal().size(), 1u);
  // The second call was due at 0.0 as well, but adding it ran nothing; it takes another pass at
  // the same time to reach it.
  calls.runDue(0.0);
  EXPECT_EQ(journal().size(), 2u);
}

TEST(SceneLoaderTest, TheLatestDueLoadWinsAndLaterOnesCountDown) {
  TempDir dir;
  dir.write("scenes/project.json", R"({"scenes": [{"name": "One", "file": "scenes/one.json"},
    {"name": "Two", "file": "scenes/two.json"}]})");
  SceneLoader loader;
  ASSERT_TRUE(loader.loadProject({dir.str()}));
  ASSERT_EQ(loader.list().size(), 2u);
  EXPECT_EQ(loader.entry("Two")->file, "scenes/two.json");
  EXPECT_EQ(loader.entry("Three"), nullptr);
  EXPECT_FALSE(loader.resolve({"Three"})) << "a name not in the list";
  const auto own = loader.resolve({"", "/some/where/extra.json"});
  ASSERT_TRUE(own);
  EXPECT_EQ(own->name, "extra") << "a file of its own is named by its stem";
  EXPECT_TRUE(own->fullPath);

  auto one = *loader.resolve({"One"});
  auto two = *loader.resolve({"Two"});
  // A second request for the same scene, due one takeDue() later than the others.
  auto later = one;
  later.framesLeft = 1;
  loader.queue(one);
  loader.queue(later);
  loader.queue(two);
  // "One" and "Two" are both due and "Two" was queued last, so it wins and the due "One" is
  // discarded. The same call counts the waiting request down from 1 to 0.
  auto due = loader.takeDue();
  ASSERT_TRUE(due);
  EXPECT_EQ(due->name, "Two");
  EXPECT_FALSE(loader.idle());
  due = loader.takeDue();
  ASSERT_TRUE(due);
  EXPECT_EQ(due->name, "One");
  // Nothing is left after two takes from three requests, which shows that the beaten one was not
  // put off.
  EXPECT_TRUE(loader.idle());
  EXPECT_FALSE(loader.takeDue());
}

TEST_F(FramePartsTest, PointerRouterPrefersTheUiAndKeepsOnePointer) {
  auto& cam = engine.createObject("Main Camera");
  cam.transform().setLocalPosition({0, 0, -10});
  Camera* camera = cam.add<Camera>();
  Probe& world = probe("W");
  world.object().add<BoxCollider>()->size = {1, 1};
  engine.step(0.016f);
  PointerRouter router({&engine.roots(), [&] { return engine.viewport(); }, [&] { return camera; }});
  OverlayLayer overlay;
  Input input;
  const Vec3 at = camera->worldToScreen({0, 0, 0});
  const Vec2 centre{at.x, at.y};
  EXPECT_EQ(router.hitTest(centre), &world.object());
  // The box is one unit square around the world's origin, so a point by the window's corner is far
  // outside it.
  EXPECT_EQ(router.hitTest({1, 1}), nullptr);

  journal().clear();
  input.pointerDown(centre);
  input.pointerDown(centre);  // a second pointer while one is down: ignored
  router.route(input, overlay);
  EXPECT_EQ(entries(), (std::vector<std::string>{"W.press"}));
  EXPECT_EQ(router.pressedObject(), &world.object());
  // No new input arrived, yet a routing pass with the pointer held gives a drag.
  router.route(input, overlay);
  input.pointerUp(centre);
  router.route(input, overlay);
  // A single press is journaled although the pointer went down twice.
  EXPECT_EQ(entries(), (std::vector<std::string>{"W.press", "W.drag", "W.release"}));
  router.forget();
  EXPECT_EQ(router.pressedObject(), nullptr);
}

}  // namespace
}  // namespace fizz::test
