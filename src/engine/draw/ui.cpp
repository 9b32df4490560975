// UI placement on the reference canvas, fill clamping and button clicks.
#include "engine/ui.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/script.h"

namespace fizz {

// Places a rectangle from its parent's, limits image fill and passes button clicks to a script
// method. Only the direct parent counts: if it has no UiRect, the whole canvas is used. With
// parent x 100 and width 200, anchor 0.5, position 10, pivot 0.5 and size 40, the left edge is 210
// - 20 = 190.
Rect UiRect::canvasRect() const {
  Rect parent{0, 0, kCanvasWidth, kCanvasHeight};
  if (const SceneObject* p = object().parent())
    if (const UiRect* pr = p->get<UiRect>()) parent = pr->canvasRect();
  const float ax = parent.x + anchor.x * parent.w + position.x;
  const float ay = parent.y + anchor.y * parent.h + position.y;
  return {ax - pivot.x * size.x, ay - pivot.y * size.y, size.x, size.y};
}

void UiImage::setFillAmount(float f) {
  // NaN would pass both comparisons below; infinity also becomes 0, not 1.
  if (!std::isfinite(f)) f = 0;
  fill_ = f < 0 ? 0 : (f > 1 ? 1 : f);
}

void UiButton::click() {
  SceneObject* t = target.get();
  if (!t) {
    Log::warn("button \"" + object().path() + "\" has no target");
    return;
  }
  for (auto& c : t->components()) {
    auto* s = kindCast<Script>(c.get());
    // No class named: the first script that has the method.
    if (s && (script.empty() ? s->classDesc().method(method) != nullptr : script == s->typeName())) {
      s->callMethod(method, arg);
      // Leaving at once matters, as the method may have changed the component list being walked.
      return;
    }
  }
  Log::warn("button \"" + object().path() + "\": no script " + script + " on \"" + t->path() + "\"");
}

void UiButton::remapRefs(const RefMap& map) {
  if (SceneObject* to = map.object(target.get())) target = to;
}

}  // namespace fizz
