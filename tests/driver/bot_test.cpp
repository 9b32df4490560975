// The playthrough bot on a toy station: it taps, drags and turns what the
// hint points at, does what the scene's script says where no hint is
// shown, reports being stuck (also when it keeps retrying a drop that never
// takes) and refuses a damaged script with the file and place.
#include "automation/bot.h"

#include <algorithm>

#include "automation/bot_script.h"
#include "driver/toys.h"

namespace fizz::test {
namespace {

// Writes a small station and, where needed, a script for it, lets the bot play from the given
// scene, and checks how the run ended and what it said. Files must be written before play is
// called, because the scene and its script are read during the run. play keeps the printed lines,
// the reason and the unused choices in the fixture, since the bot itself is gone when it returns;
// said and count then search the lines for a part of their text. The last tests skip the run and
// hand scripts straight to the parser.
class DriverBot : public ToyWorld {
 protected:
  // Takes the options by value, so filling in the default goal and the print callback does not
  // change the caller's copy, and one BotOptions can serve two runs. An empty reply from the
  // session means that the scene loaded.
  Bot::Result play(const std::string& scene, BotOptions o = {}) {
    Session s(e());
    EXPECT_EQ(s.apply({{"op", "loadNow"}, {"scene", scene}}), "");
    if (o.until.empty()) o.until = "Toy End";
    o.print = [this](const std::string& l) { lines.push_back(l); };
    Bot bot(s, o);
    const Bot::Result r = bot.run();
    reason = bot.reason();
    unused = bot.unusedChoices();
    return r;
  }
  bool said(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  int count(const std::string& part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
  std::string transcript() const {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s + "reason: " + reason;
  }
  void station(const std::string& text) { dir().write("scenes/station.json", text); }
  void script(const std::string& text) { dir().write("scenes/autoplay/Toy Room.json", text); }
  // Replaces each occurrence and goes on searching after the inserted text, so a replacement that
  // contains from is not matched again. from must not be empty, or the search would not end. If
  // from does not occur, the text comes back unchanged, so the pieces cut from kToyStation must
  // match it to the letter.
  static std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  }

  std::vector<std::string> lines;
  std::string reason;
  std::vector<std::string> unused;
};

TEST_F(DriverBot, following_the_hint_it_taps_drags_and_turns_then_its_script_taps_the_unhinted_button) {
  ASSERT_EQ(play("Toy Room"), Bot::Result::Reached) << transcript();
  EXPECT_TRUE(said("Toy Room: tap \"Button\" (the hint at (-3.00, 0.60))")) << transcript();
  EXPECT_TRUE(said("Toy Room: drag \"Crate\" (the hint at (0.00, 0.80)): dropped")) << transcript();
  // Only the minus sign is checked, as the handle is turned until it stops and the printed angle
  // depends on when that is.
  EXPECT_TRUE(said("Toy Room: turn \"Handle\" (the hint at (2.00, -1.90)): by -")) << transcript();
  EXPECT_TRUE(said("until it stopped turning")) << transcript();
  EXPECT_TRUE(said("Toy Room: tap \"Done\" (script step 1: the button that comes with no hint)")) << transcript();
  EXPECT_TRUE(said("Toy End: reached")) << transcript();
  EXPECT_EQ(DriverToy::finished, 3) << "button, crate and handle each ended their step";
  EXPECT_NE(reason.find("reached \"Toy End\""), std::string::npos) << reason;
}

TEST_F(DriverBot, the_lines_come_in_the_order_things_happened) {
  ASSERT_EQ(play("Toy Room"), Bot::Result::Reached) << transcript();
  auto at = [&](const std::string& part) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& l) { return l.find(part) != std::string::npos; }) -
           lines.begin();
  };
  EXPECT_LT(at("tap \"Done\""), at("Toy End: reached")) << transcript();
}

TEST_F(DriverBot, a_hint_that_points_at_nothing_leaves_it_stuck) {
  // Moves the hint to an empty corner. The place it points at is the bob, (4, 2.4), which the
  // messages print with two decimals as (4.00, 2.40).
  station(replaced(kToyStation, R"("hintStart": [-3, 1], "hintAngle": 180, "hintBob": [-3, 0.6])",
                   R"("hintStart": [4, 2.5], "hintAngle": 180, "hintBob": [4, 2.4])"));
  BotOptions o;
  o.stuckSeconds = 5;
  ASSERT_EQ(play("Toy Room", o), Bot::Result::Stuck) << transcript();
  EXPECT_TRUE(said("the hint at (4.00, 2.40) points at nothing that takes a press")) << transcript();
  EXPECT_EQ(count("points at nothing"), 1) << "said once, not every frame";
  EXPECT_NE(reason.find("stuck in \"Toy Room\": no new step for 5.00 s; the hint points at (4.00, 2.40)"),
            std::string::npos)
      << reason;
}

