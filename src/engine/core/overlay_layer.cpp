// The engine's top layer of panels: update, draw, and first refusal of
// presses and of the back key, front panel first.
#include "engine/overlay_layer.h"

#include "engine/backend/draw_list.h"


namespace fizz {

// Holds the panels in the order they were added, which is also the drawing order, and offers input
// in reverse, so the panel seen in front is asked first. A press ends at the first panel that
// accepts it, and pressed_ remembers that panel for the release. The layer owns the panels, so
// pressed_ must be cleared whenever they are destroyed.
OverlayPanel& OverlayLayer::add(std::string name, std::unique_ptr<OverlayPanel> panel) {
  panels_.push_back({std::move(name), std::move(panel)});
  return *panels_.back().panel;
}

OverlayPanel* OverlayLayer::find(std::string_view name) const {
  for (const Entry& e : panels_)
    if (e.name == name) return e.panel.get();
  return nullptr;
}

void OverlayLayer::clear() {
  // Dropped first, so it does not point at a freed panel; the panels then go in reverse order of
  // adding.
  pressed_ = nullptr;
  while (!panels_.empty()) panels_.pop_back();
}

void OverlayLayer::update(float unscaledDt) {
  // Goes by index so that a panel may add another during its update; the new one is updated in the
  // same pass.
  for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i].panel->update(unscaledDt);
}

void OverlayLayer::draw(DrawList& list) {
  for (Entry& e : panels_) e.panel->draw(list);
}

bool OverlayLayer::press(Vec2 screen) {
  pressed_ = nullptr;
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
    if (it->panel->press(screen)) {
      pressed_ = it->panel.get();
      return true;
    }
  return false;
}

// Goes to the panel that took the press, wherever the pointer is now. False means no panel held
// it.
bool OverlayLayer::release(Vec2 screen) {
  OverlayPanel* p = pressed_;
  pressed_ = nullptr;
  if (!p) return false;
  p->release(screen);
  return true;
}

bool OverlayLayer::back() {
  for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
    if (it->panel->back()) return true;
  return false;
}

void OverlayLayer::newProcess() {
  pressed_ = nullptr;
  for (Entry& e : panels_) e.panel->newProcess();
}

namespace {
// An item over the screen box min..max.
DrawItem boxItem(DrawItem::Kind kind, Vec2 min, Vec2 max, Color color) {
  DrawItem item;
  item.kind = kind;
  // Corners go round the box in order, as the hit test in the draw code needs.
  item.corners[0] = min;
  item.corners[1] = {max.x, min.y};
  item.corners[2] = max;
  item.corners[3] = {min.x, max.y};
  item.color = color;
  return item;
}
}  // namespace

void OverlayLayer::solid(DrawList& list, Vec2 min, Vec2 max, Color color) {
  DrawItem item = boxItem(DrawItem::Kind::Solid, min, max, color);
  item.pixelSize = {max.x - min.x, max.y - min.y};
  list.items.push_back(item);
}

void OverlayLayer::picture(DrawList& list, std::string_view art, Vec2 min, Vec2 max, Color color) {
  DrawItem item = boxItem(DrawItem::Kind::Quad, min, max, color);
  item.art = ArtTable::intern(art);
  item.pixelSize = {max.x - min.x, max.y - min.y};
  list.items.push_back(item);
}

void OverlayLayer::text(DrawList& list, std::string_view s, Vec2 min, Vec2 max, float pixels, Color color, bool bold) {
  DrawItem item = boxItem(DrawItem::Kind::Text, min, max, color);
  item.fontPixels = pixels;
  item.bold = bold;
  // The text is copied into the list's shared buffer, so the caller's string need not outlive the
  // call.
  item.textOffset = static_cast<std::uint32_t>(list.text.size());
  item.textLength = static_cast<std::uint32_t>(s.size());
  list.text += s;
  list.items.push_back(item);
}


}  // namespace fizz
