// The driver's protocol as an outside script sees it: a session as a table
// of commands and the parts of the replies that matter, then the bad lines
// and requests, each answered with one error line while the driver goes on.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "automation/driver.h"
#include "driver/json_match.h"
#include "driver/toys.h"
#include "engine/backend/draw_list.h"
#include "engine/sound.h"

namespace fizz::test {
namespace {

using nlohmann::json;

// Talks to a Driver as an outside script would, one line of JSON in and one out. send passes a
// line to Driver::handle, checks that the answer is a single line and parses it; a test calls
// handle directly where the raw text matters. State lasts from one send to the next: scene, frame
// number, pointer, settings and the unread log and sounds, so the order of the commands counts.
// Tests that need other options or a renderer destroy the driver and build a new one on the same
// engine.
class DriverProtocol : public ToyWorld {
 protected:
  // The base comes first because the driver is built on the engine that e() returns.
  void SetUp() override {
    ToyWorld::SetUp();
    driver_ = std::make_unique<Driver>(e(), [this](const std::string& l) { notes_.push_back(l); });
  }
  // The reverse of SetUp: the driver goes while the engine it was built on still exists.
  void TearDown() override {
    driver_.reset();
    ToyWorld::TearDown();
  }
  // A reply that is not valid JSON makes json::parse throw, which fails the test at the send that
  // caused it. Errors from the driver come back as ordinary values with an "error" member, so the
  // caller has to look for them.
  json send(const std::string& line) {
    const std::string reply = driver_->handle(line);
    EXPECT_EQ(reply.find('\n'), std::string::npos) << "a reply is one line";
    return json::parse(reply);
  }
  // Needed for plain literals: a const char* converts equally well to std::string and to json, so
  // without this overload such a call would be ambiguous.
  json send(const char* line) { return send(std::string(line)); }
  // Lets a test build a command from values. dump also does the escaping, which matters for names
  // with control characters.
  json send(const json& cmd) { return send(cmd.dump()); }

