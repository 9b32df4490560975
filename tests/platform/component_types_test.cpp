// The one description of each built-in component type: every key it lists
// is one the scene loader reads, a value written from a component reads
// back the same, a key it does not list is refused, and a component loaded
// from a file is described as its own type.
#include "engine/component_types.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/script.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"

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


// The frame's passes find components by their kind bits: for every built-in
// type, made and copied, the bits say exactly what its type says.
template <class T>
void expectKindMatchesType(Component* c, const char* type) {
  EXPECT_EQ(kindCast<T>(c) != nullptr, dynamic_cast<T*>(c) != nullptr) << type;
  EXPECT_EQ(SceneObject::as<T>(c), dynamic_cast<T*>(c)) << type;
}

TEST(ComponentTypes, KindBitsSayWhatTheTypeIsAlsoInACopy) {
  Engine engine;
  for (const ComponentType& type : componentTypes()) {
    if (!type.add) continue;
    SceneObject& sample = engine.createObject("Sample");
    Component* made = type.add(sample);
    SceneObject& copy = engine.instantiate(sample, {});
    ASSERT_EQ(copy.components().size(), sample.components().size()) << type.name;
    std::size_t at = 0;
    while (sample.components()[at].get() != made) ++at;
    for (Component* c : {made, copy.components()[at].get()}) {
      EXPECT_EQ(c->kinds(), made->kinds()) << type.name;
      expectKindMatchesType<Script>(c, type.name.c_str());
      expectKindMatchesType<Sprite>(c, type.name.c_str());
      expectKindMatchesType<ParticleEffect>(c, type.name.c_str());
      expectKindMatchesType<Collider>(c, type.name.c_str());
      expectKindMatchesType<BoxCollider>(c, type.name.c_str());
      expectKindMatchesType<CircleCollider>(c, type.name.c_str());
      expectKindMatchesType<Body>(c, type.name.c_str());
      expectKindMatchesType<Camera>(c, type.name.c_str());
      expectKindMatchesType<Canvas>(c, type.name.c_str());
      expectKindMatchesType<UiRect>(c, type.name.c_str());
      expectKindMatchesType<UiImage>(c, type.name.c_str());
      expectKindMatchesType<UiText>(c, type.name.c_str());
      expectKindMatchesType<UiButton>(c, type.name.c_str());
      // Only the components with per-frame work are advanced.
      const bool advances = dynamic_cast<ParticleEffect*>(c) || type.name == "AnimationPlayer";
      EXPECT_EQ(c->hasKind(kKindAdvances), advances) << type.name;
    }
  }
}

}  // namespace
}  // namespace fizz::test
