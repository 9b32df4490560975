// Animation clips and the player: sampling, the exact end of a clamped clip,
// looping, enable/disable and re-activation, tracks on children, art and
// active tracks, copies, and reading clips from scene files and clip files.
#include "engine/animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "engine/sprite.h"

namespace fizz {
namespace {

// Builds small clips in code, plays them on objects of a bare engine stepped by hand, and compares
// the resulting poses, art and player times with values worked out from the keys. The later tests
// go through the JSON reader instead: first from text, then from clip files in a temporary folder,
// then from scenes, and last from the clips in the source tree. Readers report faults through a
// callback, which the tests collect as pairs of place and reason. The log and the clip cache are
// shared between tests, so the fixtures reset them around each test.
AnimationTrack track(std::string path, AnimProperty property, std::vector<std::pair<float, float>> keys) {
  AnimationTrack t;
  t.path = std::move(path);
  t.property = property;
  for (auto [time, value] : keys) t.keys.push_back({time, value, {}});
  return t;
}

// The key's number stays 0, because an art track carries its value in the third field, the path.
// The art tracks here are kept apart from track() for that reason.
AnimationTrack artTrack(std::string path, std::vector<std::pair<float, std::string>> keys) {
  AnimationTrack t;
  t.path = std::move(path);
  t.property = AnimProperty::Art;
  for (auto& [time, art] : keys) t.keys.push_back({time, 0, art});
  return t;
}

// Skips the JSON reader and its checks, so the caller must give keys in time order and a length
// that covers them. The clip is handed out as const because several players may hold the same one.
std::shared_ptr<const AnimationClip> makeClip(float length, bool loop, std::vector<AnimationTrack> tracks) {
  auto c = std::make_shared<AnimationClip>();
  c->name = "test";
  c->length = length;
  c->loop = loop;
  c->tracks = std::move(tracks);
  return c;
}

bool logMentions(const std::vector<LogLine>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

class AnimationTest : public ::testing::Test {
 protected:
  // Echo is off and the log is emptied, so that logMentions() finds only what the running test
  // caused. The destructor turns echo back on for the tests that follow.
  AnimationTest() {
    Log::setEcho(false);
    Log::resetOnce();
    Log::take();
  }
  ~AnimationTest() override { Log::setEcho(true); }

  // The clip is set after the player is added, so restart() is needed to begin it from time 0. It
  // also applies the first frame at once: a test may look at the pose before any step.
  AnimationPlayer& play(SceneObject& o, std::shared_ptr<const AnimationClip> clip) {
    auto* p = o.add<AnimationPlayer>();
    p->clip = std::move(clip);
    p->restart();
    return *p;
  }

  Engine e;
};

TEST(AnimationTrackSample, InterpolatesBetweenKeysAndHoldsOutside) {
  // Two keys share the time 1.5, which makes a jump. At 1.75 the track is halfway from the later
  // of them (10) to the key at 2 (20), so it gives 15; blending from the earlier key's 3 would
  // give 11.5.
  const AnimationTrack t = track("", AnimProperty::PositionX, {{0.5f, 1}, {1.5f, 3}, {1.5f, 10}, {2, 20}});
  struct Case {
    float time;
    float expected;
    const char* why;
  } cases[] = {
      {0, 1, "before the first key: its value"},
      {0.5f, 1, "on the first key"},
      {1, 2, "halfway between the first two keys"},
      {1.5f, 10, "two keys at one time: the later one is a jump"},
      {1.75f, 15, "after the jump, interpolating from the later key"},
      {2, 20, "on the last key"},
      {5, 20, "past the last key: its value"},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(t.sample(c.time), c.expected) << c.why;
}

TEST_F(AnimationTest, ClampedClipEndsExactlyOnItsLastKey) {
  // The delivery truck's drive: whatever the frame times, it must stand on 2.12 itself.
  // From -3.3 or -7.77 a blend that reaches its end key rounds off 2.12.
  for (float start : {-3.3f, -7.77f})
    for (float dt : {1 / 60.0f, 1 / 30.0f, 0.0173f, 0.1f, 0.37f}) {
      auto& car = e.createObject("Car");
      car.transform().setLocalPosition({start, -1.1f, 0});
      auto& p = play(car, makeClip(3.7f, false, {track("", AnimProperty::PositionX, {{0, start}, {3.7f, 2.12f}})}));
      // The limit turns a clip that does not finish into a failed check instead of an endless
      // loop. The shortest frame, 1/60, needs about 222 steps for 3.7 seconds, so 1000 leaves
      // plenty of room.
      for (int i = 0; i < 1000 && !p.finished(); ++i) e.step(dt);
      EXPECT_TRUE(p.finished()) << dt;
      // Compared with EXPECT_EQ, not EXPECT_FLOAT_EQ, which would let a result a few rounding
      // steps off 2.12 pass.
      EXPECT_EQ(car.transform().position().x, 2.12f) << "from " << start << ", frame time " << dt;
      EXPECT_EQ(car.transform().position().y, -1.1f) << "untouched axis";
      EXPECT_EQ(p.time(), 3.7f);
      e.step(dt);  // keeps standing there
      EXPECT_EQ(car.transform().position().x, 2.12f);
      e.destroy(car);
      // A step of zero length gives the engine a frame to finish the destroy before the next round
      // creates its own Car.
      e.step(0);
    }
}

TEST_F(AnimationTest, ClampedClipHoldsLastKeyWhenItEndsBeforeTheLength) {
  auto& o = e.createObject("o");
  // The last key is at 1.3 but the clip lasts 3 seconds. After 2 seconds the value is already held
  // while the player still runs; after 4 the time is past the length and it is finished. The
  // length, not the last key, decides the end.
  auto& p = play(o, makeClip(3, false, {track("", AnimProperty::PositionY, {{0, 0}, {1.3f, 0.77f}})}));
  e.step(2);
  EXPECT_EQ(o.transform().localPosition().y, 0.77f);
  EXPECT_FALSE(p.finished());
  e.step(2);
  EXPECT_TRUE(p.finished());
  EXPECT_EQ(o.transform().localPosition().y, 0.77f);
}

TEST_F(AnimationTest, LoopingClipWrapsAround) {
  auto& wheel = e.createObject("Tire");
  auto& p = play(wheel, makeClip(1, true, {track("", AnimProperty::RotationZ, {{0, 0}, {1, -360}})}));
  // Five steps of 0.25 make 1.25, which wraps to 0.25 in a clip of one second. A quarter of -360
  // is -90, and the raw angle is read so that the sign is kept.
  for (int i = 0; i < 5; ++i) e.step(0.25f);
  EXPECT_FLOAT_EQ(p.time(), 0.25f);
  EXPECT_FLOAT_EQ(wheel.transform().rawLocalEulerAngles().z, -90);
  EXPECT_FALSE(p.finished());
}

// Disabling is a pause only in looks: the pose and the time stay as they were, but enabling again
// goes back to time 0 and does not carry on from 0.5.
TEST_F(AnimationTest, EnablingRestartsFromTheStartAndDisablingHoldsThePose) {
  auto& o = e.createObject("o");
  auto& p = play(o, makeClip(1, false, {track("", AnimProperty::PositionX, {{0, 0}, {1, 10}})}));
  e.step(0.5f);
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 5);

  p.setEnabled(false);
  e.step(0.25f);
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 5) << "disabled: the pose it reached";
  EXPECT_FLOAT_EQ(p.time(), 0.5f);
  // The object is moved by hand because a player that kept writing its old pose would otherwise go
  // unnoticed: 5 would simply be replaced by 5.
  o.transform().setLocalPosition({7, 0, 0});
  e.step(0.25f);
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 7) << "disabled: nothing applied";

