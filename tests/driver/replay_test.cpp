// Record and replay: a driven session written to a recording and played
// back in a new process prints the same state hashes at the same frames;
// a damaged recording stops with the file and line; the hash sees the
// state it is meant to see.
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "automation/driver.h"
#include "automation/state_hash.h"
#include "driver/toys.h"
#include "engine/settings.h"

namespace fizz::test {
namespace {

using nlohmann::json;

// The recording tests share one shape: write the file inside a block so the recording session is
// gone at its end, call newProcess, then play the file back through a new Session on e(). They
// differ in who drives it: a Driver taking JSON commands, or a Session called directly.
class DriverReplay : public ToyWorld {};

TEST_F(DriverReplay, a_driven_session_and_its_replay_print_the_same_hashes) {
  const std::string file = (dir().path() / "session.jsonl").string();
  std::vector<std::string> recorded, replayed;
  std::string finalHash;
  {
    DriverOptions o;
    // The interval must match the one given to setHashEvery for the replay below, or the two lists
    // would hold lines for different frames.
    o.hashEvery = 5;
    // The callback must receive nothing but the periodic hash lines here, since its list is
    // compared whole with the replay's. Command replies come back from handle instead.
    Driver d(
        e(), [&](const std::string& l) { recorded.push_back(l); }, o);
    std::string error;
    ASSERT_TRUE(d.session().startRecording(file, error)) << error;
    // Everything that changes the game from outside: input, loads, state,
    // settings, calls, the seed and a new process; random draws every frame.
    for (const char* line : {
             R"({"cmd":"load","scene":"Other"})",
             R"({"cmd":"step","frames":12,"dt":0.02})",
             R"({"cmd":"load","scene":"Main Menu"})",
             R"({"cmd":"tap","world":[1,1]})",
             R"({"cmd":"press","screen":[100,50]})",
             R"({"cmd":"move","screen":[120,60]})",
             R"({"cmd":"release"})",
             R"({"cmd":"set","class":"DriverToy","field":"flag","value":true})",
             R"({"cmd":"set","class":"DriverToy","field":"remembered","value":"Box/Hidden"})",
             R"({"cmd":"call","path":"Box","script":"DriverToy","method":"add","arg":4})",
             R"({"cmd":"setpref","key":"IsWeRated","value":1})",
             R"({"cmd":"seed","value":99})",
             R"({"cmd":"call","path":"Box","script":"DriverToy","method":"roll"})",
             R"({"cmd":"step","frames":7})",
             R"({"cmd":"back"})",
             R"({"cmd":"step","frames":23,"dt":0.035})",
             R"({"cmd":"restart"})",
             R"({"cmd":"load","scene":"Other"})",
             R"({"cmd":"step","frames":30})",
             R"({"cmd":"find","path":"Lonely"})",
         }) {
      const json r = json::parse(d.handle(line));
      ASSERT_FALSE(r.contains("error")) << line << " -> " << r.dump();
    }
    // Asked for after the last command, so it also covers whatever happened since the last
    // periodic line.
    finalHash = json::parse(d.handle(R"({"cmd":"hash"})"))["hash"];
    d.session().stopRecording();
  }
  // Guards the comparison below, because two empty lists would be equal too. The step commands
  // alone run 12 + 7 + 23 + 30 = 72 frames, which at one line per 5 frames is about 14 lines.
  ASSERT_GT(recorded.size(), 10u);

  newProcess();
  Session s(e());
  // Has to be set before replay, which plays the whole file in one call.
  s.setHashEvery(5, [&](const std::string& l) { replayed.push_back(l); });
  std::string error;
  ASSERT_TRUE(s.replay(file, error)) << error;
  EXPECT_EQ(replayed, recorded);
  EXPECT_EQ(hashText(stateHash(e())), finalHash);
  EXPECT_EQ(e().sceneName(), "Other");
  // The value was set before the restart command and is read after it, so the replayed restart
  // must keep the settings.
  EXPECT_EQ(e().settings().getInt("IsWeRated"), 1);
}

TEST_F(DriverReplay, a_replay_puts_back_the_settings_and_window_the_session_began_with) {
  const std::string file = (dir().path() / "start.jsonl").string();
  // Settings and window are changed before startRecording, so no operation in the file sets them;
  // they can only come back from the header's "prefs" and "window".
  e().settings().setInt("ConsentSet", 1);
  e().setWindowSize({1200, 900});
  {
    Session s(e());
    std::string error;
    ASSERT_TRUE(s.startRecording(file, error)) << error;
    s.apply({{"op", "loadNow"}, {"scene", "Main Menu"}});
    s.step(1.0f / 60);
  }
  newProcess();
  // A setting the recording knows nothing about. The size of 1 checked below holds only if replay
  // replaces the settings instead of merging into them.
  e().settings().setInt("Stray", 5);
  Session s(e());
  std::string error;
  ASSERT_TRUE(s.replay(file, error)) << error;
  EXPECT_EQ(e().settings().all().size(), 1u);
  EXPECT_EQ(e().settings().getInt("ConsentSet"), 1);
  EXPECT_EQ(e().windowSize(), (Vec2{1200, 900}));
  // One step gives one frame; the loadNow operation before it adds none.
  EXPECT_EQ(s.replayedFrames(), 1u);
}

TEST_F(DriverReplay, input_a_window_queued_is_written_down_with_its_typed_digits_in_order) {
  const std::string file = (dir().path() / "window.jsonl").string();
  {
    Session s(e());
    std::string error;
    ASSERT_TRUE(s.startRecording(file, error)) << error;
    s.apply({{"op", "loadNow"}, {"scene", "Main Menu"}});
    e().input().pointerDown({10, 20});
    e().input().digitKey(4);
    e().input().digitKey(0);
    e().input().backKey();
    // Must come after the input is queued and before step, so that the entries are written for the
    // frame that step is about to run.
    s.recordQueuedInput();
    s.step(1.0f / 60);
  }
  std::ifstream in(file);
  std::vector<json> inputs;
  // Keeps only the input entries; the header and the lines for operations and frames have no
  // "input" member and are passed over.
  for (std::string line; std::getline(in, line);)
    if (json j = json::parse(line); j.contains("input")) inputs.push_back(j);
  // An assertion that ends the test, since the lines below index up to inputs[3].
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(inputs[0]["input"], "down");
  // The back key was queued last but is written ahead of the digits. Only the digits' order among
  // themselves, 4 then 0, follows the typing.
  EXPECT_EQ(inputs[1]["input"], "back");
  // Compares the whole object, so an extra member in a digit entry would fail. The frame is 1
  // because nothing had been stepped when the input was recorded.
  EXPECT_EQ(inputs[2], (json{{"frame", 1}, {"input", "digit"}, {"digit", 4}}));
  EXPECT_EQ(inputs[3]["digit"], 0);

  newProcess();
  Session s(e());
  Replayer r(s);
  ASSERT_TRUE(r.open(file)) << r.error();
  // Exactly one frame is played, because the digits and the back key are then checked as input of
  // that frame.
  ASSERT_TRUE(r.stepFrame()) << r.error();
  EXPECT_EQ(e().input().typedDigits(), (std::vector<int>{4, 0}));
  EXPECT_TRUE(e().input().backKeyDown());
}

TEST_F(DriverReplay, a_play_loop_can_replay_one_frame_at_a_time) {
  const std::string file = (dir().path() / "loop.jsonl").string();
  {
    // No callback is passed, as this test looks at frame counts and not at hash lines.
    Driver d(e(), nullptr);
    std::string error;
    ASSERT_TRUE(d.session().startRecording(file, error)) << error;
    for (const char* line : {R"({"cmd":"load","scene":"Main Menu"})", R"({"cmd":"tap","world":[1,1]})",
                             R"({"cmd":"step","frames":3,"dt":0.1})"})
      ASSERT_FALSE(json::parse(d.handle(line)).contains("error")) << line;
    d.session().stopRecording();
  }
  newProcess();
  Session s(e());
  Replayer r(s);
  ASSERT_TRUE(r.open(file)) << r.error();
  std::vector<std::uint64_t> seen;
  while (r.stepFrame()) seen.push_back(e().time().frameCount);
  // stepFrame returns false both at the end and on a failure; an empty error tells that the loop
  // ended because the recording did.
  EXPECT_TRUE(r.error().empty()) << r.error();
  // The step command accounts for three of the six frames; load and tap together take the other
  // three, and these must be replayed as well.
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(r.frames(), 6u);
  EXPECT_EQ(DriverToy::finished, 1) << "the tap was replayed";
  EXPECT_FALSE(r.stepFrame()) << "the end stays the end";
}

// One broken recording: a label for failure messages, the file's text, and a part of the message
// that replay must give. The text is a std::string because one case is built at run time.
struct Damage {
  const char* why;
  std::string text;
  const char* error;
};

TEST_F(DriverReplay, a_damaged_recording_stops_with_the_file_line_and_reason) {
  const char* header = R"({"recording":"fizzworks","version":1,"seed":1,"window":[1500,1000],"prefs":{}})";
  // Columns count from 1. The cut-short line has 20 characters, so the error is at column 21, just
  // past its end; 1e400 begins at column 28 of its line, where the overflow is reported. In the
  // last case the padding alone is 1 MiB (1 << 20 bytes), so the members around it push the line
  // over the cap.
  const std::vector<Damage> cases = {
      {"empty", "", "empty recording"},
      {"not a recording", R"({"hello":1})", ":1: not a fizzworks recording"},
      {"another version", R"({"recording":"fizzworks","version":2,"seed":1,"window":[1,1],"prefs":{}})",
       ":1: recording version 2"},
      {"cut short", "HEADER\n{\"frame\":1,\"frames\":", ":2: not valid JSON at column 21"},
      {"a window no screen has", R"({"recording":"fizzworks","version":1,"seed":1,"window":[1e30,1e30],"prefs":{}})",
       ":1: \"window\" must be [width, height], each from 1 to 16384"},
      {"a header member of another kind", R"({"recording":5,"version":1,"seed":1,"window":[1,1],"prefs":{}})",
       ":1: type must be string"},
      {"a number too large for a double", "HEADER\n{\"frame\":1,\"frames\":1,\"dt\":1e400}",
       ":2: not valid JSON at column 28: number overflow parsing '1e400'"},
      {"frames out of order", "HEADER\n{\"frame\":5,\"frames\":1,\"dt\":0.1}", ":2: entry for frame 5"},
      {"unknown input", "HEADER\n{\"frame\":1,\"input\":\"wiggle\",\"screen\":[1,1]}", ":2: unknown input"},
      {"input without a point", "HEADER\n{\"frame\":1,\"input\":\"down\"}", ":2: \"screen\" must be [x, y]"},
      {"a digit out of range", "HEADER\n{\"frame\":1,\"input\":\"digit\",\"digit\":12}",
       ":2: \"digit\" must be a whole number from 0 to 9"},
      {"a digit without its digit", "HEADER\n{\"frame\":1,\"input\":\"digit\"}", ":2: \"digit\" must be"},
      {"an operation that cannot be done", "HEADER\n{\"frame\":1,\"op\":{\"op\":\"load\",\"scene\":\"Nowhere\"}}",
       ":2: no scene \"Nowhere\""},
      {"a negative frame time", "HEADER\n{\"frame\":1,\"frames\":2,\"dt\":-1}", ":2: \"dt\" must be"},
      {"an entry of no kind", "HEADER\n{\"frame\":1}", ":2: an entry needs"},
      {"a frame longer than the driver allows", "HEADER\n{\"frame\":1,\"frames\":2,\"dt\":61}",
       ":2: \"dt\" must be a frame time from 0 to 60 seconds"},
      {"a window the header could not have", "HEADER\n{\"frame\":1,\"op\":{\"op\":\"window\",\"size\":[100000,10]}}",
       ":2: \"size\" must be from 1 to 16384 pixels"},
      {"a line over the cap", "HEADER\n{\"frame\":1,\"frames\":1,\"dt\":0.1,\"pad\":\"" + std::string(1 << 20, 'x') + "\"}",
       ": line 2: longer than 1 MiB"},
  };
  for (const Damage& c : cases) {
    std::string text = c.text;
    // Replaces the first HEADER only, 6 being its length. Cases without the word supply their own
    // first line, or none at all.
    if (auto at = text.find("HEADER"); at != std::string::npos) text.replace(at, 6, header);
    const std::string file = dir().write("damaged.jsonl", text);
    // A new Session for each case, so a failed replay leaves no session state behind for the next
    // one.
    Session s(e());
    std::string error;
    EXPECT_FALSE(s.replay(file, error)) << c.why;
    // The path and the reason are looked for separately, since the expected texts start after the
    // file name.
    EXPECT_NE(error.find(file), std::string::npos) << c.why << ": " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.why << ": " << error;
  }
  Session s(e());
  std::string error;
  EXPECT_FALSE(s.replay((dir().path() / "missing.jsonl").string(), error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

  // A FIFO with no writer would block the replay for ever; a device could
  // never end: what is not a regular file is refused at once.
  const std::string fifo = (dir().path() / "pipe.jsonl").string();
  // Must succeed, or the first name in the loop below would be a missing file and give a different
  // error.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A pipe, an endless character device and a directory: three kinds of path that exist but are
  // not regular files.
  for (const std::string& odd : {fifo, std::string("/dev/zero"), dir().path().string()}) {
    Session s2(e());
    EXPECT_FALSE(s2.replay(odd, error)) << odd;
    // The error string is reused between rounds; requiring this round's path right before the
    // reason keeps an older message from passing.
    EXPECT_NE(error.find(odd + ": not a regular file"), std::string::npos) << error;
  }
}

TEST_F(DriverReplay, the_state_hash_changes_with_transforms_activity_colliders_and_class_level_state) {
  ASSERT_TRUE(e().loadSceneNow("Main Menu"));
  const std::uint64_t base = stateHash(e());
  // Hashing must not itself alter what is hashed, such as by drawing from the generator; otherwise
  // the comparisons below would prove nothing.
  EXPECT_EQ(stateHash(e()), base) << "nothing changed, nothing differs";
  // The reference is used by the lambdas below, so the scene must not be loaded again while they
  // run.
  SceneObject& box = *e().findPath("Box");
  struct Change {
    const char* why;
    std::function<void()> make, undo;
  };
  // The undo steps write fixed values, so they rely on Box starting at (1, 1, 0) with no rotation
  // and a scale of 1. The position moves by only 0.001, which the hash must still notice.
  const std::vector<Change> changes = {
      {"a position",
       [&] {
         box.transform().setLocalPosition({1.001f, 1, 0});
       },
       [&] {
         box.transform().setLocalPosition({1, 1, 0});
       }},
      {"an angle",
       [&] {
         box.transform().setLocalEulerAngles({0, 0, 5});
       },
       [&] {
         box.transform().setLocalEulerAngles({0, 0, 0});
       }},
      {"a scale",
       [&] {
         box.transform().setLocalScale({2, 1, 1});
       },
       [&] {
         box.transform().setLocalScale({1, 1, 1});
       }},
      {"an object's activity", [&] { box.setActive(false); }, [&] { box.setActive(true); }},
      {"a collider", [&] { box.get<Collider>()->setEnabled(false); }, [&] { box.get<Collider>()->setEnabled(true); }},
      {"class-level state", [&] { DriverToy::flag = true; }, [&] { DriverToy::flag = false; }},
      {"the generator", [&] { e().random().next(); }, [] {}},
  };
  for (const Change& c : changes) {
    // Taken anew for each change, so a change is measured against the state just before it and not
    // against base. That is why the generator, which cannot be wound back, may have an empty undo.
    const std::uint64_t before = stateHash(e());
    c.make();
    EXPECT_NE(stateHash(e()), before) << c.why;
    // Undone after the check so that changes do not pile up; DriverToy::flag in particular is
    // class-level and does not belong to the scene's objects.
    c.undo();
  }
}

}  // namespace
}  // namespace fizz::test
