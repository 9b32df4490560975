// The shell's scenes load cleanly (every art file, clip and reference found)
// and hold what their flow needs.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "shell/Indicator.h"
#include "shell_support.h"

namespace fizz::test {
namespace {

class ShellScenes : public ShellTest {};

TEST_F(ShellScenes, EveryShellSceneLoadsWithoutAWarning) {
  for (const char* scene : {"Main Menu", "LevelSelection", "LoadingScene", "Labeling", "bottleFilling", "Packing",
                            "Delivery", "DeliverySubScene"}) {
    Log::resetOnce();
    // Throws away what was logged earlier, so the lines checked below belong to this scene alone.
    Log::take();
    load(scene);
    // Running a few frames also catches what scripts log once the scene is going, not only what
    // the load reports.
    frames(3);
    // Any level other than Debug fails, and the message names the scene and the line.
    for (auto& line : Log::take()) EXPECT_EQ(line.level, LogLevel::Debug) << scene << ": " << line.text;
    EXPECT_NE(e().mainCamera(), nullptr) << scene;
  }
}

TEST_F(ShellScenes, StationsHoldTheHintSoundsBackKeyAndFader) {
  for (const char* scene : {"Processing", "Labeling", "bottleFilling", "Packing"}) {
    load(scene);
    frames(1);
    // A missing object does not end the loop, so one run reports each path that is absent from
    // each station.
    for (const char* path : {"Hint", "Sound Manager", "Back Key", "Fader"})
      EXPECT_NE(find(path), nullptr) << scene << " " << path;
    EXPECT_TRUE(Indicator::last.pointed) << scene << ": the hint shows the first step";
  }
}

}  // namespace
}  // namespace fizz::test
