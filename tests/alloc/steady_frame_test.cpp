// A frame of play without input or a scene load allocates nothing: every
// scene of the game left idle, and the frame events a station meets (a
// story's next step, an object shown with its animation, effect and sound,
// a log line, a call posted from another thread).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "counting_new.h"
#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/sequence.h"
#include "engine/sound.h"
#include "support/game_fixture.h"

namespace fizz::test {
namespace {

class SteadyFrame : public GameTest {
 protected:
  // Allocations of `n` frames, leaving out the frames that load a scene or
  // ask for one (a load builds a scene); `counted` receives how many were kept.
  std::uint64_t allocationsOver(int n, int* counted = nullptr) {
    bool requested = false;
    e().onSceneRequested = [&requested](const std::string&) { requested = true; };
    std::uint64_t total = 0;
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      requested = false;
      const std::uint64_t loads = e().scenesLoaded();
      const std::uint64_t before = allocations();
      e().step(1.0f / 60.0f);
      const std::uint64_t made = allocations() - before;
      if (requested || e().scenesLoaded() != loads) continue;
      total += made;
      ++kept;
    }
    e().onSceneRequested = nullptr;
    if (counted) *counted = kept;
    return total;
  }

  // The first object holding a T that shows (hidden: that is hidden itself
  // under a shown parent, so showing it makes it live).
  template <class T>
  SceneObject* firstWith(bool hidden) {
    SceneObject* found = nullptr;
    e().forEachObject([&](SceneObject& o) {
      const bool parentLive = !o.parent() || o.parent()->activeInHierarchy();
      const bool fits = hidden ? !o.activeSelf() && parentLive : o.activeInHierarchy();
      if (!found && o.get<T>() && fits) found = &o;
    });
    return found;
  }
};

// The guard itself: a counter that missed allocations would pass every test below.
TEST(AllocationCounter, SeesEveryFormOfNew) {
  const std::uint64_t before = allocations();
  std::vector<int> v;
  v.reserve(100);                            // operator new
  auto one = std::make_unique<double>(1.0);  // operator new, one object
  auto many = std::make_unique<char[]>(64);  // operator new[]
  struct alignas(64) Wide {
    char bytes[64];
  };
  auto wide = std::make_unique<Wide>();  // aligned operator new
  EXPECT_EQ(allocations() - before, 4u);
}

TEST_F(SteadyFrame, EveryScenesIdleFramesAllocateNothingOnceSettled) {
  std::vector<std::string> names;
  for (auto& s : e().sceneList()) names.push_back(s.name);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    load(name);
    frames(60);                             // the scene's first second: starts, first tweens, art
    if (e().sceneName() != name) continue;  // it went on by itself (the loading screen)
    int counted = 0;
    EXPECT_EQ(allocationsOver(300, &counted), 0u) << name << ", over " << counted << " frames";
    EXPECT_GT(counted, 200) << name << ": most of its frames are idle ones";
  }
}

TEST_F(SteadyFrame, AStoryThatShowsThingsAllocatesNothingFromFirstStepToEnd) {
  load("Processing");
  frames(60);
  SceneObject* mover = &e().createObject("Probe");
  SceneObject* effect = firstWith<ParticleEffect>(true);
  SceneObject* animated = firstWith<AnimationPlayer>(true);
  SceneObject* speaker = firstWith<SoundSource>(false);
  ASSERT_TRUE(effect && animated && speaker) << "the scene holds hidden effects and animations";
  const std::string_view label = e().posts().label("test: posted");  // learnt when attached, as the ads do
  const std::string line(80, '.');                                   // a long log line

  int posted = 0;
  bool ended = false;
  const std::uint64_t before = allocations();
  {
    Handle<SceneObject> fx = effect, anim = animated, voice = speaker;
    Engine* engine = &e();
    Sequence(*mover)
        .then([engine, mover] {
          return engine->tweens().localMove(*mover, {0.1f, 0, 0}, 0.2f).relative();
        })
        .wait(0.1f)
        .then([fx, anim, voice, &line, engine, label, &posted] {
          fx->setActive(true);
          anim->setActive(true);
          voice->get<SoundSource>()->playOnce(SoundClip{"cheer_up_1"});
          Log::debug(line);
          engine->post(label, [&posted] { ++posted; });
        })
        .then([engine, mover, &ended] {
          // A tween of its own (not waited for) with a completion as large as a tween keeps.
          std::array<std::uint64_t, 7> parts{1, 2, 3, 4, 5, 6, 7};
          auto done = [&ended, parts] {
            std::uint64_t sum = 0;
            for (std::uint64_t p : parts) sum += p;
            ended = sum == 28;
          };
          static_assert(sizeof(done) == TweenCallback::kCapacity);
          engine->tweens().scale(*mover, {1, 1, 1}, 0.1f).onComplete(std::move(done));
        })
        .start();
  }
  const std::uint64_t telling = allocations() - before;
  const std::uint64_t playing = allocationsOver(60);
  EXPECT_TRUE(ended) << "the story ran to its end";
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(effect->activeInHierarchy());  // (the animation may hide its own object again)
  EXPECT_EQ(telling, 0u) << "telling the story";
  EXPECT_EQ(playing, 0u) << "its steps, the shown objects, the sound, the log line, the posted call";
}

TEST_F(SteadyFrame, ManyStoriesAtOnceStillEndAndGiveTheirRecordsBack) {
  // More stories than the engine reserves: the pool grows (that allocates
  // once), every story still ends, and the records come back for reuse.
  load("Processing");
  frames(5);
  SceneObject* mover = &e().createObject("Probe");
  const std::size_t busyBefore = Sequence::inUse();
  int ended = 0;
  for (int i = 0; i < 200; ++i) Sequence(*mover).wait(0.05f).then([&ended] { ++ended; }).start();
  EXPECT_EQ(Sequence::inUse(), busyBefore + 200);
  frames(10);
  EXPECT_EQ(ended, 200);
  EXPECT_EQ(Sequence::inUse(), busyBefore);
  const std::uint64_t before = allocations();
  for (int i = 0; i < 200; ++i) Sequence(*mover).wait(0.05f).then([&ended] { ++ended; }).start();
  frames(10);
  EXPECT_EQ(ended, 400);
  EXPECT_EQ(allocations() - before, 0u) << "the second round reuses the records";
}

}  // namespace
}  // namespace fizz::test
