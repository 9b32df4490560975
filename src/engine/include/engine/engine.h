// Engine: the running game world. Owns the root objects, the scene list and
// scene loading, the frame (in the order below), input routing, touches,
// tweens, delayed calls, the seeded generator, the draw list and the
// platform services. One engine is current at a time (Engine::current()),
// which game scripts and class-level operations reach it through.
//
// Frame order (step):
//   0. overlay panels advance, then calls posted from other threads run
//   1. start handlers of scripts that became live since the last frame
//   2. input: overlay panels, UI, then the collider under the pointer; drag steps
//   3. physics: bodies fall, touches begin (delivered in this frame)
//   4. frame handlers, in scene order
//   5. tweens advance; completion callbacks
//   6. delayed calls that are due
//   7. late frame handlers
//   8. drawing (draw list, overlay pass)
//   9. end of frame: destroyed objects removed, then a requested scene load
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame_time.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/post_queue.h"
#include "engine/reflect.h"
#include "engine/scene_loader.h"
#include "engine/camera.h"
#include "engine/delayed_calls.h"
#include "engine/tween.h"

namespace fizz {

class AudioBackend;
struct DrawList;
class NullAudio;
class OverlayLayer;
class Camera;
class Collider;
class Physics;
class PointerRouter;
class Script;
class Settings;
class Services;
class UiButton;
class UiImage;
struct Touch;

struct EngineConfig {
  // Folders searched, in order, for scenes/ and assets/ (the source tree,
  // the build's generated assets, an installed share folder).
  std::vector<std::string> dataDirs;
  AudioBackend* audio = nullptr;     // nullptr: a recording NullAudio
  Settings* settings = nullptr;      // nullptr: settings kept in memory only
  Services* services = nullptr;      // nullptr: recording stand-ins
  std::uint64_t seed = 1;
  Vec2 windowSize{1500, 1000};
};

// Old-to-new pairs of a subtree copy, for pointing references into the copy.
struct RefMap {
  std::vector<std::pair<SceneObject*, SceneObject*>> objects;
  std::vector<std::pair<Component*, Component*>> components;
  SceneObject* object(SceneObject* old) const;
  Component* component(Component* old) const;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  // --- Data -----------------------------------------------------------------
  // Full path of a data file ("scenes/x.json", "assets/art/y.svg"), or "".
  std::string resolveData(std::string_view relative) const;
  const std::vector<std::string>& dataDirs() const { return config_.dataDirs; }
  // Reads scenes/project.json: the build's scene list, sorting layers, clips.
  bool loadProject();
  const std::vector<SceneEntry>& sceneList() const { return loader_.list(); }
  const SceneEntry* sceneEntry(std::string_view name) const;

  // --- Scenes ---------------------------------------------------------------
  // The one way to load a scene: a scene of the build's list by name, or a
  // scene file of its own; at the end of this frame, at the end of the next
  // (the renderer may prepare meanwhile: onSceneRequested), or now, outside
  // a frame (tests, the driver's set-up). False, with a logged reason, for a
  // name not in the list; a load now is also false when the file fails.
  bool load(const SceneRequest& request);
  // Shorthands of load() for the two common cases.
  bool loadScene(std::string_view name) { return load({std::string(name)}); }
  bool loadSceneNow(std::string_view name) { return load({std::string(name), {}, SceneRequest::When::Now}); }
  const std::string& sceneName() const { return sceneName_; }
  std::uint64_t scenesLoaded() const { return scenesLoaded_; }
  // Keeps a root object (and its subtree) across scene loads.
  void keepAcrossLoads(SceneObject& object);
  // Called after a scene is built (the renderer prepares its art).
  std::function<void(const std::string& sceneName)> onSceneLoaded;
  // Called when an asynchronous load is requested (preparation may start).
  std::function<void(const std::string& sceneName)> onSceneRequested;

  // --- Objects --------------------------------------------------------------
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // Copies a subtree (components, field values) as a root object at a world
  // position and rotation, named "<name>(Clone)"; references inside the
  // copied subtree point into the copy. Awake runs now if the copy is live.
  SceneObject& instantiate(const SceneObject& original, Vec3 worldPosition, Vec3 worldEuler = {},
                           SceneObject* parent = nullptr);
  // Destroys at the end of the frame (with its subtree).
  void destroy(SceneObject& object);
  // Destroys a component at the end of the frame.
  void destroy(Component& component);
  // First active object with this name, or at this slash path (the first
  // part matches any active object). Hidden objects are not found.
  SceneObject* find(std::string_view nameOrPath) const;
  // An object by path from a root; hidden ones too (driver, tests).
  SceneObject* findPath(std::string_view path) const;
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // The camera of the object "Main Camera", else the first live camera.
  Camera* mainCamera() const;
  // Every object depth first in scene order, hidden ones included.
  void forEachObject(const std::function<void(SceneObject&)>& fn) const;

