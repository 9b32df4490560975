// CinamonBowl: the cinnamon bowl of the cola mini-game. On contact with the
// target it tips over it, the cinnamon slides in, and the bowl leaves; the
// other ingredients are shut meanwhile. Blocked by its own `stop`.
#pragma once

#include "platform/script.h"

namespace fizz {

class CinamonBowl : public Script {
  FIZZ_SCRIPT(CinamonBowl)
 public:
  Vec3 objectInitialPosition{};
  bool stop = false;
  Handle<SceneObject> cinnamon;                       // leaves the bowl into the target
  Handle<SceneObject> oil, citrus, kolanul, vanilla;  // the other ingredients, each optional

  static void describe(ClassBuilder<CinamonBowl>& c);
  void start() override;
  void press() override;
  void drag() override;
  void release() override;
  void touch(Collider& other) override;

 private:
  void setOthers(bool on);
};

}  // namespace fizz
