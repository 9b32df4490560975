// PointerRouter: where a touch of the screen goes (engine-private). The
// overlay panels are asked first; then the UI (the topmost image that catches
// touches, through its button), then the collider under the pointer (nearest
// by z, then highest sprite, then later in scene order). The pressed object's
// scripts get press, drag each later frame the pointer stays down, and
// release; a button clicks when the release ends on it. One pointer only.
// It also hands the frame's physics touches to the scripts of both objects.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/input.h"

namespace fizz {

class Collider;
class OverlayLayer;
class Script;
class SceneObject;
class UiButton;
class UiImage;
struct Touch;

class PointerRouter {
 public:
  // What the router reads of the world each time it looks: the root objects,
  // the viewport of the window and the camera the world is seen through.
  struct World {
    const std::vector<std::unique_ptr<SceneObject>>* roots = nullptr;
    std::function<Viewport()> viewport;
    std::function<Camera*()> camera;
  };
  explicit PointerRouter(World world);
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  // The frame's input pass: the back key to the panels, then every queued
  // pointer event in order; then a drag of the held press.
  void route(Input& input, OverlayLayer& overlay);
  // The frame's touches (from physics) to the runnable scripts of both objects.
  void deliver(const std::vector<Touch>& touches);

  // The object that took the current or last press (nullptr: none).
  SceneObject* pressedObject() const { return pressed_.get(); }
  // What a press at a screen point would hit (UI first); no handlers run.
  SceneObject* hitTest(Vec2 screen) const;
  // Forgets the press (a new scene, a new process).
  void forget();

 private:
  UiImage* uiHit(Vec2 screen) const;
  Collider* worldHit(Vec2 screen) const;

  World world_;
  ObjectHandle pressed_;
  Handle<UiButton> pressedButton_;
  // Per-frame scratch kept to avoid allocating in a steady frame.
  std::vector<PointerEvent> events_;
  std::vector<Touch> touches_;
  std::vector<Handle<Script>> touchScripts_;
};

}  // namespace fizz
