// GameManager: the shared settings object, a plain object (not a scene
// object) kept for the whole process. A station button records its number
// and arms the next loading screen's interstitial here.
#pragma once

#include "engine/script.h"

namespace fizz {

class GameManager {
 public:
  int selectionButton = 0;     // number passed by the last number-recording station button
  bool adStatusCheck = false;  // armed: the next loading screen may show an interstitial

  // The one instance, alive for the whole process.
  static GameManager& Instance();

 private:
  friend class GameManagerClass;
  static GameManager storage_;
};

// The registry's entry "GameManager": the settings object's fields as
// class-level state (the driver reads them; a new process starts afresh).
// Never placed on a scene object.
class GameManagerClass : public Script {
 public:
  static constexpr const char* kTypeName = "GameManager";
  const char* typeName() const override { return kTypeName; }
  std::unique_ptr<Component> clone() const override { return std::make_unique<GameManagerClass>(*this); }
  static const ClassDesc*& classDescStorage() {
    static const ClassDesc* d = nullptr;
    return d;
  }
  const ClassDesc& classDesc() const override { return *classDescStorage(); }
  void remapRefs(const RefMap&) override {}

  static void describe(ClassBuilder<GameManagerClass>& c);
};

}  // namespace fizz