  std::unique_ptr<Driver> driver_;
  // Receives what the driver says outside its replies, such as the periodic state hashes.
  std::vector<std::string> notes_;
};

// One step of the session. Rows are compared by inclusion, so a reply may hold more members than
// the row names.
struct Row {
  const char* why;
  const char* command;
  const char* reply;  // the members that must be in the reply
};

// The sender is passed in because send is a protected member of the fixture, out of reach for a
// free function. A row that does not match is reported with its command and reply, and the later
// rows still run.
void play(DriverProtocol& t, std::function<json(const std::string&)> send, const std::vector<Row>& rows) {
  (void)t;
  for (const Row& r : rows) {
    const json reply = send(r.command);
    std::string why;
    EXPECT_TRUE(jsonIncludes(reply, json::parse(r.reply), why))
        << r.why << "\n  command: " << r.command << "\n  reply:   " << reply.dump() << "\n  " << why;
  }
}

TEST_F(DriverProtocol, a_session_through_every_command_gets_the_replies_outside_scripts_rely_on) {
  // Frame numbers run through the whole table. The load ends on frame 1, the two long frames give
  // 3 and a time of 1/60 + 2 x 0.5 = 1.016667, a plain step gives 4, and a tap costs two frames,
  // giving 6. Press, move and release cost one each, while the call with a number leaves the frame
  // at 11. The box's count adds up the same way: 1 from the tap, 2 after the button's click, 7
  // after add with 5. A row put in or taken out therefore shifts the numbers after it.
  const std::vector<Row> rows = {
      {"a fresh start has no scene", R"({"cmd":"scene"})", R"({"scene":null})"},
      {"a load lands after its frame", R"({"cmd":"load","scene":"Main Menu"})", R"({"scene":"Main Menu","frame":1})"},
      {"the scene is named", R"({"cmd":"scene"})", R"({"scene":"Main Menu"})"},
      {"frames of a chosen frame time", R"({"cmd":"step","frames":2,"dt":0.5})", R"({"frame":3,"time":1.016667})"},
      {"one frame by default", R"({"cmd":"step"})", R"({"frame":4})"},
      {"an object's parts, its place on the screen and its children", R"({"cmd":"find","path":"Box"})",
       R"({"found":true,"name":"Box","active":true,"live":true,"world":[1,1,0],"local":[1,1,0],"euler":[0,0,0],
           "scale":[1,1,1],"screen":[916.667,666.667],"components":["Sprite","BoxCollider"],"scripts":["DriverToy"],
           "collider":{"enabled":true,"trigger":false},
           "sprite":{"enabled":true,"size":[1,1],"color":[1,1,1,1],"order":2,"layer":"Default"},
           "animation":null,"text":null,"fill":null,"children":["Hidden"]})"},
      {"hidden objects are found; live tells", R"({"cmd":"find","path":"Box/Hidden"})",
       R"({"found":true,"active":false,"live":false})"},
      {"no such object", R"({"cmd":"find","path":"Box/Nothing"})", R"({"found":false})"},
      {"UI parts: text, fill, the rect's centre on screen", R"({"cmd":"find","path":"Canvas/Label"})",
       R"({"found":true,"text":"hello","fill":0.25,"screen":[100,50],"collider":null,"sprite":null})"},
      {"a switched-off collider and a stopped animation", R"({"cmd":"find","path":"Wheel"})",
       R"({"collider":{"enabled":false,"trigger":false},"animation":{"enabled":false}})"},
      {"every object with a script class", R"({"cmd":"findscript","class":"DriverToy"})",
       R"({"paths":["Box","Wheel","Doomed"]})"},
      {"a tap is a press, a frame, a release, a frame", R"({"cmd":"tap","world":[1,1]})", R"({"frame":6,"hit":"Box"})"},
      {"the tap did what the box does: the wheel is on", R"({"cmd":"find","path":"Wheel"})",
       R"({"collider":{"enabled":true}})"},
      {"a script's field", R"({"cmd":"field","path":"Box","script":"DriverToy","field":"count"})", R"({"value":1})"},
      {"a reference field reads as a path", R"({"cmd":"field","path":"Box","script":"DriverToy","field":"next"})",
       R"({"value":"Wheel"})"},
      {"a UI press reports the UI element", R"({"cmd":"press","screen":[100,50]})",
       R"({"frame":7,"hit":"Canvas/Label"})"},
      {"the button clicks on release over it", R"({"cmd":"release"})", R"({"frame":8})"},
      {"the click called Box.bump", R"({"cmd":"field","path":"Box","script":"DriverToy","field":"count"})",
       R"({"value":2})"},
      {"a press over nothing", R"({"cmd":"press","world":[4,-2.5]})", R"({"hit":null})"},
      {"a move while down is a drag step", R"({"cmd":"move","world":[3,-2]})", R"({"frame":10})"},
      {"release", R"({"cmd":"release"})", R"({"frame":11})"},
      {"a call with a number, as a button does",
       R"({"cmd":"call","path":"Box","script":"DriverToy","method":"add","arg":5})", R"({"ok":true,"frame":11})"},
      {"it counted", R"({"cmd":"field","path":"Box","script":"DriverToy","field":"count"})", R"({"value":7})"},
      {"a call with a text", R"({"cmd":"call","path":"Box","script":"DriverToy","method":"say","arg":"hi"})",
       R"({"ok":true})"},
      {"class-level state", R"({"cmd":"get","class":"DriverToy","field":"finished"})", R"({"value":1})"},
      {"set a flag", R"({"cmd":"set","class":"DriverToy","field":"flag","value":true})", R"({"ok":true})"},
      {"it is set", R"({"cmd":"get","class":"DriverToy","field":"flag"})", R"({"value":true})"},
      {"a reference by path, hidden objects too",
       R"({"cmd":"set","class":"DriverToy","field":"remembered","value":"Box/Hidden"})", R"({"ok":true})"},
      {"read back as the path", R"({"cmd":"get","class":"DriverToy","field":"remembered"})",
       R"({"value":"Box/Hidden"})"},
      {"null empties it", R"({"cmd":"set","class":"DriverToy","field":"remembered","value":null})", R"({"ok":true})"},
      {"empty", R"({"cmd":"get","class":"DriverToy","field":"remembered"})", R"({"value":null})"},
      {"the hint pointer of this scene is registered", R"({"cmd":"get","class":"Indicator","field":"indicator"})",
       R"({"value":"Hint"})"},
      {"the box's tap hid the hint; the pointer stays where it stood", R"({"cmd":"hint"})",
       R"({"active":false,"world":[5,5]})"},
      {"sounds since the start", R"({"cmd":"sounds"})",
       R"({"events":[{"source":"Beeper","clip":"click","action":"play"}]})"},
      {"and none since the last call", R"({"cmd":"sounds"})", R"({"events":[]})"},
      {"no settings yet", R"({"cmd":"prefs"})", R"({"prefs":{}})"},
      {"a setting", R"({"cmd":"setpref","key":"IsWeRated","value":1})", R"({"ok":true})"},
      {"another", R"({"cmd":"setpref","key":"ConsentSet","value":0})", R"({"ok":true})"},
      {"one goes", R"({"cmd":"delpref","key":"ConsentSet"})", R"({"ok":true})"},
      {"what is kept", R"({"cmd":"prefs"})", R"({"prefs":{"IsWeRated":1}})"},
      {"the back key loads the back-key scene", R"({"cmd":"back"})", R"({"frame":12})"},
      {"there", R"({"cmd":"scene"})", R"({"scene":"Other"})"},
      {"back to the room", R"({"cmd":"load","scene":"Main Menu"})", R"({"scene":"Main Menu"})"},
      {"a press whose object the press itself replaces still names it", R"({"cmd":"press","world":[-2,-2]})",
       R"({"hit":"Doomed"})"},
      {"it loaded the other scene", R"({"cmd":"scene"})", R"({"scene":"Other"})"},
      {"release", R"({"cmd":"release"})", R"({})"},
      {"a new process, back on the first scene", R"({"cmd":"restart"})", R"({"scene":"Main Menu","frame":0})"},
      {"class-level state starts afresh", R"({"cmd":"get","class":"DriverToy","field":"finished"})", R"({"value":0})"},
      {"settings are kept", R"({"cmd":"prefs"})", R"({"prefs":{"IsWeRated":1}})"},
      {"the state hash", R"({"cmd":"hash"})", R"({"frame":0})"},
      {"quit", R"({"cmd":"quit"})", R"({"ok":true})"},
  };
  // The lambda picks the std::string overload of send and, being written inside the fixture's
  // test, may call it.
  play(
      *this, [this](const std::string& l) { return send(l); }, rows);
  // The quit command is answered like any other and leaves a request behind, which whoever runs
  // the driver can read here.
  EXPECT_TRUE(driver_->quitRequested());
  bool said = false;
  // Looks at the engine's log directly. The line is still there because no row of the table sends
  // the log command, which would have taken it.
  for (auto& l : Log::peek()) said |= l.text == "toy says hi";
  EXPECT_TRUE(said) << "the text call reached the script";
}

TEST_F(DriverProtocol, the_log_command_returns_the_lines_since_the_last_call) {
  send(R"({"cmd":"load","scene":"Main Menu"})");
  // Takes whatever the load wrote, so that the next read can be compared with the two spoken lines
  // exactly.
  send(R"({"cmd":"log"})");
  send(R"({"cmd":"call","path":"Box","script":"DriverToy","method":"say","arg":"one"})");
  send(R"({"cmd":"call","path":"Box","script":"DriverToy","method":"say","arg":"two"})");
  // Full equality instead of inclusion: it also proves that no other line came in and that no
  // "dropped" member is sent when nothing was lost.
  EXPECT_EQ(send(R"({"cmd":"log"})"), json::parse(R"({"lines":["toy says one","toy says two"]})"));
  EXPECT_EQ(send(R"({"cmd":"log"})"), json::parse(R"({"lines":[]})"));
}

TEST_F(DriverProtocol, log_and_sounds_replies_count_what_the_bounded_buffers_dropped) {
  send(R"({"cmd":"load","scene":"Main Menu"})");
  // Both buffers are emptied first, or older lines and sounds would take up room and raise the
  // dropped counts checked below.
  send(R"({"cmd":"log"})");
  send(R"({"cmd":"sounds"})");
  for (std::size_t i = 0; i < Log::kKeptLines + 3; ++i) Log::debug("line " + std::to_string(i));
  const json log = send(R"({"cmd":"log"})");
  EXPECT_EQ(log["lines"].size(), Log::kKeptLines);
  EXPECT_EQ(log["lines"][0], "line 3") << "the oldest lines go first";
  EXPECT_EQ(log["dropped"], 3);
  // The member is left out when the count is zero, so a script has to test for its presence.
  EXPECT_FALSE(send(R"({"cmd":"log"})").contains("dropped")) << "the count starts again after each read";

  // The source is made directly on the engine because the test needs a number of sounds that
  // depends on NullAudio::kKeptEvents: two more than fit, hence a dropped count of 2.
  auto& o = e().createObject("Beeper2");
  auto* s = o.add<SoundSource>();
  s->clip = {"click"};
  for (std::size_t i = 0; i < NullAudio::kKeptEvents + 2; ++i) s->playOnce(s->clip);
  const json sounds = send(R"({"cmd":"sounds"})");
  EXPECT_EQ(sounds["events"].size(), NullAudio::kKeptEvents);
  EXPECT_EQ(sounds["dropped"], 2);
}

TEST_F(DriverProtocol, the_hint_reply_gives_the_last_placement_and_where_the_pointer_is_now) {
  send(R"({"cmd":"load","scene":"Toy Room"})");
  // Loading alone does not point the hint; the script that does so acts in its start handler,
  // which needs this frame.
  send(R"({"cmd":"step","frames":1})");  // start handlers: the opener points the hint
  std::string why;
  const json h = send(R"({"cmd":"hint"})");
  // start and bob are the two ends of the pointer's movement, here from y 1 down to y 0.6 at the
  // same x.
  EXPECT_TRUE(jsonIncludes(h, json::parse(R"({"active":true,"start":[-3,1],"angle":180,"bob":[-3,0.6]})"), why))
      << h.dump() << " " << why;
  // After ten frames the pointer must have left the start and not have passed the target, so its y
  // lies in the range from 0.6 up to but not including 1. The exact value is left open because it
  // depends on the course of the movement.
  send(R"({"cmd":"step","frames":10})");
  const json later = send(R"({"cmd":"hint"})");
  EXPECT_LT(later["world"][1].get<float>(), 1.0f) << "the bob moves the pointer towards its target";
  EXPECT_GE(later["world"][1].get<float>(), 0.6f);
}

TEST_F(DriverProtocol, a_placement_left_from_the_last_scene_is_not_shown_by_the_new_pointer) {
  send(R"({"cmd":"load","scene":"Toy Room"})");
  send(R"({"cmd":"step","frames":3})");
  // Makes sure that a placement really was active in the first scene; otherwise the false expected
  // after the second load would prove nothing.
  ASSERT_EQ(send(R"({"cmd":"hint"})")["active"], true);
  send(R"({"cmd":"load","scene":"Main Menu"})");  // its pointer stands at (5, 5) and points at nothing
  std::string why;
  const json h = send(R"({"cmd":"hint"})");
  // The old start of (-3, 1) is still reported as the last placement, but active is false and
  // world is the new pointer's own place. A script should go by active before it uses start.
  EXPECT_TRUE(jsonIncludes(h, json::parse(R"({"active":false,"start":[-3,1],"world":[5,5]})"), why)) << h.dump() << why;
}

TEST_F(DriverProtocol, a_drag_by_press_move_and_release_moves_what_follows_the_pointer) {
  send(R"({"cmd":"load","scene":"Toy Room"})");
  // The hit names are checked before the drag, so that a press that misses the crate fails here
  // and not later as a wrong position.
  EXPECT_EQ(send(R"({"cmd":"tap","world":[-3,0]})")["hit"], "Button");
  EXPECT_EQ(send(R"({"cmd":"press","world":[0,0]})")["hit"], "Crate");
  // Three moves of half a unit, as a finger would make them. In the braces, pairs that begin with
  // a text become members of an object, while {x, 0} begins with a number and becomes the array
  // [x, 0].
  for (float x : {0.5f, 1.0f, 1.5f}) send(json{{"cmd", "move"}, {"world", {x, 0}}});
  const json crate = send(R"({"cmd":"find","path":"Crate"})");
  EXPECT_NEAR(crate["world"][0].get<float>(), 1.5f, 1e-3f);
  send(R"({"cmd":"release"})");
  // The release itself is enough to bring the crate back from 1.5 to 0; no further step is sent.
  EXPECT_NEAR(send(R"({"cmd":"find","path":"Crate"})")["world"][0].get<float>(), 0.0f, 1e-3f)
      << "dropped short of the target, it goes home";
}

TEST_F(DriverProtocol, the_same_seed_gives_the_same_draws) {
  send(R"({"cmd":"load","scene":"Main Menu"})");
  // One draw takes two commands: the call makes the script roll, and the get reads the result from
  // the class-level field. Nothing else may draw in between, or the sequences compared below would
  // shift.
  auto draw = [&] {
    send(R"({"cmd":"call","path":"Box","script":"DriverToy","method":"roll"})");
    return send(R"({"cmd":"get","class":"DriverToy","field":"draws"})")["value"].get<int>();
  };
  send(R"({"cmd":"seed","value":7})");
  const int first = draw();
  const int second = draw();
  // Seeding again with the same number must bring back both draws in the same order, not just the
  // first.
  send(R"({"cmd":"seed","value":7})");
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(draw(), second);
  // No load is needed afterwards, as a restart ends on the first scene, where the box stands. The
  // seed is not sent again either: 7 has to be remembered by the driver.
  send(R"({"cmd":"restart"})");
  EXPECT_EQ(draw(), first) << "a restart starts the generator from the last seed given";
}

TEST_F(DriverProtocol, the_tree_holds_every_root_with_its_children) {
  send(R"({"cmd":"load","scene":"Main Menu"})");
  const json t = send(R"({"cmd":"tree"})");
  std::vector<std::string> names;
  for (auto& r : t["roots"]) names.push_back(r["name"]);
  // The order of the roots is part of the check, and the index 1 used for the box below relies on
  // it.
  EXPECT_EQ(names, (std::vector<std::string>{"Main Camera", "Box", "Wheel", "Doomed", "Beeper", "Back Key", "Canvas",
                                             "Hint"}));
  const json& box = t["roots"][1];
  // An assertion that ends the test, because reading element 0 of an empty constant array is not
  // allowed in this JSON library.
  ASSERT_EQ(box["children"].size(), 1u);
  EXPECT_EQ(box["children"][0]["name"], "Hidden");
  // The child is listed although it is inactive; live is the member that tells a script so.
  EXPECT_EQ(box["children"][0]["live"], false);
  EXPECT_EQ(box["collider"]["enabled"], true) << "nodes carry the fields of find";
}

TEST_F(DriverProtocol, the_state_hash_goes_to_the_notes_every_n_frames) {
  // Removes the driver made by SetUp before another is built on the same engine with the hash
  // option set.
  driver_.reset();
  DriverOptions o;
  o.hashEvery = 3;
  driver_ = std::make_unique<Driver>(
      e(), [this](const std::string& l) { notes_.push_back(l); }, o);
  send(R"({"cmd":"load","scene":"Main Menu"})");
  // With the load on frame 1, five steps reach frame 6. The multiples of 3 on the way are 3 and 6,
  // which gives two notes.
  send(R"({"cmd":"step","frames":5})");  // frames 2 to 6
  ASSERT_EQ(notes_.size(), 2u);
  // rfind with start position 0 can match only at the very beginning, so this tests a prefix
  // without fixing the hash that follows it.
  EXPECT_EQ(notes_[0].rfind("hash frame 3: ", 0), 0u) << notes_[0];
  EXPECT_EQ(notes_[1].rfind("hash frame 6: ", 0), 0u) << notes_[1];
  // The prefix "hash frame 6: " is 14 characters long, so the rest is the bare hash. It must equal
  // the reply of the hash command because no frame runs between the note and that command.
  EXPECT_EQ(notes_[1].substr(14), send(R"({"cmd":"hash"})")["hash"]);
}

TEST_F(DriverProtocol, an_id_comes_back_with_its_reply_errors_included) {
  // The id may be a number or a text and comes back with its type kept, on success and on failure
  // alike, so a script can match replies to requests.
  EXPECT_EQ(send(R"({"cmd":"scene","id":41})")["id"], 41);
  const json e = send(R"({"cmd":"fly","id":"x"})");
  EXPECT_EQ(e["id"], "x");
  EXPECT_TRUE(e.contains("error"));
}

// One faulty line and a part of the error it must produce. A part is enough, so the wording around
// it may change without touching the table.
struct BadLine {
  const char* why;
  const char* line;
  const char* error;  // a part of the error text
};

TEST_F(DriverProtocol, a_bad_line_gets_one_error_naming_the_fault_and_the_driver_goes_on) {
  // Many of the cases need a scene in place: a call on Box with an unknown method should fail on
  // the method, not because there is no Box.
  send(R"({"cmd":"load","scene":"Main Menu"})");
  // Each line has one fault for the driver to name, and several sit just past a limit: 36001
  // frames against a cap of 36000, and 3000000000 for a setting that must fit in 32 bits. Errors
  // for unknown methods and class-level fields also list the known ones, so a new member of
  // DriverToy changes those texts.
  const std::vector<BadLine> cases = {
      {"not JSON", "hello there", "not JSON: hello there"},
      {"an empty line", "", "not JSON"},
      {"two values", R"({"cmd":"scene"}{"cmd":"scene"})", "not JSON"},
      {"not an object", "[1, 2]", "a command is a JSON object, not an array"},
      {"no command", "{}", "missing \"cmd\""},
      {"command of the wrong type", R"({"cmd":5})", "\"cmd\" must be a text, not a number"},
      {"unknown command", R"({"cmd":"fly"})", "unknown command \"fly\""},
      {"missing field", R"({"cmd":"load"})", "load: missing \"scene\""},
      {"scene not in the list", R"({"cmd":"load","scene":"Nowhere"})", "no scene \"Nowhere\" in the scene list"},
      {"a damaged scene file names the file", R"({"cmd":"load","scene":"Broken"})", "broken.json"},
      {"negative frames", R"({"cmd":"step","frames":-1})", "\"frames\" must be a whole number from 0"},
      {"a wait beyond the step cap", R"({"cmd":"step","frames":36001})", "from 0 to 36000"},
      {"frames beyond 64 bits", R"({"cmd":"step","frames":99999999999999999999})", "whole number out of range"},
      {"a number too large for a double", R"({"cmd":"step","frames":1e400})", "number overflow"},
      {"fractional frames", R"({"cmd":"step","frames":1.5})", "not a number with a fraction"},
      {"frame time of the wrong type", R"({"cmd":"step","dt":"fast"})", "\"dt\" must be a number of seconds"},
      {"frame time out of range", R"({"cmd":"step","dt":100})", "\"dt\" must be from 0 to 60 seconds"},
      {"no point", R"({"cmd":"press"})", "press: give either \"world\""},
      {"two points", R"({"cmd":"tap","world":[1,1],"screen":[1,1]})", "give either"},
      {"short point", R"({"cmd":"press","world":[1]})", "\"world\" must be [x, y] numbers"},
      {"point of the wrong type", R"({"cmd":"move","screen":"here"})", "\"screen\" must be [x, y] numbers, not a text"},
      {"release without a press", R"({"cmd":"release"})", "release: the pointer is not down"},
      {"no digits", R"({"cmd":"type"})", "type: missing \"digits\""},
      {"digits as a number", R"({"cmd":"type","digits":7})", "\"digits\" must be a text"},
      {"no digit at all", R"({"cmd":"type","digits":""})", "\"digits\" must hold 1 to 64 digits"},
      {"a letter among the digits", R"({"cmd":"type","digits":"12a4"})", "only the digits 0 to 9"},
      {"path of the wrong type", R"({"cmd":"find","path":3})", "\"path\" must be a text"},
      {"unknown class", R"({"cmd":"findscript","class":"Nope"})", "unknown script class \"Nope\""},
      {"call on no object", R"({"cmd":"call","path":"Nope","script":"DriverToy","method":"bump"})",
       "no object at \"Nope\""},
      {"call of an unknown class", R"({"cmd":"call","path":"Box","script":"Nope","method":"bump"})",
       "unknown script class \"Nope\""},
      {"call of an unknown method", R"({"cmd":"call","path":"Box","script":"DriverToy","method":"fly"})",
       "class DriverToy has no method \"fly\" (it has: bump, add, say, roll)"},
      {"call on an object without that script", R"({"cmd":"call","path":"Hint","script":"DriverToy","method":"bump"})",
       "no script DriverToy on \"Hint\""},
      {"a text for a number", R"({"cmd":"call","path":"Box","script":"DriverToy","method":"add","arg":"x"})",
       "DriverToy.add takes a whole number, not a text"},
      {"a number for a text", R"({"cmd":"call","path":"Box","script":"DriverToy","method":"say","arg":3})",
       "DriverToy.say takes a text"},
      {"an argument for none", R"({"cmd":"call","path":"Box","script":"DriverToy","method":"bump","arg":3})",
       "DriverToy.bump takes no argument"},
      {"an argument of no kind", R"({"cmd":"call","path":"Box","script":"DriverToy","method":"add","arg":1.5})",
       "\"arg\" must be a whole number or a text"},
      {"unknown class-level field", R"({"cmd":"get","class":"DriverToy","field":"nope"})",
       "class DriverToy has no class-level field \"nope\" (it has: finished, draws, flag, remembered)"},
      {"get of an unknown class", R"({"cmd":"get","class":"Nope","field":"x"})", "unknown script class \"Nope\""},
      {"set without a value", R"({"cmd":"set","class":"DriverToy","field":"finished"})", "set: missing \"value\""},
      {"set of the wrong type", R"({"cmd":"set","class":"DriverToy","field":"finished","value":"lots"})",
       "DriverToy.finished: "},
      {"set a reference to no object", R"({"cmd":"set","class":"DriverToy","field":"remembered","value":"Nope/No"})",
       "no object at \"Nope/No\""},
      {"unknown field of a script", R"({"cmd":"field","path":"Box","script":"DriverToy","field":"nope"})",
       "class DriverToy has no field \"nope\""},
      {"field on no object", R"({"cmd":"field","path":"Nope","script":"DriverToy","field":"count"})",
       "no object at \"Nope\""},
      {"setting of the wrong type", R"({"cmd":"setpref","key":"A","value":"x"})", "\"value\" must be a whole number"},
      {"setting out of range", R"({"cmd":"setpref","key":"A","value":3000000000})",
       "\"value\" must be a whole number from -2147483648"},
      {"setting without a key", R"({"cmd":"setpref","key":"","value":1})", "\"key\" must not be empty"},
      {"negative seed", R"({"cmd":"seed","value":-1})", "\"value\" must be a whole number from 0"},
      {"a screenshot outside its folder", R"({"cmd":"screenshot","path":"../x.png"})",
       "relative file name ending in .png"},
      {"an absolute screenshot path", R"({"cmd":"screenshot","path":"/tmp/x.png"})", "relative file name"},
      {"a screenshot that is not a PNG", R"({"cmd":"screenshot","path":"x.txt"})", "ending in .png"},
      {"no renderer given", R"({"cmd":"screenshot","path":"x.png"})", "no renderer in this build"},
      {"the ads commands are for later", R"({"cmd":"ads","show":"interstitial"})", "ads: "},
  };
  for (const BadLine& c : cases) {
    const json reply = send(std::string(c.line));
    // Ends the test at the first reply without an error, because the lines below read that member
    // from a constant value, where a missing key is not allowed.
    ASSERT_TRUE(reply.contains("error")) << c.why << ": " << reply.dump();
    // None of these lines carries an id, which would be a second member of the reply.
    EXPECT_EQ(reply.size(), 1u) << c.why << ": an error reply holds only the error";
    EXPECT_NE(reply["error"].get<std::string>().find(c.error), std::string::npos)
        << c.why << "\n  line:  " << c.line << "\n  error: " << reply["error"];
  }
  // An unknown command is echoed only in part: the name may be a megabyte.
  const json huge = send(json{{"cmd", std::string(1 << 20, 'z')}}.dump());
  // The name sent is 1048576 letters long; the first 64 come back, followed by three dots.
  EXPECT_EQ(huge["error"], "unknown command \"" + std::string(64, 'z') + "...\"");
  // None of them changed anything; the driver still answers.
  EXPECT_EQ(send(R"({"cmd":"scene"})")["scene"], "Main Menu");
  // The refused set and setpref lines above aimed at this field and at the settings, so 0 and an
  // empty object show that a bad value is rejected before anything is stored.
  EXPECT_EQ(send(R"({"cmd":"get","class":"DriverToy","field":"finished"})")["value"], 0);
  EXPECT_EQ(send(R"({"cmd":"prefs"})")["prefs"], json::object());
}

// Values nested far beyond any real command used to overflow the stack while
// the reply was built; they are refused at parse time, with a reply.
TEST_F(DriverProtocol, a_line_nested_too_deep_is_answered_with_an_error) {
  // Builds valid JSON of a chosen depth: nested(3) is [[[1]]]. Depth is thus the one thing wrong
  // with the lines below.
  auto nested = [](int levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a deep id", R"({"cmd":"scene","id":)" + nested(100000) + "}"},
      {"a deep set value", R"({"cmd":"set","class":"DriverToy","field":"finished","value":)" + nested(100000) + "}"},
      {"just over the cap", R"({"cmd":"scene","id":)" + nested(64) + "}"},
  };
  // The command object itself counts as a level, so 64 brackets inside it make 65 and go over the
  // cap. The two lines with 100000 levels cover a value that would be echoed and one that would be
  // stored.
  for (const auto& [why, line] : cases) {
    const json reply = send(line);
    ASSERT_TRUE(reply.contains("error")) << why;
    EXPECT_NE(reply["error"].get<std::string>().find("nested deeper than 64 levels"), std::string::npos)
        << why << ": " << reply["error"];
  }
  // 62 brackets and the object around them make 63 levels, within the cap, so the id must come
  // back whole.
  const json ok = send(R"({"cmd":"scene","id":)" + nested(62) + "}");
  EXPECT_FALSE(ok.contains("error")) << "a deep but sane id comes back";
  EXPECT_EQ(ok["id"].dump(), nested(62));
}

TEST_F(DriverProtocol, a_second_press_while_the_pointer_is_down_is_refused) {
  send(R"({"cmd":"load","scene":"Main Menu"})");
  send(R"({"cmd":"press","world":[1,1]})");
  // The refused presses must leave the first one as it was. That is why the release at the end
  // still succeeds; without a pointer down it would get an error of its own.
  EXPECT_NE(send(R"({"cmd":"press","world":[1,1]})")["error"].get<std::string>().find("already down"),
            std::string::npos);
  // A tap begins with a press, so it falls under the same rule.
  EXPECT_NE(send(R"({"cmd":"tap","world":[1,1]})")["error"].get<std::string>().find("already down"), std::string::npos);
  EXPECT_FALSE(send(R"({"cmd":"release"})").contains("error"));
}

TEST_F(DriverProtocol, invalid_text_in_a_reply_is_replaced_so_the_line_stays_valid) {
  // These two bytes cannot occur in UTF-8, and the error text quotes the line it was given. By
  // default the JSON library throws when it writes such text, so the bytes have to be replaced
  // before the reply is written. handle is called directly to keep the raw reply for both checks.
  const std::string reply = driver_->handle("\xff\xfe not json");
  json parsed;
  EXPECT_NO_THROW(parsed = json::parse(reply));
  EXPECT_NE(reply.find("not JSON"), std::string::npos);
}

// Returns the bytes as they are, without line-end conversion. A file that cannot be opened reads
// as an empty text, so the comparisons below fail on it without a crash.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names are sorted because the order of a directory listing is not defined. Links are listed like
// files and subfolders are not entered. A missing folder throws.
std::vector<std::string> folderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Stands in for a renderer and remembers the paths it is asked to write. The list belongs to the
// test, since the presenter is handed over to the driver and the test keeps no pointer to it.
class FakePresenter : public Presenter {
 public:
  explicit FakePresenter(std::vector<std::string>* saved) : saved_(saved) {}
  void present(const DrawList&) override { ++presented; }
  // Writes a small file where it is told, as a renderer would.
  bool screenshot(const std::string& path, std::string& why) override {
    std::ofstream out(path, std::ios::binary);
    out << "png";
    if (!out) why = "cannot write";
    saved_->push_back(path);
    // The stream is closed on return, so the file is complete before the caller goes on with it.
    return static_cast<bool>(out);
  }
  int presented = 0;

