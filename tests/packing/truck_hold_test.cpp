// The truck's hold shows each load as a crate of its own, side by side, in
// the child's own look: by the time the doors are tapped, each of the three
// places holds a copy of one set (every bottle, its liquid and the box), the
// copies drawn in front of the truck and standing apart.
#include <set>

#include "automation/bot.h"
#include "packing/packing_support.h"
#include "engine/sprite.h"

namespace fizz::test {
namespace {

class TruckHold : public PackingTest {};

int sprites(SceneObject& o) {
  std::vector<Sprite*> all;
  o.getInChildren<Sprite>(all, false);
  return static_cast<int>(all.size());
}

TEST_F(TruckHold, EveryLoadShowsAsItsOwnCrateInTheChildsLook) {
  Session session(e());
  ASSERT_EQ(session.apply({{"op", "loadNow"}, {"scene", "Packing"}}), "");
  std::vector<int> looks;
  std::set<int> xs;
  int shownWhenDoorsTapped = -1;
  BotOptions o;
  o.until = "LevelSelection";
  o.print = [&](const std::string& line) {
    if (shownWhenDoorsTapped >= 0 || line.find("tap \"MiniGame2/Car/") == std::string::npos) return;
    shownWhenDoorsTapped = 0;
    for (const char* place : {"MiniGame2/Car/Hold/Place 1", "MiniGame2/Car/Hold/Place 2", "MiniGame2/Car/Hold/Place 3"}) {
      SceneObject* look = e().findPath(std::string(place) + "/Look");
      if (!look) continue;
      ++shownWhenDoorsTapped;
      looks.push_back(sprites(*look));
      xs.insert(static_cast<int>(look->transform().position().x * 10));
    }
  };
  Bot bot(session, o);
  ASSERT_EQ(bot.run(), Bot::Result::Reached) << bot.reason();
  EXPECT_EQ(shownWhenDoorsTapped, 3);
  EXPECT_EQ(xs.size(), 3u) << "the three crates stand side by side, not on one spot";
  SceneObject* set = e().findPath("Bottles/BottleSet1");
  ASSERT_NE(set, nullptr);
  for (int n : looks) EXPECT_GE(n, 4 * 3 + 1) << "each bottle with its liquid and shine, and the box";
}

}  // namespace
}  // namespace fizz::test