  p.setEnabled(true);
  EXPECT_EQ(p.time(), 0);
  EXPECT_EQ(o.transform().localPosition().x, 0) << "the first frame is applied at once";
  e.step(0.25f);
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 2.5f);
}

TEST_F(AnimationTest, ObjectBecomingLiveAgainRestartsTheClip) {
  struct Case {
    bool hideParent;
    const char* why;
  } cases[] = {{false, "the object itself hidden and shown"}, {true, "its parent hidden and shown"}};
  for (const auto& c : cases) {
    auto& parent = e.createObject("Indicator");
    auto& hand = e.createObject("Hand", &parent);
    auto& p = play(hand, makeClip(1, true, {track("", AnimProperty::Scale, {{0, 1}, {1, 2}})}));
    e.step(0.5f);
    EXPECT_FLOAT_EQ(hand.transform().localScale().x, 1.5f) << c.why;
    // The player itself stays enabled in both cases. What changes is whether its object is active
    // in the hierarchy, so hiding the parent must stop and restart the clip just as hiding the
    // object does.
    SceneObject& toggled = c.hideParent ? parent : hand;
    toggled.setActive(false);
    e.step(0.25f);
    EXPECT_FLOAT_EQ(p.time(), 0.5f) << c.why << ": hidden, nothing advances";
    toggled.setActive(true);
    EXPECT_EQ(p.time(), 0) << c.why;
    EXPECT_EQ(hand.transform().localScale().x, 1) << c.why;
    EXPECT_EQ(hand.transform().localScale().y, 1) << c.why;
    EXPECT_EQ(hand.transform().localScale().z, 1) << c.why << ": uniform scale leaves z";
    e.destroy(parent);
    e.step(0);
  }
}

