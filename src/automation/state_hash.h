// A hash of the game state that replays must reproduce: the frame count and
// time, the scene, the generator, every object's transform and activity,
// every component's enabled flag, colliders' shapes and every registered
// class's class-level state. Equal hashes at equal frames mean a replay
// followed its session.
#pragma once

#include <cstdint>
#include <string>

namespace fizz {

class Engine;

std::uint64_t stateHash(const Engine& engine);
// 16 lower-case hex digits.
std::string hashText(std::uint64_t hash);

}  // namespace fizz
