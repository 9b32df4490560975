// The one description of each built-in component type: every key it lists
// is one the scene loader reads, a value written from a component reads
// back the same, a key it does not list is refused, and a component loaded
// from a file is described as its own type.
#include "platform/component_types.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_file.h"

namespace fizz::test {
namespace {

using nlohmann::json;

// Builds one object with one component from its JSON; the component or nullptr.
Component* loadOne(Engine& engine, const json& component, std::vector<std::unique_ptr<SceneObject>>& keep,
                   std::string& errors) {
  LoadContext ctx(engine, "t.json");
  const json scene = {{"objects", json::array({{{"name", "A"}, {"components", json::array({component})}}})}};
  keep = readSceneJson(engine, scene.dump(), ctx);
  for (auto& e : ctx.errors()) errors += e.message() + "\n";
  if (keep.empty() || keep.front()->components().empty()) return nullptr;
  return keep.front()->components().front().get();
}

TEST(ComponentTypes, EveryKeyReadsBackWhatWasWritten) {
  Engine engine;
  for (const ComponentType& type : componentTypes()) {
    if (!type.add) continue;  // loads itself elsewhere
    SceneObject& sample = engine.createObject("Sample");
    Component* made = type.add(sample);
    json component = {{"type", type.name}};
    for (const ComponentField& f : type.fields)
      if (f.fromFile) component[f.key] = f.write(*made);
    std::vector<std::unique_ptr<SceneObject>> keep;
    std::string errors;
    Component* loaded = loadOne(engine, component, keep, errors);
    ASSERT_NE(loaded, nullptr) << type.name << ": " << component.dump() << "\n" << errors;
    EXPECT_EQ(componentTypeOf(*loaded), &type) << type.name;
    for (const ComponentField& f : type.fields) {
      if (f.fromFile) {
        EXPECT_EQ(f.write(*loaded), f.write(*made)) << type.name << "." << f.key;
      }
    }
    engine.destroy(sample);
  }
  Log::take();
}

TEST(ComponentTypes, AKeyNoDescriptionListsIsRefused) {
  Engine engine;
  for (const ComponentType& type : componentTypes()) {
    if (!type.add) continue;
    std::vector<std::unique_ptr<SceneObject>> keep;
    std::string errors;
    EXPECT_EQ(loadOne(engine, {{"type", type.name}, {"sizee", 1}}, keep, errors), nullptr) << type.name;
    EXPECT_NE(errors.find("/sizee: unknown key"), std::string::npos) << type.name << ": " << errors;
  }
  Log::take();
}

}  // namespace
}  // namespace fizz::test