// The player is added without play(), since its restart() would blur what is tested: here becoming
// active is what starts the clip and puts x on the first key's 3. Until then the object keeps its
// own 0.
TEST_F(AnimationTest, EnabledWhileHiddenStartsWhenShown) {
  auto& o = e.createObject("o");
  o.setActive(false);
  auto* p = o.add<AnimationPlayer>();
  p->clip = makeClip(1, false, {track("", AnimProperty::PositionX, {{0, 3}, {1, 4}})});
  e.step(0.5f);
  EXPECT_EQ(o.transform().localPosition().x, 0);
  o.setActive(true);
  EXPECT_EQ(o.transform().localPosition().x, 3);
}

TEST_F(AnimationTest, TracksReachChildrenByPathAndSkipMissingOnes) {
  auto& car = e.createObject("Car");
  auto& tire = e.createObject("Tire", &car);
  auto& body = e.createObject("Body", &car);
  auto& door = e.createObject("Door", &body);
  door.setActive(false);  // hidden children are found too
  // Paths are relative to the object that holds the player, and an empty path is that object
  // itself. The track with the missing target stands before two good ones, so the test also shows
  // that they still run after it is skipped.
  play(car, makeClip(1, false,
                     {track("", AnimProperty::PositionX, {{0, 0}, {1, 1}}),
                      track("Missing", AnimProperty::PositionX, {{0, 0}, {1, 1}}),
                      track("Tire", AnimProperty::RotationZ, {{0, 0}, {1, 90}}),
                      track("Body/Door", AnimProperty::PositionY, {{0, 0}, {1, -2}})}));
  e.step(0.5f);
  EXPECT_FLOAT_EQ(car.transform().localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(tire.transform().rawLocalEulerAngles().z, 45);
  EXPECT_FLOAT_EQ(door.transform().localPosition().y, -1);
  EXPECT_TRUE(logMentions(Log::take(), "\"Missing\""));
}

TEST_F(AnimationTest, SpriteTracksSwapArtAndBlendColour) {
  auto& o = e.createObject("Hand");
  auto& face = e.createObject("Face", &o);
  auto* sprite = face.add<Sprite>();
  sprite->color = {1, 1, 1, 1};
  // This child exists but has no sprite, so the path is found and the fault lies one step later
  // than with a missing child. It is logged, and the tracks for Face are applied all the same.
  e.createObject("NoSprite", &o);
  play(o, makeClip(1, false,
                   {artTrack("Face", {{0, "art/hand_open.svg"}, {0.5f, "art/hand_tap.svg"}}),
                    track("Face", AnimProperty::Alpha, {{0, 1}, {1, 0}}),
                    track("Face", AnimProperty::ColorG, {{0, 1}, {1, 0.5f}}),
                    track("NoSprite", AnimProperty::ColorR, {{0, 0}, {1, 1}})}));
  EXPECT_EQ(sprite->art.path, "art/hand_open.svg");
  // At 0.25 alpha has gone a quarter of the way from 1 to 0, giving 0.75, and green a quarter of
  // the way from 1 to 0.5, giving 0.875. The art stays on the first key until 0.5 is reached
  // exactly.
  e.step(0.25f);
  EXPECT_EQ(sprite->art.path, "art/hand_open.svg") << "art steps, never blends";
  EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
  EXPECT_FLOAT_EQ(sprite->color.g, 0.875f);
  EXPECT_FLOAT_EQ(sprite->color.r, 1) << "untouched channel";
  e.step(0.25f);
  EXPECT_EQ(sprite->art.path, "art/hand_tap.svg");
  EXPECT_TRUE(logMentions(Log::take(), "no sprite"));
}

TEST_F(AnimationTest, ActiveTrackShowsAndHidesAChild) {
  auto& o = e.createObject("Lamp");
  auto& light = e.createObject("Light", &o);
  AnimationTrack blink;
  blink.path = "Light";
  blink.property = AnimProperty::Active;
  blink.keys = {{0, 1, {}}, {0.5f, 0, {}}};
  // The player sits on the lamp and the track hides only its child, so the clip runs on while the
  // light is off and can show it again after the wrap.
  play(o, makeClip(1, true, {blink}));
  e.step(0.25f);
  EXPECT_TRUE(light.activeSelf());
  e.step(0.5f);
  EXPECT_FALSE(light.activeSelf());
  EXPECT_FALSE(light.activeInHierarchy());
  e.step(0.5f);  // 1.25 wraps to 0.25
  EXPECT_TRUE(light.activeInHierarchy());
}

TEST_F(AnimationTest, ActiveTrackMayHideTheAnimatedObjectItself) {
  auto& o = e.createObject("Flash");
  AnimationTrack off;
  off.property = AnimProperty::Active;
  off.keys = {{0, 1, {}}, {0.5f, 0, {}}};
  auto& p = play(o, makeClip(1, false, {off, track("", AnimProperty::PositionX, {{0, 0}, {1, 1}})}));
  // The step passes the key at 0.5, so the clip hides the object its own player sits on. That
  // stops the player, and no later key could show the object again; someone else has to.
  e.step(0.6f);
  EXPECT_FALSE(o.activeSelf());
  e.step(0.2f);
  EXPECT_FLOAT_EQ(p.time(), 0.6f) << "hidden: stopped";
  // Resuming at 0.6 would apply the hiding key again at once. Starting over at 0 is what lets the
  // object stay visible.
  o.setActive(true);  // shown again: starts over, its first key keeps it shown
  EXPECT_TRUE(o.activeSelf());
  EXPECT_EQ(p.time(), 0);
  e.step(0.1f);
  EXPECT_TRUE(o.activeSelf());
}

TEST_F(AnimationTest, CopiesShareTheClipAndAnimateTheirOwnChildren) {
  auto& car = e.createObject("Car");
  auto& tire = e.createObject("Tire", &car);
  auto& p = play(car, makeClip(1, true, {track("Tire", AnimProperty::RotationZ, {{0, 0}, {1, 360}})}));
  SceneObject& copy = e.instantiate(car, {5, 0, 0});
  auto* cp = copy.get<AnimationPlayer>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->clip.get(), p.clip.get());
  // The copy was made while the original still played, so it stays enabled when the original is
  // stopped. If the copy had kept the original's target, the original tire would turn instead of
  // its own; a quarter of 360 gives the copy 90.
  p.setEnabled(false);
  e.step(0.25f);
  EXPECT_FLOAT_EQ(copy.findChild("Tire")->transform().rawLocalEulerAngles().z, 90);
  EXPECT_EQ(tire.transform().rawLocalEulerAngles().z, 0);
}

