// What automation reads of the running world: an object described as JSON
// (the driver's find and tree replies), and the screen points through the
// main camera that presses aim at (a UI element's rect, a collider's centre).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "shell/Indicator.h"

namespace fizz {

// The fields of the driver's find reply (without "found"); `children` lists
// the children's names.
nlohmann::json describeObject(const Engine& engine, const SceneObject& object);
// Every root with its subtree; each node is describeObject() with
// "children" holding the child nodes.
nlohmann::json describeTree(const Engine& engine);

// Conversions through the main camera; nullopt when there is none.
std::optional<Vec2> worldToScreen(const Engine& engine, Vec2 world);
std::optional<Vec2> screenToWorld(const Engine& engine, Vec2 screen);

// True for an element of the screen-space UI (a UiRect under a Canvas).
bool isUiObject(const SceneObject& object);
// The screen point a tap on the object aims at: the centre of a UI
// element's rect, else of its first collider, else its position.
std::optional<Vec2> tapPoint(const Engine& engine, const SceneObject& object);

// The hint pointer as a player sees it.
struct HintView {
  Indicator::Hint hint;     // the last point-the-hint
  bool shown = false;       // pointed since, and the pointer shows it now
  bool hasPointer = false;  // the scene has a hint pointer
  Vec2 world{};             // where its fingertip is now
};
// A placement left over from an earlier scene does not count as shown: the
// pointer must stand on the way from that placement's start to its bob.
HintView currentHint();

// JSON arrays of vectors.
inline nlohmann::json toJson(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }
inline nlohmann::json toJson(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
inline nlohmann::json toJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace fizz
