// The bot plays the drive and the shop with a rack as the earlier stations
// leave it, for every flavour: it taps the drive's button, shelves the
// twelve bottles by the shop's script and goes home to the menu; the
// shelved bottles show the flavour's drink and the chosen designs.
#include <algorithm>

#include "automation/bot.h"
#include "automation/recorder.h"
#include "delivery/delivery_support.h"

namespace fizz::test {
namespace {

class DeliveryPlaythrough : public DeliveryTest {
 protected:
  Bot::Result play(const std::string& until) {
    Session s(e());
    BotOptions o;
    o.until = until;
    o.print = [this](const std::string& l) { lines.push_back(l); };
    Bot bot(s, o);
    const Bot::Result r = bot.run();
    reason = bot.reason();
    return r;
  }
  std::string transcript() const {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s + "reason: " + reason;
  }
  std::vector<std::string> lines;
  std::string reason;
};

TEST_F(DeliveryPlaythrough, TheBotDrivesShelvesEveryBottleAndGoesHomeForEachFlavour) {
  const char* flavours[] = {"Apple", "Orange", "Grapes", "Cola"};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(flavours[f]);
    e().resetProcess();  // a new process: the last run's rack goes too
    lines.clear();
    carryRack(flavours[f], f + 1);
    load("Delivery");
    ASSERT_EQ(play("Main Menu"), Bot::Result::Reached) << transcript();
    SceneObject& rack = need("Bottles");
    int batch = 0;
    for (const char* set : kSets)
      for (const char* b : kBottles) {
        SceneObject& bt = *rack.findChild(std::string(set) + "/" + b);
        ++batch;
        EXPECT_FLOAT_EQ(bt.transform().localScale().y, 0.3f) << bt.path() << " shelved";
        EXPECT_EQ(bt.child(12)->get<Sprite>()->sortingLayer.substr(0, 5), "Props");
        SceneObject& liquid = *bt.findChild(std::string(flavours[f]) + "Flavor" + std::to_string(batch));
        EXPECT_EQ(liquid.get<Sprite>()->sortingLayer, "Props10") << liquid.path();
        EXPECT_TRUE(bt.findChild("Sticker " + std::to_string(f + 1))->activeSelf());
      }
    const long taps = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("DeliverySubScene: drag") != std::string::npos;
    });
    EXPECT_GE(taps, 12) << transcript();
  }
}

}  // namespace
}  // namespace fizz::test