TEST_F(AnimationTest, ATargetDestroyedWhilePlayingIsSkipped) {
  auto& o = e.createObject("o");
  auto& child = e.createObject("Tire", &o);
  play(o, makeClip(1, true, {track("Tire", AnimProperty::RotationZ, {{0, 0}, {1, 360}}),
                             track("", AnimProperty::PositionX, {{0, 0}, {1, 1}})}));
  // Destroyed after playback began, so the player has already had the chance to look the child up.
  // Two steps follow so that playback also goes on in the frame after the destroy, and the other
  // track still reaches 0.5.
  e.destroy(child);
  e.step(0.25f);
  e.step(0.25f);
  EXPECT_FLOAT_EQ(o.transform().localPosition().x, 0.5f);
}

// --- Reading clips ------------------------------------------------------------------

struct Fault {
  // The pointer is the JSON pointer to the faulty place, such as /c/tracks/0/keys/1/0 for the time
  // of the first track's second key.
  std::string pointer, reason;
};

// Also checks the reader's promise for every case passed through it: either a clip and no faults,
// or no clip and at least one fault. The text must be valid JSON, since a syntax error would throw
// here before the clip reader is reached. The prefix /c stands for the clip's place in a larger
// document and must lead each pointer.
std::vector<Fault> parseFaults(const std::string& text) {
  std::vector<Fault> faults;
  auto clip = parseAnimationClip(nlohmann::json::parse(text), "/c",
                                 [&](const std::string& p, const std::string& r) { faults.push_back({p, r}); });
  if (clip) EXPECT_TRUE(faults.empty());
  else EXPECT_FALSE(faults.empty());
  return faults;
}

