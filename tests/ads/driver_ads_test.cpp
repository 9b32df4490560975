// The driver's "ads" command and the --ads option: settings checked before
// anything is applied, the status it replies, closing a shown ad, the test
// panel and the parent gate, recorded and replayed like any other change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ParentGate.h"
#include "ads_support.h"
#include "automation/ads_command.h"
#include "automation/driver.h"
#include "automation/recorder.h"
#include "automation/state_hash.h"

namespace fizz::test {
namespace {

using nlohmann::json;

// Drives the ads command the way an outside client would: each test sends JSON text to a Driver
// built on the fixture's engine and reads the parsed reply, then checks the network, the gate or
// the scene directly. The driver lives inside the engine's lifetime, made after the base set-up
// and dropped before the base tear-down. The tests cover refused and accepted settings, the
// option's text form, one ad's course from showing to closing or clicking, and a recording played
// back to the same state.
class DriverAds : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    driver_ = std::make_unique<Driver>(e(), [](const std::string&) {});
    addAdsCommand(*driver_);
  }
  void TearDown() override {
    // The driver was built on e(), so it goes before the base fixture is torn down.
    driver_.reset();
    AdsTest::TearDown();
  }
  // Both directions pass through text, so the tests cover parsing and printing as well as the
  // command itself.
  json send(const json& request) { return json::parse(driver_->handle(request.dump())); }
  std::unique_ptr<Driver> driver_;
};

TEST_F(DriverAds, SettingsAreCheckedBeforeAnyIsApplied) {
  struct Case {
    json set;
    const char* error;  // "" = accepted
  };
  // The order matters: the accepted case comes first and leaves fillRate at 0.5, the value the
  // later refusals must keep. The last case pairs a valid fillRate of 0.2 with an unknown name,
  // and the whole set must be refused.
  const Case cases[] = {
      {{{"fillRate", 0.5}, {"loadSeconds", 2}}, ""},
      {{{"fillRate", 1.5}}, "fillRate must be from 0 to 1"},
      {{{"closeAfterSeconds", 9}}, "closeAfterSeconds must be from 0 to 5"},
      {{{"offline", 1}}, "\"offline\" must be true or false"},
      {{{"failNext", -2}}, "\"failNext\" must be a whole number"},
      {{{"fillRate", 0.2}, {"colour", "red"}}, "unknown ads setting \"colour\""},
  };
  for (const Case& c : cases) {
    const AdNetworkConfig before = net().config();
    const json reply = send({{"cmd", "ads"}, {"set", c.set}});
    if (*c.error) {
      ASSERT_TRUE(reply.contains("error")) << c.set.dump();
      // Only part of the message is matched, so the reply may put words around it.
      EXPECT_NE(reply["error"].get<std::string>().find(c.error), std::string::npos) << reply.dump();
      EXPECT_EQ(net().config().fillRate, before.fillRate) << "nothing applied: " << c.set.dump();
    } else {
      EXPECT_FALSE(reply.contains("error")) << reply.dump();
      // The 0.5 belongs to the single accepted case; another accepted case would need its own
      // expected value.
      EXPECT_EQ(reply["config"]["fillRate"], 0.5);
    }
  }
  // An unknown name beside "cmd" is refused too, not just one inside "set".
  EXPECT_TRUE(send({{"cmd", "ads"}, {"colour", 1}}).contains("error"));
}

