// Step 8 of the frame: the draw list. World sprites and particles sorted by
// sorting layer, order, then z (farther first) and scene order; then the UI,
// canvas by canvas; then the overlay pass, lower depth in front.
#include <algorithm>
#include <tuple>

#include "engine/camera.h"
#include "engine/backend/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/overlay_layer.h"
#include "engine/particles.h"
#include "engine/script.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace fizz {
namespace {

// Flattens the live scene into one list in which later items cover earlier ones, and reads that
// list backwards to tell which object shows at a screen point. buildDrawList gathers components
// into arrays it keeps between frames, sorts them, and emits corners already in screen pixels,
// each world and UI item carrying its object's slot index. drawnAt works only from the last list
// built, so it knows nothing of changes made since, and finds nothing after a build with drawing
// off.
struct WorldEntry {
  int layer;
  int order;
  float z;
  std::uint32_t sceneOrder;
  Component* what;
};

Vec2 toScreen(const Camera& cam, const Mat4& world, Vec3 local) {
  const Vec3 s = cam.worldToScreen(world.transformPoint(local));
  return {s.x, s.y};
}

// Whether a point lies in a drawn quad (its corners go round in order).
bool insideQuad(const DrawItem& it, Vec2 p) {
  // The cross product's sign tells which side of an edge the point is on; inside, all signs agree,
  // whichever way the corners go round. For the square (0,0) to (10,10), point (12,5) gives 50 on
  // the first edge and -20 on the second, so it is outside. A zero, on an edge line, sets neither
  // flag, so borders count as inside.
  bool pos = false, neg = false;
  for (int k = 0; k < 4; ++k) {
    const Vec2 a = it.corners[k], b = it.corners[(k + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0) pos = true;
    if (cross < 0) neg = true;
  }
  return !(pos && neg);
}

// Whether the object's own sprite or UI image is the picture of this item.
bool drawsOwnArt(const SceneObject& o, const DrawItem& it) {
  // A sprite decides alone: when the object has one, its UiImage is not looked at. Particle quads
  // carry the same source index as their object, and this comparison is what rejects them when
  // their art differs.
  const std::string& art = ArtTable::path(it.art);
  if (const Sprite* s = o.get<Sprite>()) return s->art.path == art;
  if (const UiImage* i = o.get<UiImage>()) return i->art.path == art;
  return false;
}

// The root counts as part of its own subtree. A null root gives false, so drawnAt then excludes
// nothing.
bool inSubtree(const SceneObject* o, const SceneObject* root) {
  for (; o && root; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

SceneObject* Engine::drawnAt(Vec2 screen, const SceneObject* besides) const {
  // Back to front through the list, so the topmost quad is tried first. An item that fails a test
  // is passed over, which lets an object beneath it be found.
  for (auto it = drawList_->items.rbegin(); it != drawList_->items.rend(); ++it) {
    if (it->kind != DrawItem::Kind::Quad || !insideQuad(*it, screen)) continue;
    SceneObject* drawn = nullptr;
    // The item holds only a slot index, so the object is searched for among those existing now; if
    // it is gone, the item is skipped.
    forEachObject([&](SceneObject& o) {
      if (!drawn && o.slotId().index == it->sourceId) drawn = &o;
    });
    if (!drawn || !drawsOwnArt(*drawn, *it) || inSubtree(drawn, besides)) continue;
    return drawn;
  }
  return nullptr;
}

void Engine::buildDrawList() {
  // Both lists are emptied before the drawing_ test, so a build with drawing off leaves no items
  // from the frame before.
  drawList_->clear();
  overlays_.clear();
  if (!drawing_) return;
  const Camera* cam = mainCamera();
  const Viewport vp = viewport();
  drawList_->viewport = vp;
  drawList_->windowSize = windowSize_;
  drawList_->clearColor = cam ? cam->background : Color{0, 0, 0, 1};

  // World.
  static thread_local std::vector<WorldEntry> entries;
  // The array outlives the call to keep its capacity; its component pointers are from an earlier
  // build and must be dropped before use.
  entries.clear();
  std::uint32_t sceneOrder = 0;
  // sceneOrder rises with each entry, so no two entries compare equal in the sort below. Effects
  // with no particles take no entry.
  auto collect = [&](SceneObject& o) {
    for (auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* s = kindCast<Sprite>(c.get())) {
        entries.push_back({SortingLayers::indexOf(s->sortingLayer), s->sortingOrder, o.transform().position().z,
                           sceneOrder++, s});
      } else if (auto* p = kindCast<ParticleEffect>(c.get())) {
        if (!p->particles().empty())
          entries.push_back({SortingLayers::indexOf(p->sortingLayer), p->sortingOrder, o.transform().position().z,
                             sceneOrder++, p});
      }
    }
  };
  // Without a camera no entries are collected, which is what allows the loop below to dereference
  // cam unchecked. The UI and overlays are still drawn.
  if (cam)
    for (std::size_t i = 0; i < roots_.size(); ++i) forEachLive(*roots_[i], collect);
  std::sort(entries.begin(), entries.end(), [](const WorldEntry& a, const WorldEntry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.sceneOrder < b.sceneOrder;
  });
  // The orthographic size is half the visible height: with a viewport 1080 high and size 5, one
  // unit is 1080 / 10 = 108 pixels.
  const float pixelsPerUnit = cam && cam->orthographicSize > 0 ? vp.height / (2 * cam->orthographicSize) : 0;
  for (const WorldEntry& e : entries) {
    if (auto* s = kindCast<Sprite>(e.what)) {
      const float w = s->size.x, h = s->size.y;
      // Written as !(h > 0) so that NaN is rejected along with zero and negative sizes.
      if (!(h > 0) || !(w > 0) || !std::isfinite(w) || !std::isfinite(h)) continue;
      const Mat4 m = s->object().transform().worldMatrix();
      // The pivot is a fraction of the size, and lands on the object's origin: width 2 with pivot
      // 0.5 runs from -1 to 1.
      const float x0 = -s->pivot.x * w, y0 = -s->pivot.y * h, x1 = x0 + w, y1 = y0 + h;
      DrawItem item;
      item.kind = DrawItem::Kind::Quad;
      item.art = ArtTable::intern(s->art.path);
      item.corners[0] = toScreen(*cam, m, {x0, y0, 0});
      item.corners[1] = toScreen(*cam, m, {x1, y0, 0});
      item.corners[2] = toScreen(*cam, m, {x1, y1, 0});
      item.corners[3] = toScreen(*cam, m, {x0, y1, 0});
      // Flipping swaps the texture ends and leaves the corners alone, so the sprite keeps its
      // place and the hit test is unaffected.
      if (s->flipX) {
        item.uv0.x = 1;
        item.uv1.x = 0;
      }
      item.color = s->color;
      const Vec3 ls = s->object().transform().lossyScale();
      // A mirrored object has a negative scale, hence fabs: width 2 at scale -1.5 and 108 pixels
      // per unit gives 324.
      item.pixelSize = {std::fabs(w * ls.x) * pixelsPerUnit, std::fabs(h * ls.y) * pixelsPerUnit};
      item.sourceId = s->object().slotId().index;
      drawList_->items.push_back(item);
    } else if (auto* p = kindCast<ParticleEffect>(e.what)) {
      // Interned once for the whole effect, since its particles share one picture; an effect
      // without art uses the built-in dot.
      const std::uint32_t art = ArtTable::intern(p->art ? p->art.path : std::string_view("builtin:dot"));
      for (const Particle& pt : p->particles()) {
        const float r = pt.size * 0.5f;
        if (!(r > 0)) continue;
        DrawItem item;
        item.kind = DrawItem::Kind::Quad;
        item.art = art;
        // Particle positions are used as world positions, so the object's own matrix must not be
        // applied to them again.
        const Mat4 id;
        item.corners[0] = toScreen(*cam, id, pt.position + Vec3{-r, -r, 0});
        item.corners[1] = toScreen(*cam, id, pt.position + Vec3{r, -r, 0});
        item.corners[2] = toScreen(*cam, id, pt.position + Vec3{r, r, 0});
        item.corners[3] = toScreen(*cam, id, pt.position + Vec3{-r, r, 0});
        item.color = pt.color;
        item.pixelSize = {pt.size * pixelsPerUnit, pt.size * pixelsPerUnit};
        item.sourceId = p->object().slotId().index;
        drawList_->items.push_back(item);
      }
    }
  }

  // UI, canvas by canvas in sorting order.
  // (sorting order, scene order, canvas); std::sort on a total order, since
  // a stable sort would allocate every frame.
  static thread_local std::vector<std::tuple<int, std::size_t, Canvas*>> canvases;
  canvases.clear();
  // The running index is unique, so the tuple comparison is settled before it reaches the canvas
  // pointer, and the order does not depend on addresses.
  auto findCanvases = [&](SceneObject& o) {
    if (auto* c = o.get<Canvas>(); c && c->enabled()) canvases.emplace_back(c->sortingOrder, canvases.size(), c);
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) forEachLive(*roots_[i], findCanvases);
  std::sort(canvases.begin(), canvases.end());
  // One factor, taken from the width, serves both axes, so UI keeps its proportions and the canvas
  // height in units follows the viewport's shape.
  const float ui = vp.width / kCanvasWidth;
  auto toPixels = [&](float cx, float cy) { return Vec2{vp.x + cx * ui, vp.y + cy * ui}; };
  for (auto& [order, index, canvas] : canvases) {
    auto drawUi = [&](SceneObject& o) {
      const UiRect* rect = o.get<UiRect>();
      if (!rect || !rect->enabled()) return;
      const Rect r = rect->canvasRect();
      if (auto* img = o.get<UiImage>(); img && img->enabled()) {
        Rect shown = r;
        DrawItem item;
        item.kind = DrawItem::Kind::Quad;
        item.art = ArtTable::intern(img->art.path);
        // The box and the texture range shrink together, so a partial fill crops the picture
        // instead of squashing it: width 200 at 0.25 gives a box 50 wide showing the first
        // quarter.
        if (img->fillDirection == FillDirection::Horizontal) {
          shown.w = r.w * img->fillAmount();
          item.uv1.x = img->fillAmount();
        } else if (img->fillDirection == FillDirection::Vertical) {
          shown.h = r.h * img->fillAmount();
          item.uv1.y = img->fillAmount();
        }
        if (shown.w > 0 && shown.h > 0) {
          item.corners[0] = toPixels(shown.x, shown.y);
          item.corners[1] = toPixels(shown.x + shown.w, shown.y);
          item.corners[2] = toPixels(shown.x + shown.w, shown.y + shown.h);
          item.corners[3] = toPixels(shown.x, shown.y + shown.h);
          item.color = img->color;
          // The unfilled rectangle is used here, so the size does not change as the fill does.
          item.pixelSize = {r.w * ui, r.h * ui};
          item.sourceId = o.slotId().index;
          drawList_->items.push_back(item);
        }
      }
      // Text is emitted after the image of the same object and so lies over it.
      if (auto* txt = o.get<UiText>(); txt && txt->enabled() && !txt->text.empty()) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.corners[0] = toPixels(r.x, r.y);
        item.corners[1] = toPixels(r.x + r.w, r.y);
        item.corners[2] = toPixels(r.x + r.w, r.y + r.h);
        item.corners[3] = toPixels(r.x, r.y + r.h);
        item.color = txt->color;
        item.fontPixels = txt->fontSize * ui;
        item.align = txt->align;
        item.bold = txt->bold;
        // The offset must be read before the append. With 5 bytes already stored, adding "42"
        // gives offset 5 and length 2; an offset stays valid when the buffer grows, where a
        // pointer would not.
        item.textOffset = static_cast<std::uint32_t>(drawList_->text.size());
        item.textLength = static_cast<std::uint32_t>(txt->text.size());
        drawList_->text += txt->text;
        item.sourceId = o.slotId().index;
        drawList_->items.push_back(item);
      }
    };
    forEachLive(canvas->object(), drawUi);
  }

  // Overlay pass: scripts draw immediate-mode quads over the whole screen.
  inOverlayPass_ = true;
  collectScripts();
  // The scripts are held by handle because one drawOverlay may destroy another script; get() then
  // gives null and it is skipped.
  for (auto& h : scratchScripts_) {
    Script* s = h.get();
    if (s && s->enabled() && s->started() && s->object().activeInHierarchy() && !s->object().pendingDestroy())
      s->drawOverlay();
  }
  inOverlayPass_ = false;
  // Larger depths go first and end up underneath: depth 5 is drawn before depth 0. Equal depths
  // fall back on their order number.
  std::sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Overlay& ov : overlays_) {
    DrawItem item;
    item.kind = DrawItem::Kind::Quad;
    item.art = ov.art;
    // Overlays use the window's corners, so they also cover any part of the window outside the
    // camera's viewport.
    item.corners[0] = {0, 0};
    item.corners[1] = {windowSize_.x, 0};
    item.corners[2] = {windowSize_.x, windowSize_.y};
    item.corners[3] = {0, windowSize_.y};
    item.color = ov.color;
    item.pixelSize = windowSize_;
    drawList_->items.push_back(item);
  }
  // The engine's own panels come last, over everything a script has drawn.
  overlayLayer_->draw(*drawList_);
}

}  // namespace fizz
