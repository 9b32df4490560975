// Input routing: the UI first, then the collider under the pointer (nearest
// by z, then sorting, then scene order); press, drag and release; touches
// from physics delivered to both objects.
#include "core/pointer_router.h"

#include <cmath>
#include <cstdint>

#include "engine/collider.h"
#include "core/engine_parts.h"
#include "engine/object.h"
#include "engine/overlay_layer.h"
#include "motion/physics.h"
#include "engine/script.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz {

PointerRouter::PointerRouter(World world) : world_(std::move(world)) {
  // Room for the touches and the scripts of a busy frame, so the first one
  // in play does not grow them.
  touches_.reserve(64);
  touchScripts_.reserve(16);
}

PointerRouter::~PointerRouter() = default;

void PointerRouter::forget() {
  pressed_ = nullptr;
  pressedButton_ = nullptr;
}

namespace {
// Calls a handler of every runnable script of an object, on a snapshot: a
// handler may add or remove scripts of this object.
void forEachRunnableScript(SceneObject& o, void (Script::*handler)()) {
  std::vector<Handle<Script>> list;
  for (auto& c : o.components())
    if (auto* s = kindCast<Script>(c.get())) list.push_back(s);
  for (auto& h : list) {
    Script* s = h.get();
    if (s && s->enabled() && !s->object().pendingDestroy()) (s->*handler)();
  }
}

// Sort key of a collider's object for the pointer: its sprites' highest layer and order.
std::pair<int, int> spriteRank(const SceneObject& o) {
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

UiImage* PointerRouter::uiHit(Vec2 screen) const {
  const Viewport vp = world_.viewport();
  if (vp.width <= 0 || vp.height <= 0) return nullptr;
  const Vec2 p{(screen.x - vp.x) / vp.width * kCanvasWidth, (screen.y - vp.y) / vp.height * kCanvasHeight};
  UiImage* hit = nullptr;
  int hitCanvasOrder = INT32_MIN;
  for (auto& r : *world_.roots) {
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
        if (canvas->sortingOrder >= hitCanvasOrder) {  // later in order is drawn in front
          hit = img;
          hitCanvasOrder = canvas->sortingOrder;
        }
      }
    }
  }
  return hit;
}

Collider* PointerRouter::worldHit(Vec2 screen) const {
  Camera* cam = world_.camera();
  if (!cam) return nullptr;
  const Vec3 w = cam->screenToWorld({screen.x, screen.y, 10});
  Collider* best = nullptr;
  float bestZ = 0;
  std::pair<int, int> bestRank;
  auto consider = [&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    for (auto& c : o.components()) {
      auto* col = kindCast<Collider>(c.get());
      if (!col || !col->enabled() || !col->containsPoint({w.x, w.y})) continue;
      const float z = o.transform().position().z;
      const auto rank = spriteRank(o);
      // Nearest to the camera, then highest sprite, then later in scene order.
      if (!best || z < bestZ - 1e-6f || (std::fabs(z - bestZ) <= 1e-6f && rank >= bestRank)) {
        best = col;
        bestZ = z;
        bestRank = rank;
      }
    }
  };
  const auto& roots = *world_.roots;
  for (std::size_t i = 0; i < roots.size(); ++i) forEachLive(*roots[i], consider);
  return best;
}

SceneObject* PointerRouter::hitTest(Vec2 screen) const {
  if (UiImage* img = uiHit(screen)) return &img->object();
  if (Collider* c = worldHit(screen)) return &c->object();
  return nullptr;
}

void PointerRouter::route(Input& input, OverlayLayer& overlay) {
  input.beginFrame();
  if (input.backKeyDown() && overlay.back()) input.takeBackKey();
  events_.clear();
  input.drainInto(events_);
  bool pressedThisFrame = false;
  for (const PointerEvent& ev : events_) {
    input.setPosition(ev.screen);
    switch (ev.kind) {
      case PointerEvent::Kind::Down: {
        if (input.pointerHeld()) break;  // one pointer only
        input.setHeld(true);
        pressedThisFrame = true;
        pressed_ = nullptr;
        pressedButton_ = nullptr;
        if (overlay.press(ev.screen)) break;
        if (UiImage* img = uiHit(ev.screen)) {
          pressedButton_ = img->object().get<UiButton>();
          break;
        }
        if (Collider* c = worldHit(ev.screen)) {
          pressed_ = &c->object();
          forEachRunnableScript(c->object(), &Script::press);
        }
        break;
      }
      case PointerEvent::Kind::Move: break;
      case PointerEvent::Kind::Up: {
        if (!input.pointerHeld()) break;
        input.setHeld(false);
        if (overlay.release(ev.screen)) break;
        if (SceneObject* o = pressed_.get()) forEachRunnableScript(*o, &Script::release);
        if (UiButton* b = pressedButton_.get()) {
          UiImage* img = uiHit(ev.screen);
          if (img && &img->object() == &b->object() && b->enabled() && b->object().activeInHierarchy()) b->click();
        }
        pressedButton_ = nullptr;
        break;
      }
    }
  }
  if (input.pointerHeld() && !pressedThisFrame)
    if (SceneObject* o = pressed_.get()) forEachRunnableScript(*o, &Script::drag);
}

void PointerRouter::deliver(const std::vector<Touch>& touches) {
  // A copy: the handlers may change the physics' own list.
  touches_.assign(touches.begin(), touches.end());
  for (const Touch& t : touches_) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? t.a : t.b).get();
      Collider* other = (side == 0 ? t.b : t.a).get();
      if (!self || !other) continue;
      std::vector<Handle<Script>>& list = touchScripts_;  // keeps its capacity
      list.clear();
      for (auto& c : self->object().components())
        if (auto* s = kindCast<Script>(c.get())) list.push_back(s);
      for (auto& h : list) {
        Script* s = h.get();
        Collider* o = (side == 0 ? t.b : t.a).get();
        if (runnable(s) && o && !o->object().pendingDestroy()) s->touch(*o);
      }
    }
  }
}

}  // namespace fizz