TEST(AnimationClipJson, ReadsTracksOfEveryKind) {
  std::vector<Fault> faults;
  auto clip = parseAnimationClip(nlohmann::json::parse(R"({
      "name": "door", "loop": true, "tracks": [
        {"property": "position.x", "keys": [[0, -7.3], [3.7, 2.12]]},
        {"path": "Tire", "property": "rotation.z", "keys": [[0, 0], [1, -360]]},
        {"path": "Face", "property": "art", "keys": [[0, "a.svg"], [0.5, ""]]},
        {"path": "Light", "property": "active", "keys": [[0, true], [2, false]]}
      ]})"),
                                 "", [&](const std::string& p, const std::string& r) { faults.push_back({p, r}); });
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "door");
  EXPECT_TRUE(clip->loop);
  // The longest track decides: the others end at 1, 0.5 and 2.
  EXPECT_EQ(clip->length, 3.7f) << "no length given: the last key time";
  ASSERT_EQ(clip->tracks.size(), 4u);
  EXPECT_EQ(clip->tracks[0].keys[1].value, 2.12f);
  EXPECT_EQ(clip->tracks[1].path, "Tire");
  EXPECT_EQ(clip->tracks[2].property, AnimProperty::Art);
  EXPECT_EQ(clip->tracks[2].keys[1].art, "");
  EXPECT_EQ(clip->tracks[3].keys[1].value, 0);
}

