// Shared sound: overlapping cheer-ups and the effect and loop sources of the
// sound manager, the music object handed over between scenes, and the
// published sound source.
#include "shell/Sound.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/BackgroundSound.h"
#include "shell/SoundManager.h"
#include "shell_support.h"

namespace fizz::test {
namespace {

class ShellSound : public ShellTest {
 protected:
  // Reading through sounds() takes the recorded events of every source, not just this one, so a
  // second call sees only what was played since the first.
  std::vector<SoundEvent> on(const std::string& source) {
    std::vector<SoundEvent> out;
    for (auto& s : sounds())
      if (s.source == source) out.push_back(s);
    return out;
  }
  int roots(const std::string& name) {
    int n = 0;
    // An object already marked for destruction may still be among the roots, so it is left out of
    // the count.
    for (auto& r : e().roots()) n += r->name() == name && !r->pendingDestroy();
    return n;
  }
};

TEST_F(ShellSound, CheerUpsOverlapOnTheEffectSource) {
  load("Labeling");
  frames(1);
  // Throws away the events of the load and first frame, so that exactly two are left to count
  // below.
  sounds();
  SoundManager::playRandomCheerUp();
  // Six frames of 1/60 s put 0.1 s between the two cheer-ups.
  frames(6);
  SoundManager::playRandomCheerUp();
  const std::vector<SoundEvent> events = on("Sound Manager/Effects");
  ASSERT_EQ(events.size(), 2u);
  for (auto& ev : events) {
    EXPECT_EQ(ev.action, "once") << "one-shots never cut each other off";
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with "cheer".
    EXPECT_EQ(ev.clip.rfind("cheer", 0), 0u) << ev.clip;
  }
  EXPECT_TRUE(need("Sound Manager/Effects").get<SoundSource>()->isPlaying());
}

TEST_F(ShellSound, CheerUpIsDrawnFromTheWholeListWithTheGamesGenerator) {
  load("Labeling");
  frames(1);
  sounds();
  std::set<std::string> heard;
  // If the six clips are equally likely, 200 draws leave one unheard with a chance far below one
  // in a billion.
  for (int i = 0; i < 200; ++i) SoundManager::playRandomCheerUp();
  for (auto& ev : on("Sound Manager/Effects")) heard.insert(ev.clip);
  // Comparing whole sets checks both ways: each listed clip was heard, and no other was.
  EXPECT_EQ(heard, (std::set<std::string>{"cheer1", "cheer2", "cheer3", "cheer4", "cheer5", "cheer6"}));

  // The events of the 200 draws were already taken above, so the last loop sees only the ten made
  // from the new list.
  SoundManager::instance->arrayOfCheerUps = {SoundClip{"cheer4"}};
  for (int i = 0; i < 10; ++i) SoundManager::playRandomCheerUp();
  for (auto& ev : on("Sound Manager/Effects")) EXPECT_EQ(ev.clip, "cheer4") << "a list of one always plays it";
}

TEST_F(ShellSound, EffectAndLoopSources) {
  load("Labeling");
  frames(1);
  sounds();
  SoundManager& m = *SoundManager::instance;
  m.PlayEffect({});
  EXPECT_TRUE(sounds().empty()) << "no clip, no sound";
  m.PlayEffect({"pop"});
  m.PlayLoop({"machine_hum"});
  SoundSource& loop = *need("Sound Manager/Loop").get<SoundSource>();
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_EQ(loop.clip.name, "machine_hum");
  m.StopLoop();
  EXPECT_FALSE(loop.isPlaying());
  EXPECT_FALSE(loop.clip) << "the loop's clip is removed";
  const std::vector<SoundEvent> events = sounds();
  // The effect without a clip leaves no event, so two starts and one stop remain; the assertion
  // ends the test before a shorter list could be indexed.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].clip + " " + events[0].action, "pop once");
  EXPECT_EQ(events[1].clip + " " + events[1].action, "machine_hum play");
  EXPECT_EQ(events[2].action, "stop");
}

TEST_F(ShellSound, SceneWithItsOwnMusicReplacesTheOldAndOthersKeepIt) {
  load("Main Menu");
  frames(1);
  SceneObject* first = &need("Music");
  EXPECT_EQ(BackgroundSound::duplicate.get(), first);
  EXPECT_TRUE(first->get<SoundSource>()->isPlaying());
  sounds();

  load("LevelSelection");  // no music object of its own
  frames(30);
  EXPECT_EQ(BackgroundSound::duplicate.get(), first);
  EXPECT_TRUE(first->get<SoundSource>()->isPlaying());
  EXPECT_TRUE(on("Music").empty()) << "the music goes on untouched";

  load("Main Menu");  // brings its own
  frames(1);
  EXPECT_EQ(roots("Music"), 1);
  // From here on the first object is only compared by address and no longer read, since the new
  // scene's music has replaced it.
  SceneObject* second = BackgroundSound::duplicate.get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->get<SoundSource>()->isPlaying());
  // One more frame shows that the count stays at one after the handover.
  frames(1);
  EXPECT_EQ(roots("Music"), 1);
  EXPECT_EQ(need("Music").get<SoundSource>(), second->get<SoundSource>());
}

TEST_F(ShellSound, SoundPublishesTheSourceOnItsObject) {
  loadJson(R"({"objects": [
    {"name": "Machine Sound", "components": [{"type": "SoundSource", "clip": "machine_hum", "loop": true},
                                             {"script": "Sound"}]}]})");
  EXPECT_EQ(Sound::sound.get(), nullptr);
  frames(1);
  EXPECT_EQ(Sound::sound.get(), need("Machine Sound").get<SoundSource>());
}

}  // namespace
}  // namespace fizz::test
