// Copies a bottle set's shown pictures into plain sprites (set_look.h). The
// set's own sorting orders may stand shifted (a carried set is raised, a
// loaded one lowered), so the copy keeps their ranking, not their values.
#include "station/set_look.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/sprite.h"

namespace fizz::station {

namespace {

struct Copied {
  Sprite* sprite;
  int order;
};

void copyChildren(Engine& e, const SceneObject& from, SceneObject& to, std::vector<Copied>& out) {
  for (std::size_t i = 0; i < from.childCount(); ++i) {
    const SceneObject& c = *from.child(i);
    if (!c.activeSelf()) continue;
    SceneObject& copy = e.createObject(c.name(), &to);
    copy.transform().setLocalPosition(c.transform().localPosition());
    copy.transform().setLocalEulerAngles(c.transform().rawLocalEulerAngles());
    copy.transform().setLocalScale(c.transform().localScale());
    if (const Sprite* s = c.get<Sprite>(); s && s->enabled()) {
      Sprite* d = copy.add<Sprite>();
      d->art = s->art;
      d->color = s->color;
      d->drawMode = s->drawMode;
      d->size = s->size;
      d->pivot = s->pivot;
      d->flipX = s->flipX;
      out.push_back({d, s->sortingOrder});
    }
    copyChildren(e, c, copy, out);
  }
}

}  // namespace

SceneObject& copySetLook(Engine& engine, const SceneObject& set, SceneObject& parent, const std::string& layer,
                         int firstOrder) {
  SceneObject& look = engine.createObject("Look", &parent);
  std::vector<Copied> copied;
  copyChildren(engine, set, look, copied);
  std::vector<int> orders;
  for (const Copied& c : copied) orders.push_back(c.order);
  std::sort(orders.begin(), orders.end());
  orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
  for (const Copied& c : copied) {
    c.sprite->sortingLayer = layer;
    c.sprite->sortingOrder =
        firstOrder + static_cast<int>(std::lower_bound(orders.begin(), orders.end(), c.order) - orders.begin());
  }
  return look;
}

}  // namespace fizz::station
