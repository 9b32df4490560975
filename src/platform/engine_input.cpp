// Input routing: the UI first, then the collider under the pointer (nearest
// by z, then sorting, then scene order); press, drag and release; touches
// from physics delivered to both objects.
#include "platform/engine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine_parts.h"
#include "platform/json_input.h"
#include "platform/log.h"
#include "platform/overlay_layer.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/scene_file.h"
#include "platform/script.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/ui.h"


namespace fizz {

// --- Input -----------------------------------------------------------------------

SceneObject* Engine::pressedObject() const { return pressed_.get(); }

namespace {
// Sort key of a collider's object for the pointer: its sprites' highest layer and order.
std::pair<int, int> spriteRank(const SceneObject& o) {
  // Pairs compare by layer first and order second, so {1, 0} beats {0, 50}. An object without an
  // enabled sprite keeps {-1, INT32_MIN}.
  std::pair<int, int> best{-1, INT32_MIN};
  std::vector<Sprite*> sprites;
  o.getInChildren(sprites, false);
  for (Sprite* s : sprites) {
    if (!s->enabled()) continue;
    std::pair<int, int> r{SortingLayers::indexOf(s->sortingLayer), s->sortingOrder};
    if (r > best) best = r;
  }
  return best;
}
}  // namespace

UiImage* Engine::uiHit(Vec2 screen) const {
  const Viewport vp = viewport();
  if (vp.width <= 0 || vp.height <= 0) return nullptr;
  // Turns a screen position into canvas units: with vp.x 100 and vp.width 800, a screen x of 500
  // gives 400 / 800, the middle of the canvas. The size check above keeps the division away from
  // zero.
  const Vec2 p{(screen.x - vp.x) / vp.width * kCanvasWidth, (screen.y - vp.y) / vp.height * kCanvasHeight};
  UiImage* hit = nullptr;
  int hitCanvasOrder = INT32_MIN;
  for (auto& r : roots_) {
    std::vector<Canvas*> canvases;
    r->getInChildren(canvases, false);
    for (Canvas* canvas : canvases) {
      if (!canvas->enabled() || canvas->object().pendingDestroy()) continue;
      std::vector<UiImage*> images;
      canvas->object().getInChildren(images, false);
      for (UiImage* img : images) {
        if (!img->enabled() || !img->catchesTouches || img->object().pendingDestroy()) continue;
        const UiRect* rect = img->object().get<UiRect>();
        if (!rect || !rect->canvasRect().contains(p)) continue;
        // Equal orders let the later image replace the earlier: 0 then 0 picks the second, while 5
        // then 0 keeps the first.
        if (canvas->sortingOrder >= hitCanvasOrder) {  // later in order is drawn in front
          hit = img;
          hitCanvasOrder = canvas->sortingOrder;
        }
      }
    }
  }
  return hit;
}

Collider* Engine::worldHit(Vec2 screen) const {
  Camera* cam = mainCamera();
  if (!cam) return nullptr;
  // Only x and y of this point are used below; depth is decided by each object's own z.
  const Vec3 w = cam->screenToWorld({screen.x, screen.y, 10});
  Collider* best = nullptr;
  float bestZ = 0;
  std::pair<int, int> bestRank;
  auto consider = [&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    for (auto& c : o.components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (!col || !col->enabled() || !col->containsPoint({w.x, w.y})) continue;
      const float z = o.transform().position().z;
      const auto rank = spriteRank(o);
      // Nearest to the camera, then highest sprite, then later in scene order.
      if (!best || z < bestZ - 1e-6f || (std::fabs(z - bestZ) <= 1e-6f && rank >= bestRank)) {
        // Between z values 2 and 1 the object at 1 wins whatever its sprites. The 1e-6 tolerance
        // lets values that differ only by rounding count as equal, so that the rank decides.
        best = col;
        bestZ = z;
        bestRank = rank;
      }
    }
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachLive(*roots_[i], consider);
  return best;
}

// Asks the UI before the world, as a press does once the overlay has passed on it, but changes no
// input state and runs no script handler.
SceneObject* Engine::hitTest(Vec2 screen) const {
  if (UiImage* img = uiHit(screen)) return &img->object();
  if (Collider* c = worldHit(screen)) return &c->object();
  return nullptr;
}

void Engine::forEachRunnableScript(SceneObject& o, void (Script::*handler)()) {
  // A snapshot: a handler may add or remove scripts of this object.
  std::vector<Handle<Script>> list;
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<Script*>(c.get())) list.push_back(s);
  // From here on o is not touched. Each handle is read again just before its call, so a script
  // destroyed or disabled by an earlier handler is passed over.
  for (auto& h : list) {
    Script* s = h.get();
    if (s && s->enabled() && !s->object().pendingDestroy()) (s->*handler)();
  }
}

void Engine::processInput() {
  input_.beginFrame();
  if (input_.backKeyDown() && overlayLayer_->back()) input_.takeBackKey();
  scratchEvents_.clear();
  input_.drainInto(scratchEvents_);
  // Holds back drag in the frame of the press: Down and Move in one frame give press alone, and
  // drag starts in the next frame if the pointer is still held.
  bool pressedThisFrame = false;
  for (const PointerEvent& ev : scratchEvents_) {
    input_.setPosition(ev.screen);
    switch (ev.kind) {
      case PointerEvent::Kind::Down: {
        if (input_.pointerHeld()) break;  // one pointer only
        input_.setHeld(true);
        pressedThisFrame = true;
        pressActive_ = true;
        // Both targets are emptied before routing, so a press taken by the overlay or the UI
        // leaves nothing from the previous press to be dragged, released or clicked.
        pressed_ = nullptr;
        pressedButton_ = nullptr;
        if (overlayLayer_->press(ev.screen)) break;
        if (UiImage* img = uiHit(ev.screen)) {
          // The image ends the search even when its object has no UiButton; the handle is then
          // empty and the world behind still gets no press.
          pressedButton_ = img->object().get<UiButton>();
          break;
        }
        if (Collider* c = worldHit(ev.screen)) {
          // Set before the handlers run, so pressedObject() already answers with this object
          // inside press.
          pressed_ = &c->object();
          forEachRunnableScript(c->object(), &Script::press);
        }
        break;
      }
      case PointerEvent::Kind::Move: break;
      case PointerEvent::Kind::Up: {
        if (!input_.pointerHeld()) break;
        input_.setHeld(false);
        pressActive_ = false;
        if (overlayLayer_->release(ev.screen)) break;
        // Release goes to the object that was pressed, wherever the pointer is now; a handle to a
        // destroyed object reads as null and is skipped.
        if (SceneObject* o = pressed_.get()) forEachRunnableScript(*o, &Script::release);
        if (UiButton* b = pressedButton_.get()) {
          // A click needs the release to land on the same object as the press, so sliding off the
          // button cancels it. The button's state is checked now, not as it was at the press.
          UiImage* img = uiHit(ev.screen);
          if (img && &img->object() == &b->object() && b->enabled() && b->object().activeInHierarchy()) b->click();
        }
        pressedButton_ = nullptr;
        break;
      }
    }
  }
  // Runs once per frame while held, whether or not the pointer moved.
  if (input_.pointerHeld() && !pressedThisFrame)
    if (SceneObject* o = pressed_.get()) forEachRunnableScript(*o, &Script::drag);
}

void Engine::deliverTouches() {
  const std::vector<Touch>& touches = physics_->step(*this, time_.deltaTime);
  // Handlers run during the loop below, so it walks a copy and not the list that physics owns.
  scratchTouches_.assign(touches.begin(), touches.end());
  for (const Touch& t : scratchTouches_) {
    // Side 0 tells the scripts of a about b, and side 1 tells those of b about a. The handles are
    // read anew for each side, so a collider destroyed during side 0 ends the delivery.
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? t.a : t.b).get();
      Collider* other = (side == 0 ? t.b : t.a).get();
      if (!self || !other) continue;
      std::vector<Handle<Script>>& list = scratchTouchScripts_;  // keeps its capacity
      list.clear();
      for (auto& c : self->object().components())
        if (auto* s = dynamic_cast<Script*>(c.get())) list.push_back(s);
      for (auto& h : list) {
        Script* s = h.get();
        // Read again for each script, because the touch handler before it may have destroyed the
        // other collider.
        Collider* o = (side == 0 ? t.b : t.a).get();
        if (runnable(s) && o && !o->object().pendingDestroy()) s->touch(*o);
      }
    }
  }
}

}  // namespace fizz