TEST_F(DriverBot, retrying_a_drop_that_never_takes_is_not_progress) {
  // The drag hint points far from the target: every drop fails, the crate
  // goes home and the hint comes back where it was.
  station(replaced(kToyStation, R"("dragHintStart": [3.3, 0.4], "dragHintAngle": 135, "dragHintBob": [3, 0.1])",
                   R"("dragHintStart": [-1.7, 2.4], "dragHintAngle": 135, "dragHintBob": [-2, 2.1])"));
  BotOptions o;
  o.stuckSeconds = 10;
  ASSERT_EQ(play("Toy Room", o), Bot::Result::Stuck) << transcript();
  EXPECT_GE(count("drag \"Crate\""), 3) << transcript();
  EXPECT_TRUE(said("it did not drop")) << transcript();
  // The press is still the last step counted, so neither the failed drops nor the returning hint
  // set the stuck time back to zero.
  EXPECT_NE(reason.find("last step: press \"Crate\""), std::string::npos) << reason;
}

TEST_F(DriverBot, a_script_can_do_the_whole_station_where_no_hint_is_shown) {
  station(replaced(kToyStation, R"("hint": true)", R"("hint": false)"));
  // With no hint the order has to come from the script: the turn waits until DriverToy.finished is
  // 2, which is after the button and the crate. Its -300 degrees in 2 s make 150 degrees a second.
  script(R"({"steps": [
    {"tap": "Button"},
    {"drag": {"from": "Crate", "to": "Target", "seconds": 0.5}},
    {"if": {"state": "DriverToy.finished", "is": 2},
     "turn": {"around": "Handle", "radius": 0.5, "from": 0, "degrees": -300, "seconds": 2}},
    {"when": "no hint", "tap": "Done"}
  ]})");
  ASSERT_EQ(play("Toy Room"), Bot::Result::Reached) << transcript();
  EXPECT_EQ(DriverToy::finished, 3) << transcript();
  // Messages number the script's steps from 1, while error places such as /steps/1 count from 0.
  EXPECT_TRUE(said("drag \"Crate\" to \"Target\" (script step 2)")) << transcript();
  EXPECT_TRUE(said("turn around \"Handle\" by -300.00 degrees (script step 3)")) << transcript();
}

TEST_F(DriverBot, choices_pick_script_steps_and_a_choice_nothing_asked_for_is_reported) {
  // The first step ends the run at once when the choice is given; the second is the ordinary way
  // out, used when it is not.
  script(R"({"steps": [{"if": {"choice": "shortcut"}, "finish": true}, {"when": "no hint", "tap": "Done"}]})");
  BotOptions o;
  o.choices = {"shortcut"};
  EXPECT_EQ(play("Toy Room", o), Bot::Result::Finished) << transcript();
  EXPECT_TRUE(unused.empty());

  lines.clear();
  newProcess();
  o.choices = {"long way"};
  EXPECT_EQ(play("Toy Room", o), Bot::Result::Reached) << transcript();
  // No step asks for this choice, so the run goes the ordinary way and hands the name back.
  EXPECT_EQ(unused, std::vector<std::string>{"long way"});
}

TEST_F(DriverBot, visit_conditions_count_the_visits_of_the_scene) {
  // Visits count from 1, so the first stay in the scene already meets the condition.
  script(R"({"steps": [{"if": {"visit": 1}, "finish": true}]})");
  EXPECT_EQ(play("Toy Room"), Bot::Result::Finished) << transcript();
}

TEST_F(DriverBot, reaching_the_wanted_scene_at_the_start_ends_at_once) {
  BotOptions o;
  o.until = "Toy Room";
  EXPECT_EQ(play("Toy Room", o), Bot::Result::Reached);
  EXPECT_EQ(DriverToy::finished, 0);
}

TEST_F(DriverBot, a_script_naming_unknown_state_stops_the_run_with_its_place) {
  script(R"({"steps": [{"back": true}, {"if": {"state": "Nobody.home"}, "back": true}]})");
  ASSERT_EQ(play("Toy Room"), Bot::Result::Failed);
  EXPECT_NE(reason.find("Toy Room.json: /steps/1/if: unknown script class \"Nobody\""), std::string::npos) << reason;
}

// error is a part of the expected message, so a case can leave out the file name or the end of the
// text.
struct BadScript {
  const char* why;
  const char* text;
  const char* error;
};