// A missing member is reported at the place where it would stand, a wrong one at itself. Two cases
// rest on numbers: 1e39 is a valid JSON number but beyond the largest float, about 3.4e38, and a
// looping clip without keys or length would have a length of 0 to wrap around.
TEST(AnimationClipJson, EveryMalformedClipIsReportedWithItsPointer) {
  struct Case {
    const char* json;
    const char* pointer;
    const char* why;
  } cases[] = {
      {R"([1, 2])", "/c", "not an object"},
      {R"({"length": 1})", "/c/tracks", "no tracks"},
      {R"({"lenght": 1, "tracks": []})", "/c/lenght", "misspelt key"},
      {R"({"length": -1, "tracks": []})", "/c/length", "negative length"},
      {R"({"length": "long", "tracks": []})", "/c/length", "length not a number"},
      {R"({"loop": true, "tracks": []})", "/c", "a looping clip of no length"},
      {R"({"tracks": [{"property": "position.z", "keys": [[0, 1]]}]})", "/c/tracks/0/property", "unknown property"},
      {R"({"tracks": [{"keys": [[0, 1]]}]})", "/c/tracks/0/property", "no property"},
      {R"({"tracks": [{"property": "scale"}]})", "/c/tracks/0/keys", "missing keys"},
      {R"({"tracks": [{"property": "scale", "keys": []}]})", "/c/tracks/0/keys", "empty keys"},
      {R"({"tracks": [{"property": "scale", "keys": [[1, 1], [0.5, 2]]}]})", "/c/tracks/0/keys/1/0",
       "unsorted times"},
      {R"({"length": 1, "tracks": [{"property": "scale", "keys": [[0, 1], [1.5, 2]]}]})", "/c/tracks/0/keys/1/0",
       "a key past the length"},
      {R"({"tracks": [{"property": "scale", "keys": [[-0.1, 1]]}]})", "/c/tracks/0/keys/0/0", "negative time"},
      {R"({"tracks": [{"property": "scale", "keys": [[0, 1e39]]}]})", "/c/tracks/0/keys/0/1",
       "a value no float holds"},
      {R"({"tracks": [{"property": "scale", "keys": [[0, "big"]]}]})", "/c/tracks/0/keys/0/1", "value not a number"},
      {R"({"tracks": [{"property": "scale", "keys": [[0, 1, 2]]}]})", "/c/tracks/0/keys/0", "not a pair"},
      {R"({"tracks": [{"property": "art", "keys": [[0, 3]]}]})", "/c/tracks/0/keys/0/1", "art value not a path"},
      {R"({"tracks": [{"property": "active", "keys": [[0, 1]]}]})", "/c/tracks/0/keys/0/1", "active value not a bool"},
      {R"({"tracks": [{"property": "scale", "path": 3, "keys": [[0, 1]]}]})", "/c/tracks/0/path", "path not a string"},
      {R"({"tracks": [7]})", "/c/tracks/0", "track not an object"},
  };
  for (const auto& c : cases) {
    const auto faults = parseFaults(c.json);
    ASSERT_FALSE(faults.empty()) << c.why;
    // Only the first fault is compared, so a case may lead to further ones without failing.
    EXPECT_EQ(faults.front().pointer, c.pointer) << c.why << ": " << faults.front().reason;
  }
}

// Clip files live under a data folder of the engine.
class ClipFileTest : public ::testing::Test {
 protected:
  ClipFileTest()
      : quiet_(),
        dir_(std::filesystem::temp_directory_path() /
             ("fizz_clips_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        engine_(config()) {
    AnimationClips::clearCache();
  }
  // The cache is cleared here as well as in the constructor, or a later test could be handed a
  // clip from a folder that no longer exists.
  ~ClipFileTest() override {
    AnimationClips::clearCache();
    Log::setEcho(true);
    std::filesystem::remove_all(dir_);
  }
  // Reads dir_, so it may only run once that member is built.
  EngineConfig config() {
    std::filesystem::create_directories(dir_ / "scenes" / "clips");
    EngineConfig c;
    c.dataDirs = {dir_.string()};
    return c;
  }
  // Replaces a file of the same name. The stream is a temporary that closes at the end of the
  // statement, so the text is on disk before the next load.
  void writeClip(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "scenes" / "clips" / (name + ".json")) << text;
  }
  // Gives the clip through out, which is null after a failure, and returns the faults so that a
  // test can check both.
  std::vector<Fault> load(const std::string& name, std::shared_ptr<const AnimationClip>& out) {
    std::vector<Fault> faults;
    out = AnimationClips::load(engine_, name, [&](const std::string& p, const std::string& r) {
      faults.push_back({p, r});
    });
    return faults;
  }

  // A type of its own only so that its constructor runs ahead of the engine's, which the body of
  // the fixture's constructor would be too late for.
  struct Quiet {
    Quiet() { Log::setEcho(false); }
  } quiet_;
  std::filesystem::path dir_;
  Engine engine_;
};

