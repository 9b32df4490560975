// Art interning and the text dump of a draw list (tests, the driver).
#include "engine/backend/draw_list.h"

#include <deque>
#include <iomanip>
#include <ostream>
#include <unordered_map>

namespace fizz {
namespace {
// Gives each art path a small id, its index in a deque, and prints draw lists with ids turned back
// into paths. The map's keys are views into the deque's strings, which stay put as it grows at the
// end; a vector could move them and leave the keys dangling. Slot 0 holds the empty path, so the
// first real path gets id 1.
struct Interned {
  std::deque<std::string> paths{""};
  std::unordered_map<std::string_view, std::uint32_t> ids;
};
Interned& interned() {
  static Interned t;
  return t;
}
}  // namespace

std::uint32_t ArtTable::intern(std::string_view path) {
  if (path.empty()) return 0;
  Interned& t = interned();
  auto it = t.ids.find(path);
  if (it != t.ids.end()) return it->second;
  t.paths.emplace_back(path);
  const auto id = static_cast<std::uint32_t>(t.paths.size() - 1);
  t.ids.emplace(t.paths.back(), id);
  return id;
}

const std::string& ArtTable::path(std::uint32_t id) {
  Interned& t = interned();
  // An id that was never handed out reads as the empty path.
  return id < t.paths.size() ? t.paths[id] : t.paths[0];
}

void DrawList::dump(std::ostream& out) const {
  out << std::fixed << std::setprecision(1);
  for (const DrawItem& it : items) {
    switch (it.kind) {
      case DrawItem::Kind::Quad: out << "quad " << ArtTable::path(it.art); break;
      case DrawItem::Kind::Solid: out << "solid"; break;
      case DrawItem::Kind::Text: out << "text \"" << textOf(it) << "\""; break;
    }
    out << " [";
    for (int i = 0; i < 4; ++i) out << (i ? " " : "") << it.corners[i].x << "," << it.corners[i].y;
    // Colours need two decimals; one is restored for the next item's corners.
    out << "] rgba " << std::setprecision(2) << it.color.r << "," << it.color.g << "," << it.color.b << ","
        << it.color.a << std::setprecision(1) << "\n";
  }
}

}  // namespace fizz