TEST_F(DriverBot, a_damaged_script_is_refused_with_the_file_and_json_pointer) {
  // The places follow the shape of the script: a lone condition is /if, while one in a list adds
  // its index, so a bad visit in the second condition is at /if/1/visit.
  const std::vector<BadScript> cases = {
      {"not JSON", "steps: tap", "s.json: /: not valid JSON"},
      {"no steps", R"({"step": []})", "s.json: /step: unknown key"},
      {"steps not a list", R"({"steps": {}})", "s.json: /steps: a script needs a \"steps\" array"},
      {"two actions", R"({"steps": [{"tap": [1, 2], "wait": 1}]})", "/steps/0: a step has exactly one of"},
      {"no action", R"({"steps": [{"note": "hm"}]})", "/steps/0: a step has exactly one of"},
      {"a typo", R"({"steps": [{"tapp": [1, 2]}]})", "/steps/0/tapp: unknown key"},
      {"a short point", R"({"steps": [{"tap": [1]}]})", "/steps/0/tap: expected [x, y] or an object path"},
      {"an unknown when", R"({"steps": [{"when": "later", "back": true}]})", "/steps/0/when: expected"},
      {"state without a dot", R"({"steps": [{"if": {"state": "flag"}, "back": true}]})",
       "/steps/0/if/state: expected \"Class.field\""},
      {"a visit of 0", R"({"steps": [{"if": [{"live": "A"}, {"visit": 0}], "back": true}]})",
       "/steps/0/if/1/visit: expected a visit number"},
      {"two conditions in one", R"({"steps": [{"if": {"live": "A", "hidden": "B"}, "back": true}]})",
       "/steps/0/if: a condition has exactly one"},
      {"a drag without its end", R"({"steps": [{"drag": {"from": [0, 0]}}]})", "/steps/0/drag: a drag needs"},
      {"a negative radius", R"({"steps": [{"turn": {"around": [0, 0], "radius": -1}}]})",
       "/steps/0/turn/radius: expected a number"},
      {"back must be true", R"({"steps": [{"back": 1}]})", "/steps/0/back: expected true"},
      // "near": a target standing at a place.
      {"near without its x", R"({"steps": [{"if": {"near": "Box"}, "back": true}]})",
       "/steps/0/if: \"near\" needs \"x\""},
      {"x without near", R"({"steps": [{"if": {"live": "Box", "x": 1}, "back": true}]})",
       "/steps/0/if/x: \"x\" goes with \"near\""},
      {"still not a flag", R"({"steps": [{"if": {"near": "Box", "x": 1, "still": 1}, "back": true}]})",
       "/steps/0/if/still: expected true or false"},
  };
  for (const BadScript& c : cases) {
    BotScript s;
    std::string error;
    EXPECT_FALSE(parseBotScript(c.text, "s.json", s, error)) << c.why;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.why << ": " << error;
    // A refused script must leave steps empty, so nothing half read can be run.
    EXPECT_TRUE(s.steps.empty()) << c.why;
  }
}

TEST_F(DriverBot, a_good_script_reads_into_steps_with_their_defaults) {
  BotScript s;
  std::string error;
  ASSERT_TRUE(parseBotScript(R"({"steps": [
      {"tap": "Canvas/Play"},
      {"when": "no hint", "after": 2, "repeat": true, "every": 3, "if": {"state": "states.labelling1", "is": false},
       "drag": {"from": [1, 2], "to": "Shelf"}}]})",
                             "s.json", s, error))
      << error;
  ASSERT_EQ(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[0].action, BotStep::Action::Tap);
  EXPECT_EQ(s.steps[0].at.path, "Canvas/Play");
  // The first step names only its action, so 0.5 s and no repeat are the defaults.
  EXPECT_FLOAT_EQ(s.steps[0].after, 0.5f);
  EXPECT_FALSE(s.steps[0].repeat);
  const BotStep& d = s.steps[1];
  EXPECT_EQ(d.when, BotStep::When::NoHint);
  EXPECT_FLOAT_EQ(d.after, 2);
  EXPECT_TRUE(d.repeat);
  EXPECT_FLOAT_EQ(d.every, 3);
  // A single condition object becomes a list of one, and its state text is split at the dot into
  // class and field.
  ASSERT_EQ(d.conditions.size(), 1u);
  EXPECT_EQ(d.conditions[0].cls, "states");
  EXPECT_EQ(d.conditions[0].field, "labelling1");
  EXPECT_EQ(d.conditions[0].value, false);
  // A pair of numbers fills world and a text fills path; a drag keeps its start in at and its end
  // in to.
  EXPECT_EQ(d.at.world, (Vec2{1, 2}));
  EXPECT_EQ(d.to.path, "Shelf");
}

}  // namespace
}  // namespace fizz::test