TEST_F(ClipFileTest, ClipFilesAreReadOnceAndShared) {
  writeClip("truck_drive", R"({"tracks": [{"property": "position.x", "keys": [[0, -7.3], [3.7, 2.12]]}]})");
  std::shared_ptr<const AnimationClip> a, b;
  EXPECT_TRUE(load("truck_drive", a).empty());
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "truck_drive") << "named after its file";
  // The file now holds text that would be refused. That the second load reports no fault and gives
  // the same pointer shows that it was not read again.
  writeClip("truck_drive", "broken");
  EXPECT_TRUE(load("truck_drive", b).empty());
  EXPECT_EQ(a.get(), b.get());
}

// A clip file's own pointer ends up in the reason, after the file's name, because the caller's
// pointer can only lead to a place in the caller's document. Names that are not plain get a
// message of their own, different from the one for an absent file.
TEST_F(ClipFileTest, FaultsNameTheClipFileAndThePlaceInIt) {
  writeClip("bad", R"({"tracks": [{"property": "position.x", "keys": [[1, 0], [0, 1]]}]})");
  writeClip("notjson", "{\"tracks\": [");
  struct Case {
    const char* name;
    const char* mentions;
    const char* why;
  } cases[] = {
      {"bad", "bad.json: /tracks/0/keys/1/0", "unsorted keys inside the file"},
      {"notjson", "notjson.json: not valid JSON", "broken JSON"},
      {"absent", "no clip file scenes/clips/absent.json", "no such file"},
      {"../secrets", "not a plain name", "a name leaving the clips folder"},
      {"/etc/passwd", "not a plain name", "an absolute path"},
      {"", "not a plain name", "no name"},
  };
  for (const auto& c : cases) {
    std::shared_ptr<const AnimationClip> clip;
    const auto faults = load(c.name, clip);
    EXPECT_FALSE(clip) << c.why;
    ASSERT_EQ(faults.size(), 1u) << c.why;
    EXPECT_NE(faults[0].reason.find(c.mentions), std::string::npos) << c.why << ": " << faults[0].reason;
  }
  // A fixed file loads: failures are not cached.
  writeClip("bad", R"({"tracks": [{"property": "position.x", "keys": [[0, 0], [1, 1]]}]})");
  std::shared_ptr<const AnimationClip> clip;
  EXPECT_TRUE(load("bad", clip).empty());
  EXPECT_TRUE(clip);
}

TEST_F(ClipFileTest, ScenesWriteClipsInlineOrByName) {
  // The same file is named by two components below, one of them disabled, so the scene shows both
  // that they share one clip and that the enabled setting is kept apart from it.
  writeClip("wheel_spin", R"({"loop": true, "tracks": [{"property": "rotation.z", "keys": [[0, 0], [1, -360]]}]})");
  const std::string scene = R"({"objects": [{"name": "Car", "components": [
      {"type": "AnimationPlayer", "clip": {"length": 3.7, "tracks": [
        {"property": "position.x", "keys": [[0, -7.3], [3.7, 2.12]]}]}}],
    "children": [
      {"name": "Tire", "components": [{"type": "AnimationPlayer", "clip": "wheel_spin"}]},
      {"name": "Back Door", "components": [{"type": "AnimationPlayer", "enabled": false, "clip": "wheel_spin"}]}
    ]}]})";
  LoadContext ctx(engine_, "scenes/delivery.json");
  auto roots = readSceneJson(engine_, scene, ctx);
  ASSERT_TRUE(ctx.ok()) << ctx.errors().front().message();
  ASSERT_EQ(roots.size(), 1u);
  auto* drive = roots[0]->get<AnimationPlayer>();
  ASSERT_TRUE(drive && drive->clip);
  EXPECT_EQ(drive->clip->name, "Car") << "an inline clip is named after its object";
  EXPECT_EQ(drive->clip->length, 3.7f);
  auto* tire = roots[0]->findChild("Tire")->get<AnimationPlayer>();
  auto* door = roots[0]->findChild("Back Door")->get<AnimationPlayer>();
  ASSERT_TRUE(tire && door);
  EXPECT_EQ(tire->clip.get(), door->clip.get()) << "one clip file, read once";
  EXPECT_TRUE(tire->enabled());
  EXPECT_FALSE(door->enabled());
}