 private:
  std::vector<std::string>* saved_;
};

TEST_F(DriverProtocol, screenshots_are_saved_under_the_screenshot_folder_by_the_renderer_given) {
  driver_.reset();
  std::vector<std::string> saved;
  DriverOptions o;
  o.screenshotDir = dir().str();
  // The driver is given a way to make a presenter, not a finished one; the returned pointer passes
  // ownership to it.
  o.makePresenter = [&](Engine&) { return std::make_unique<FakePresenter>(&saved); };
  driver_ = std::make_unique<Driver>(e(), nullptr, o);
  send(R"({"cmd":"load","scene":"Main Menu"})");
  // The folder "shots" does not exist yet, so this also covers making the folders named in the
  // path.
  const json r = send(R"({"cmd":"screenshot","path":"shots/menu.png"})");
  ASSERT_FALSE(r.contains("error")) << r.dump();
  // Checks how often the renderer was asked, not which path it got, because the picture may be
  // written under a temporary name first.
  ASSERT_EQ(saved.size(), 1u);
  // The reply gives the full path of the finished file, not the relative name that was sent.
  EXPECT_EQ(r["path"], (dir().path() / "shots" / "menu.png").string());
  EXPECT_EQ(readFile(dir().path() / "shots" / "menu.png"), "png");
  EXPECT_EQ(folderNames(dir().path() / "shots"), std::vector<std::string>{"menu.png"}) << "no temporary left";

  // A control character in the name is refused before any folder is made.
  const json bad = send(json{{"cmd", "screenshot"}, {"path", std::string("made\0/x.png", 11)}});
  // The name holds a zero byte, so its length is given: 4 letters, the zero, the slash and the 5
  // characters of x.png make 11. Without it the text would end after "made".
  EXPECT_NE(bad["error"].get<std::string>().find("control characters"), std::string::npos) << bad.dump();
  EXPECT_FALSE(std::filesystem::exists(dir().path() / "made"));
  // Still one, so the renderer was not asked for the refused name.
  EXPECT_EQ(saved.size(), 1u);
}

// A link below the screenshot folder, to a folder or a file outside it, is
// never followed: a linked folder is refused, and a linked file name is
// replaced by the picture while the file it pointed at stays as it was.
TEST_F(DriverProtocol, screenshots_never_follow_a_link_out_of_their_folder) {
  driver_.reset();
  std::vector<std::string> saved;
  DriverOptions o;
  // The screenshot folder is placed one level down, which leaves room beside it for a folder that
  // lies outside but is still removed with the test's own directory.
  o.screenshotDir = (dir().path() / "shots").string();
  o.makePresenter = [&](Engine&) { return std::make_unique<FakePresenter>(&saved); };
  driver_ = std::make_unique<Driver>(e(), nullptr, o);
  const auto outside = dir().path() / "outside";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(dir().path() / "shots" / "real");
  std::filesystem::create_directory_symlink(outside, dir().path() / "shots" / "away");
  // A second link below a real folder, so that a check of the first part of a path alone would not
  // be enough.
  std::filesystem::create_directory_symlink(outside, dir().path() / "shots" / "real" / "deeper");
  { std::ofstream(outside / "target.png") << "precious"; }
  // This link stands where a picture will be saved, and writing through it would overwrite the
  // file outside.
  std::filesystem::create_symlink(outside / "target.png", dir().path() / "shots" / "over.png");
  send(R"({"cmd":"load","scene":"Main Menu"})");

  // The three paths meet a link as the first folder, a link below a real folder, and a link with a
  // folder still to be made behind it.
  for (const char* path : {"away/x.png", "real/deeper/x.png", "away/new/x.png"}) {
    const json r = send(json{{"cmd", "screenshot"}, {"path", path}});
    ASSERT_TRUE(r.contains("error")) << path;
    EXPECT_NE(r["error"].get<std::string>().find("is a link or not a folder"), std::string::npos) << r.dump();
  }
  // The listing would also show a folder "new", which the third path would have created behind the
  // link.
  EXPECT_TRUE(folderNames(outside) == std::vector<std::string>{"target.png"}) << "nothing written outside";
  // The refusal comes before the renderer is asked, so no picture is drawn for a path that cannot
  // be used.
  EXPECT_TRUE(saved.empty());

  const json r = send(R"({"cmd":"screenshot","path":"over.png"})");
  ASSERT_FALSE(r.contains("error")) << r.dump();
  EXPECT_EQ(readFile(outside / "target.png"), "precious");
  // is_symlink looks at the entry itself and does not follow it, so this tells a replaced link
  // from one that still points outside. The content is read afterwards, when it is known to come
  // from a real file in the folder.
  EXPECT_FALSE(std::filesystem::is_symlink(dir().path() / "shots" / "over.png"));
  EXPECT_EQ(readFile(dir().path() / "shots" / "over.png"), "png");
}

}  // namespace
}  // namespace fizz::test
