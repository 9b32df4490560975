// Every scene of the build: it loads without errors, every picture it names
// exists under assets/, every sound clip it names is generated, every
// sorting layer it uses is in the project's list, and it runs a few seconds
// without a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/animation.h"
#include "engine/particles.h"
#include "engine/script.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "support/game_fixture.h"

namespace fizz::test {
namespace {

class SceneCheck : public GameTest {};

TEST_F(SceneCheck, EverySceneLoadsWithItsArtClipsAndLayers) {
  ASSERT_FALSE(e().sceneList().empty());
  EXPECT_EQ(e().sceneList().front().name, "Main Menu") << "the game opens on the first scene of the list";
  const auto& layers = SortingLayers::names();
  for (const SceneEntry& entry : e().sceneList()) {
    SCOPED_TRACE(entry.name);
    Log::take();
    ASSERT_TRUE(e().loadSceneNow(entry.name));
    std::set<std::string> arts, clips, badLayers;
    e().forEachObject([&](SceneObject& o) {
      for (auto& c : o.components()) {
        if (auto* s = dynamic_cast<Sprite*>(c.get())) {
          if (s->art) arts.insert(s->art.path);
          if (std::find(layers.begin(), layers.end(), s->sortingLayer) == layers.end())
            badLayers.insert(o.path() + ": " + s->sortingLayer);
        } else if (auto* i = dynamic_cast<UiImage*>(c.get())) {
          if (i->art) arts.insert(i->art.path);
        } else if (auto* snd = dynamic_cast<SoundSource*>(c.get())) {
          if (snd->clip) clips.insert(snd->clip.name);
        }
      }
    });
    for (const std::string& art : arts) EXPECT_FALSE(e().resolveData("assets/" + art).empty()) << "missing art " << art;
    for (const std::string& clip : clips) EXPECT_NE(ClipRegistry::find(clip), nullptr) << "unknown clip " << clip;
    for (const std::string& bad : badLayers) ADD_FAILURE() << "unknown sorting layer at " << bad;
    seconds(3);
    for (auto& l : Log::take()) EXPECT_EQ(l.level, LogLevel::Debug) << l.text;
    ScriptRegistry::instance().resetAllState();
  }
}

}  // namespace
}  // namespace fizz::test