  // --- Frame ----------------------------------------------------------------
  // Runs one frame with `dt` seconds of unscaled frame time (not capped: the
  // play loop caps at FrameTime::kMaxPlayFrame, tests choose freely).
  void step(float dt);
  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  TweenEngine& tweens() { return *tweens_; }
  AudioBackend& audio() { return *audio_; }
  NullAudio* nullAudio() { return ownedAudio_.get(); }
  Settings& settings() { return *settings_; }
  Services& services() { return *services_; }
  Physics& physics() { return *physics_; }
  // Scales frame time (0 stands the game still); negative or non-finite is refused.
  void setTimeScale(float scale);
  // A pause held by what shows over play (the rate-us pop-up, the parent
  // gate): scaled time stands still while any is held, whatever the time
  // scale. A pause belongs to its holder and ends when the holder releases
  // it or is destroyed (a scene load destroys the scene's holders), so no
  // scene starts with a pause nobody holds. Holding twice counts once.
  void holdPause(Component& holder);
  void releasePause(const Component& holder);
  // Live holders (the dead ones are dropped first).
  std::size_t pauseHolders();

  // Delayed call of a method by name on a script (scaled time).
  void invoke(Script& script, std::string method, float delay);
  // Thread-safe: runs `fn` on the game thread at step 0 of the next frame
  // (post_queue.h); `label` names it in the queue's journal.
  void post(std::string_view label, PostedCall fn);
  PostQueue& posts();
  const PostQueue& posts() const;
  // Panels above everything that take touches first (overlay_layer.h).
  OverlayLayer& overlayLayer();

  // --- Drawing --------------------------------------------------------------
  void setWindowSize(Vec2 pixels);
  Vec2 windowSize() const { return windowSize_; }
  Viewport viewport() const;
  const DrawList& drawList() const { return *drawList_; }  // platform/draw_list.h
  // Immediate overlay over the whole screen (during drawOverlay handlers);
  // lower depth draws in front.
  void drawOverlay(const Art& texture, Color color, int depth);
  // Whether step() builds the draw list (a run that shows no frame skips it).
  void setDrawing(bool on) { drawing_ = on; }

  // --- Input inspection (driver, bot) ----------------------------------------
  // The object that took the current or last press (nullptr: none).
  SceneObject* pressedObject() const;
  // What a press at a screen point would hit (UI first); no handlers run.
  SceneObject* hitTest(Vec2 screen) const;
  // The object whose own picture (a sprite or UI image, not a particle or
  // an overlay) was drawn on top at a screen point in the frame drawn last,
  // leaving out the subtree of `besides` (a hint hand); nullptr: none.
  SceneObject* drawnAt(Vec2 screen, const SceneObject* besides = nullptr) const;

  // --- Process ----------------------------------------------------------------
  // Simulates a new process: every object destroyed now (survivors too),
  // class-level state reset, tweens and delayed calls dropped. Settings stay.
  void resetProcess();

 private:
  friend class SceneObject;

  struct Overlay {
    std::uint32_t art;
    Color color;
    int depth;
    std::uint64_t order;
  };

  void adopt(std::unique_ptr<SceneObject> root);
  void awakeScript(Script& script);
  void collectScripts();
  void runStarts();
  void buildDrawList();
  void endOfFrame();
  void destroyNow(SceneObject& object);
  bool performLoad(const SceneLoader::Load& load);
  bool buildScene(const std::string& file, const std::string& sceneName);
  void runAwakeQueue();
  void advanceComponents(float dt);

  EngineConfig config_;
  SceneLoader loader_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::string sceneName_;
  std::uint64_t scenesLoaded_ = 0;
  std::vector<ObjectHandle> pendingDestroy_;
  std::vector<Handle<Component>> pendingComponentDestroy_;
  bool deferAwake_ = false;
  std::vector<Handle<Script>> awakeQueue_;

  FrameTime time_;
  float timeScale_ = 1;  // as set; time_.timeScale is 0 while a pause is held
  std::vector<Handle<Component>> pauseHolders_;
  void refreshTimeScale();
  Random random_;
  Input input_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<NullAudio> ownedAudio_;
  AudioBackend* audio_ = nullptr;
  std::unique_ptr<Settings> ownedSettings_;
  Settings* settings_ = nullptr;
  std::unique_ptr<Services> ownedServices_;
  Services* services_ = nullptr;

  DelayedCalls delays_;

  std::unique_ptr<PointerRouter> pointer_;  // platform/pointer_router.h

  // Per-frame scratch kept to avoid allocating in a steady frame.
  std::vector<Handle<Script>> scratchScripts_;
  std::vector<Component*> scratchComponents_;
  // The end of frame's lists being destroyed (swapped with the pending ones,
  // so both keep their storage).
  std::vector<ObjectHandle> scratchDoomed_;
  std::vector<Handle<Component>> scratchDoomedComponents_;

  mutable Handle<Camera> mainCamera_;
  Vec2 windowSize_{1500, 1000};
  std::unique_ptr<DrawList> drawList_;
  std::vector<Overlay> overlays_;
  bool drawing_ = true;
  bool inOverlayPass_ = false;
  // Declared last: the panels (and their threads) go before anything else,
  // the queue they post to after them.
  std::unique_ptr<PostQueue> posts_;
  std::unique_ptr<OverlayLayer> overlayLayer_;
};

// Shorthand for game code.
inline Engine& engine() { return Engine::current(); }

}  // namespace fizz
