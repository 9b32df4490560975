// Fixture of the tests of the stations after "Labeling": the bottle rack as a
// real game carries it on, made from the rack prefab, kept across loads and
// recorded as the kept rack as the Labeling completion does. Each station's
// fixture then lays it out as the earlier stations leave it.
#pragma once

#include <string>

#include "shell/NextScene.h"
#include "support/station_fixture.h"
#include "support/temp_dir.h"

namespace fizz::test {

class RackTest : public StationTest {
 protected:
  // Loads the rack prefab as scene `scene`, runs `settle` frames (its start
  // handlers), then keeps "Bottles". Call inside ASSERT_NO_FATAL_FAILURE.
  void keepRackPrefab(const std::string& scene = "Rack", int settle = 0) {
    const std::string file =
        rackDir_.write("rack.json", R"({"objects": [{"prefab": "scenes/prefabs/bottle_rack.json"}]})");
    ASSERT_TRUE(e().load({scene, file, SceneRequest::When::Now}));
    if (settle > 0) frames(settle);
    SceneObject& rack = need("Bottles");
    e().keepAcrossLoads(rack);
    NextScene::bottlesDuplicate = &rack;
  }

 private:
  TempDir rackDir_;
};

}  // namespace fizz::test