TEST_F(DriverAds, TheOptionTakesTheSameSettings) {
  AdNetworkConfig c;
  std::string why;
  // A bare "offline" with no value switches the flag on, while rewardAfterClose spells its value
  // out.
  ASSERT_TRUE(parseAdsOption("fillRate=0.25,loadSeconds=3,failNext=2,offline,rewardAfterClose=true", c, why)) << why;
  EXPECT_FLOAT_EQ(c.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(c.loadSeconds, 3);
  EXPECT_EQ(c.failNext, 2);
  EXPECT_TRUE(c.offline);
  EXPECT_TRUE(c.rewardAfterClose);
  // In turn: a missing value, a value that is no number, an unknown name, and a fraction where a
  // whole number is needed.
  for (const char* bad : {"fillRate=", "fillRate=x", "speed=2", "failNext=1.5"}) {
    AdNetworkConfig d;
    EXPECT_FALSE(parseAdsOption(bad, d, why)) << bad;
  }
  // A flag takes 0 or 1 as well as false or true, and says so.
  AdNetworkConfig f;
  ASSERT_TRUE(parseAdsOption("offline=1,failToShow=0", f, why)) << why;
  EXPECT_TRUE(f.offline);
  EXPECT_FALSE(f.failToShow);
  EXPECT_FALSE(parseAdsOption("offline=yes", f, why));
  EXPECT_EQ(why, "\"offline\" takes 0 or 1 (or false or true), not \"yes\"");
}

// The steps build on each other: the same menu and network go from uninitialized to a closed ad,
// then a clicked ad, the test panel and a passed gate.
TEST_F(DriverAds, StatusCloseClickTestPanelAndGate) {
  load("Main Menu");
  frames(2);
  // Loading the menu alone does not initialize the ads; that takes the call to InitializeAds
  // below.
  EXPECT_EQ(send({{"cmd", "ads"}})["facade"]["initialized"], false);
  EXPECT_EQ(send({{"cmd", "ads"}, {"close", true}})["error"], "ads: no ad is shown");

  facade().InitializeAds();
  seconds(1.5f);
  facade().ShowInterstitial();
  json s = send({{"cmd", "ads"}});
  EXPECT_EQ(s["showing"], "interstitial");
  EXPECT_EQ(s["soundPaused"], true);
  // Asked straight after the ad appears, closing is refused; 1.1 seconds later the same request
  // succeeds.
  EXPECT_EQ(send({{"cmd", "ads"}, {"close", true}})["error"], "ads: the close button does not work yet");
  seconds(1.1f);
  s = send({{"cmd", "ads"}, {"close", true}});
  EXPECT_EQ(s["showing"], "");
  EXPECT_EQ(s["soundPaused"], false);
  // Stops the test here if there is no request, since the lines below read entry 0.
  ASSERT_FALSE(s["requests"].empty());
  EXPECT_EQ(s["requests"][0]["keywords"], json::array({"game"}));
  EXPECT_EQ(s["requests"][0]["childDirected"], true);
  EXPECT_EQ(s["requests"][0]["underAgeOfConsent"], true);
  EXPECT_EQ(s["requests"][0]["maxRating"], "G");
  EXPECT_EQ(s["requests"][0]["served"], (json{{"personalised", false}, {"rating", "G"}}));

  // A click: the ad hands over to the parent gate, which opens nothing by itself.
  EXPECT_EQ(send({{"cmd", "ads"}, {"click", true}})["error"], "ads: no ad is shown");
  seconds(1);
  facade().ShowInterstitial();
  s = send({{"cmd", "ads"}, {"click", true}});
  // The click takes the ad down at once, and the gate is looked for one frame later.
  EXPECT_EQ(s["showing"], "");
  frames(1);
  s = send({{"cmd", "ads"}});
  EXPECT_EQ(s["gateOpen"], true);
  EXPECT_EQ(s["facade"]["bannerCovered"], true) << "no banner over the gate";
  send({{"cmd", "ads"}, {"gate", "cancel"}});
  // Cancelling must not have opened an outside page.
  EXPECT_TRUE(services().opened.empty());
  // Only the boolean true is accepted; the number 1 is refused even though no ad is shown.
  EXPECT_EQ(send({{"cmd", "ads"}, {"click", 1}})["error"], "ads: \"click\" must be true");

  EXPECT_FALSE(need("Ads Test Panel").activeSelf());
  send({{"cmd", "ads"}, {"testPanel", true}});
  EXPECT_TRUE(need("Ads Test Panel").activeSelf());

  // The callback sets this local by reference, and it is checked right after the pass is sent,
  // with no frame stepped between.
  bool passed = false;
  ASSERT_TRUE(ParentGate::ask([&] { passed = true; }));
  EXPECT_EQ(send({{"cmd", "ads"}})["gateOpen"], true);
  send({{"cmd", "ads"}, {"gate", "pass"}});
  EXPECT_TRUE(passed);
  // The first pass closed the gate, so a second one has nothing to answer.
  EXPECT_TRUE(send({{"cmd", "ads"}, {"gate", "pass"}}).contains("error")) << "no gate open";
}

TEST_F(DriverAds, ChangesMadeByTheCommandAreRecordedAndReplayed) {
  // The process id in the name keeps test processes running side by side from writing the same
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fizz-ads-replay-" + std::to_string(::getpid()) + ".jsonl");
  std::string error;
  ASSERT_TRUE(driver_->session().startRecording(file.string(), error)) << error;
  for (const json& request : {
           json{{"cmd", "load"}, {"scene", "Main Menu"}},
           json{{"cmd", "ads"}, {"set", {{"fillRate", 0.25}, {"loadSeconds", 3}}}},
           json{{"cmd", "ads"}, {"testPanel", true}},
           json{{"cmd", "call"}, {"path", "Consent"}, {"script", "ConcentAndPolicy"}, {"method", "ShowPrivacy"}},
           json{{"cmd", "step"}, {"frames", 3}},
           json{{"cmd", "ads"}, {"gate", "pass"}},
           json{{"cmd", "step"}, {"frames", 5}},
       })
    ASSERT_FALSE(send(request).contains("error")) << request.dump();
  // A refused change is neither applied nor recorded.
  EXPECT_TRUE(send({{"cmd", "ads"}, {"set", {{"fillRate", 2}}}}).contains("error"));
  // This also shows that the gate was really open when the recorded pass reached it.
  ASSERT_TRUE(need("Prompts/Privacy Panel").activeSelf()) << "the gate passed opens the privacy panel";
  // Taken before the network is reset and the replay runs, as the state the replay must reach
  // again.
  const std::string recordedHash = hashText(stateHash(e()));
  driver_->session().stopRecording();

  int adsEntries = 0;
  std::ifstream in(file);
  // Lines without an "op" entry are passed over. The three counted are the settings, the test
  // panel and the gate; the refused fillRate of 2 must not add a fourth.
  for (std::string line; std::getline(in, line);)
    if (json entry = json::parse(line); entry.contains("op") && entry["op"]["op"] == "ads") ++adsEntries;
  EXPECT_EQ(adsEntries, 3);

  // Without this reset the 0.25 and 3 checked below could be left over from the recording run
  // instead of coming from the file.
  net().configure(AdNetworkConfig{});  // the network as a new run starts it
  // The replay runs on the same engine, and the recorded load of the main menu comes first among
  // the requests.
  Session replay(e());
  Replayer r(replay);
  ASSERT_TRUE(r.open(file.string())) << r.error();
  // The loop ends when stepFrame returns false, so the error is checked afterwards to tell a
  // failed replay from a finished one.
  while (r.stepFrame()) {
  }
  EXPECT_TRUE(r.error().empty()) << r.error();
  EXPECT_EQ(net().config().fillRate, 0.25f);
  EXPECT_EQ(net().config().loadSeconds, 3.0f);
  EXPECT_TRUE(need("Ads Test Panel").activeSelf());
  EXPECT_TRUE(need("Prompts/Privacy Panel").activeSelf());
  // The hash compares the state as a whole, beyond the few values checked one by one above.
  EXPECT_EQ(hashText(stateHash(e())), recordedHash);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace fizz::test