TEST_F(ClipFileTest, SceneFaultsNameTheSceneFileAndThePlace) {
  writeClip("broken", R"({"tracks": [{"property": "position.x", "keys": [[0, "left"]]}]})");
  // Where the loop below puts each component: the only one of the only object. Faults inside a
  // clip file stop at /clip, and the reason goes on from there.
  const std::string c = "/objects/0/components/0";
  struct Case {
    const char* component;
    std::string pointer;
    const char* mentions;
    const char* why;
  } cases[] = {
      {R"({"type": "AnimationPlayer"})", c + "/clip", "needs a clip", "no clip"},
      {R"({"type": "AnimationPlayer", "clip": "x", "speed": 2})", c + "/speed", "unknown", "unknown key"},
      {R"({"type": "AnimationPlayer", "clip": {"tracks": [{"property": "size", "keys": [[0, 1]]}]}})",
       c + "/clip/tracks/0/property", "unknown property", "inline clip, unknown property"},
      {R"({"type": "AnimationPlayer", "clip": {"tracks": [{"property": "scale", "keys": [[2, 1], [1, 1]]}]}})",
       c + "/clip/tracks/0/keys/1/0", "backwards", "inline clip, unsorted keys"},
      {R"({"type": "AnimationPlayer", "clip": "missing"})", c + "/clip", "no clip file scenes/clips/missing.json",
       "clip file absent"},
      {R"({"type": "AnimationPlayer", "clip": "broken"})", c + "/clip", "broken.json: /tracks/0/keys/0/1",
       "fault inside a clip file"},
      {R"({"type": "AnimationPlayer", "clip": 12})", c + "/clip", "a clip is an object", "clip of a wrong type"},
  };
  for (const auto& k : cases) {
    LoadContext ctx(engine_, "scenes/delivery.json");
    auto roots = readSceneJson(engine_, std::string(R"({"objects": [{"name": "Car", "components": [)") +
                                            k.component + "]}]}",
                               ctx);
    // One bad component refuses the whole scene, so no objects come back.
    EXPECT_TRUE(roots.empty()) << k.why;
    ASSERT_FALSE(ctx.errors().empty()) << k.why;
    const SceneError& err = ctx.errors().front();
    EXPECT_EQ(err.pointer, k.pointer) << k.why << ": " << err.message();
    EXPECT_NE(err.reason.find(k.mentions), std::string::npos) << k.why << ": " << err.message();
    EXPECT_NE(err.message().find("scenes/delivery.json"), std::string::npos) << k.why;
  }
}

TEST(ShippedClips, EveryClipFileReadsAndTheDriveEndsOnItsMark) {
  Log::setEcho(false);
  // Other tests use the name truck_drive for a file of their own, so the cache is emptied before
  // and after to keep the clips apart.
  AnimationClips::clearCache();
  EngineConfig config;
  config.dataDirs = {FIZZ_SOURCE_DIR};
  Engine e(config);
  const std::filesystem::path folder = std::filesystem::path(FIZZ_SOURCE_DIR) / "scenes" / "clips";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    // Clip names are paths below the folder with forward slashes and no extension: a file
    // sub/turn.json would load as sub/turn.
    std::string name = std::filesystem::relative(entry.path(), folder).replace_extension().generic_string();
    std::vector<std::string> faults;
    auto clip = AnimationClips::load(e, name, [&](const std::string&, const std::string& r) { faults.push_back(r); });
    EXPECT_TRUE(clip) << name << ": " << (faults.empty() ? "" : faults.front());
  }
  auto& car = e.createObject("Car");
  auto* drive = car.add<AnimationPlayer>();
  drive->clip = AnimationClips::load(e, "truck_drive", [](const std::string&, const std::string&) {});
  ASSERT_TRUE(drive->clip);
  drive->restart();
  // Six hundred steps are ten seconds, so a clip that loops or runs longer ends the loop too and
  // then has to fail on the position.
  for (int i = 0; i < 600 && !drive->finished(); ++i) e.step(1 / 60.0f);
  EXPECT_EQ(car.transform().position().x, 2.12f);
  AnimationClips::clearCache();
  Log::setEcho(true);
}

}  // namespace
}  // namespace fizz
