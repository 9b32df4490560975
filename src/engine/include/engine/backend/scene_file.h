// Scene files: JSON descriptions of root objects with their transforms,
// components, scripts and wired fields; prefab files instanced with
// parameters. References are object paths resolved after the whole file is
// built. Every error names the file, the JSON pointer and the reason; a
// file with errors builds nothing.
//
// A component loader reads one component's JSON onto a new component of the
// object. Built-in types register in scene_file.cpp; other engine parts
// (animation, particles) register theirs through registerComponentLoader().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/object.h"
#include "engine/reflect.h"

namespace fizz {

class Engine;

struct SceneError {
  std::string file;
  std::string pointer;  // JSON pointer ("/objects/3/components/1/size")
  std::string reason;
  std::string message() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + reason; }
};

// Collects errors and deferred references while one file is built.
class LoadContext {
 public:
  LoadContext(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}
  Engine& engine() const { return engine_; }
  const std::string& file() const { return file_; }
  void error(const std::string& pointer, const std::string& reason);
  bool ok() const { return errors_.empty(); }
  const std::vector<SceneError>& errors() const { return errors_; }

  // Typed readers: on a wrong type they record an error and leave `out` as is.
  bool readFloat(const nlohmann::json& j, const std::string& ptr, float& out);
  bool readInt(const nlohmann::json& j, const std::string& ptr, int& out);
  bool readBool(const nlohmann::json& j, const std::string& ptr, bool& out);
  bool readString(const nlohmann::json& j, const std::string& ptr, std::string& out);
  bool readVec2(const nlohmann::json& j, const std::string& ptr, Vec2& out);
  bool readVec3(const nlohmann::json& j, const std::string& ptr, Vec3& out);
  bool readColor(const nlohmann::json& j, const std::string& ptr, Color& out);

  // A reference to resolve once every object exists: `set` receives the
  // object at `path` (or records an error if there is none).
  void deferRef(std::string path, std::string pointer, SceneObject* from, std::function<bool(SceneObject*)> set);
  // Resolves deferred references against the built roots (and the engine's
  // surviving roots). "./x" is relative to the enclosing prefab instance.
  void resolveRefs(const std::vector<SceneObject*>& roots);

  // Prefab instance roots, innermost last, while building (for "./" paths).
  std::vector<SceneObject*> prefabStack;
  // Folder of the file being read (prefab paths are relative to the data folder).
  std::vector<std::string> includeStack;

 private:
  struct PendingRef {
    std::string path;
    std::string pointer;
    SceneObject* prefabRoot;
    std::function<bool(SceneObject*)> set;
  };
  Engine& engine_;
  std::string file_;
  std::vector<SceneError> errors_;
  std::vector<PendingRef> refs_;
};

using ComponentLoader =
    std::function<bool(SceneObject& object, const nlohmann::json& j, const std::string& pointer, LoadContext& ctx)>;
void registerComponentLoader(const std::string& type, ComponentLoader loader);
const ComponentLoader* findComponentLoader(const std::string& type);

// Registered by the animation and particle parts of the engine.
void registerAnimationLoaders();
void registerParticleLoaders();

// Reads a whole scene file into detached root objects (nullptr entries never
// appear). On any error the result is empty and ctx holds the errors.
std::vector<std::unique_ptr<SceneObject>> readSceneFile(Engine& engine, const std::string& path, LoadContext& ctx);
// The same from JSON text (tests).
std::vector<std::unique_ptr<SceneObject>> readSceneJson(Engine& engine, const std::string& text, LoadContext& ctx);

// Prefab files are kept parsed (by path, with the text they were parsed
// from, so a changed file is parsed again), and art files checked once.
// This reads a scene file (a path, or one relative to the data folders),
// the prefabs it names and the art they all name ahead of a load, so that
// the load itself reads less; safe on any thread, silent.
void warmSceneFile(const std::vector<std::string>& dataDirs, const std::string& sceneFile);

// The first data folder's file at a relative path (no ".." part, not
// absolute), or "": Engine::resolveData without an engine, for workers.
std::string resolveDataIn(const std::vector<std::string>& dataDirs, std::string_view relative);

// What kind of JSON value this is, for messages ("a text", "an array").
std::string jsonKind(const nlohmann::json& j);

// Field values from JSON (scene files, the driver's "set").
bool fieldFromJson(const FieldDesc& field, void* owner, const nlohmann::json& value, const std::string& pointer,
                   LoadContext& ctx);
// Field values to JSON (the driver); references become object paths or null.
nlohmann::json fieldToJson(const FieldDesc& field, void* owner);

}  // namespace fizz
