// Sound sources on the null backend: every call recorded with the object's
// path, one-shots overlapping, clips ending by their length, sources that
// go away stopping.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/sound.h"

namespace fizz::test {
namespace {

// Drives SoundSource through an Engine and checks the recorded audio events and the isPlaying
// state. Clips are registered by name before a source refers to them, and a clip's length runs out
// against the time passed to step. The three tests each build their own Engine, while ClipRegistry
// is called statically, without one.
TEST(SoundTest, CallsAreRecordedAndOneShotsOverlap) {
  ClipRegistry::add("pop", {"pop.wav", 0.2f});
  ClipRegistry::add("hum", {"hum.wav", 1.0f});
  Engine e;
  auto& o = e.createObject("Machine");
  auto* s = o.add<SoundSource>();
  s->clip = {"hum"};
  s->play();
  s->playOnce({"pop"});
  s->playOnce({"pop"});
  s->playOnce({});  // no clip: nothing
  s->stop();
  auto events = e.nullAudio()->takeEvents();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].action, "play");
  EXPECT_EQ(events[0].source, "Machine");
  EXPECT_EQ(events[0].clip, "hum");
  EXPECT_EQ(events[1].action, "once");
  EXPECT_EQ(events[2].action, "once");
  EXPECT_EQ(events[3].action, "stop");
}

TEST(SoundTest, IsPlayingUntilTheClipEndsUnlessLooping) {
  ClipRegistry::add("pop", {"pop.wav", 0.2f});
  Engine e;
  auto* s = e.createObject("A").add<SoundSource>();
  s->clip = {"pop"};
  s->play();
  EXPECT_TRUE(s->isPlaying());
  e.step(0.1f);
  EXPECT_TRUE(s->isPlaying());
  // 0.1 + 0.15 = 0.25 s passes the clip's 0.2 s, so the source has run out here.
  e.step(0.15f);
  EXPECT_FALSE(s->isPlaying());
  s->loop = true;
  s->play();
  // One second is five lengths of the 0.2 s clip, so loop is what keeps it playing.
  for (int i = 0; i < 10; ++i) e.step(0.1f);
  EXPECT_TRUE(s->isPlaying());
}

TEST(SoundTest, PlayOnAwakeAndStoppingWhenHidden) {
  ClipRegistry::add("music", {"music.wav", 20});
  Engine e;
  auto& o = e.createObject("Music");
  o.setActive(false);
  auto* s = o.add<SoundSource>();
  s->clip = {"music"};
  s->loop = true;
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying());
  o.setActive(true);
  EXPECT_TRUE(s->isPlaying());
  o.setActive(false);
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace fizz::test
