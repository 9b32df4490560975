// TurnOnMachine: the label machine's switch. Each press runs the machine
// once over the bottle set under its head: down, a shuttle, the press, a
// shake, the chosen designs appear on the set's four bottles, up again,
// and the rack with the conveyor lines slides one set on. The third run
// switches the machine off for good and shows the completion button.
#pragma once

#include "engine/object.h"
#include "engine/script.h"
#include "engine/sound.h"
#include "station/hint.h"

namespace fizz {

// The 144 decoration references, named kind + design + run + bottle: run 1
// writes the design once (`sticker12`), run 2 twice (`label221`), run 3
// three times (`fruit4443`). Listed run by run, kind by kind, design by
// design, bottle by bottle.
#define FIZZ_DECO_BOTTLES(X, k, p) X(k##p##1) X(k##p##2) X(k##p##3) X(k##p##4)
#define FIZZ_DECO_RUN1(X, k) \
  FIZZ_DECO_BOTTLES(X, k, 1) FIZZ_DECO_BOTTLES(X, k, 2) FIZZ_DECO_BOTTLES(X, k, 3) FIZZ_DECO_BOTTLES(X, k, 4)
#define FIZZ_DECO_RUN2(X, k) \
  FIZZ_DECO_BOTTLES(X, k, 11) FIZZ_DECO_BOTTLES(X, k, 22) FIZZ_DECO_BOTTLES(X, k, 33) FIZZ_DECO_BOTTLES(X, k, 44)
#define FIZZ_DECO_RUN3(X, k) \
  FIZZ_DECO_BOTTLES(X, k, 111) FIZZ_DECO_BOTTLES(X, k, 222) FIZZ_DECO_BOTTLES(X, k, 333) FIZZ_DECO_BOTTLES(X, k, 444)
// clang-format off
#define FIZZ_DECORATIONS(X)                                                   \
  FIZZ_DECO_RUN1(X, sticker) FIZZ_DECO_RUN1(X, label) FIZZ_DECO_RUN1(X, fruit) \
  FIZZ_DECO_RUN2(X, sticker) FIZZ_DECO_RUN2(X, label) FIZZ_DECO_RUN2(X, fruit) \
  FIZZ_DECO_RUN3(X, sticker) FIZZ_DECO_RUN3(X, label) FIZZ_DECO_RUN3(X, fruit)
// clang-format on

class TurnOnMachine : public Script {
  FIZZ_SCRIPT(TurnOnMachine)
 public:
  Handle<SceneObject> onSwitch;
  Handle<SceneObject> offSwitch;
  Handle<SceneObject> lebalMachine;  // the machine's moving head
  Handle<SceneObject> bottles;       // the rack "Bottles"
  Handle<SceneObject> lines;         // the conveyor lines, moved with the rack
  Handle<SoundSource> complete;
  Handle<SceneObject> particle;
#define FIZZ_DECO_FIELD(name) Handle<SceneObject> name;
  FIZZ_DECORATIONS(FIZZ_DECO_FIELD)
#undef FIZZ_DECO_FIELD
  Handle<SceneObject> off;
  Handle<SceneObject> nextScene;
  int i = 0;  // finished runs

  // The decoration of a kind (0 sticker, 1 label, 2 fruit), design, run and bottle (each from 1).
  Handle<SceneObject>& decoration(int kind, int design, int run, int bottle);
  // Its field name, by the naming rule.
  static std::string decorationName(int kind, int design, int run, int bottle);

  static constexpr float kSlide = 3.04f;  // one set further per run

  static void describe(ClassBuilder<TurnOnMachine>& c);
  void press() override;

 private:
  static constexpr station::HintSpot kAtSwitch{{0.94f, 0.7f}, 0, {0.947f, 0.8f}};
  void label();   // the designs of this run; the third run also ends the station
  void finish();  // the slide to the next set

  bool deactivatemachine = false;
  float j = 0;  // where the rack and the lines go after this run
};

}  // namespace fizz
