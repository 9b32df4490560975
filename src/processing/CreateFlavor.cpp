// The mini-game button. Templates stay hidden; only the copy plays. The cola
// copy goes where the grapes template stands, which is where the mini-game
// view looks.
#include "processing/CreateFlavor.h"

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "processing/AppleSelected.h"
#include "processing/Checks.h"
#include "processing/FlavorColorFill.h"
#include "processing/GrapesSelect.h"
#include "processing/OrangeSelect.h"
#include "processing/TouchFeedback.h"
#include "processing/VanillaSelect.h"
#include "shell/Indicator.h"
#include "station/ops.h"

namespace fizz {

// Turns a press into a running mini-game: with Checks::flavor set, the button closes, the camera
// pans, and a copy of the template picked by the flavour flags is placed, shown and kept in `dup`.
// CounterForCola later destroys the cola copy through that handle. The press also resets the
// colour bar and opens the container, whether or not a copy was made.
FIZZ_REGISTER_SCRIPT(CreateFlavor);

namespace {
constexpr float kShrinkSeconds = 0.35f;
}  // namespace

int CreateFlavor::count = 0;
Handle<SceneObject> CreateFlavor::dup;

void CreateFlavor::describe(ClassBuilder<CreateFlavor>& c) {
  c.field("miniGameforApple", &CreateFlavor::miniGameforApple);
  c.field("miniGameforOrange", &CreateFlavor::miniGameforOrange);
  c.field("miniGameforGrapes", &CreateFlavor::miniGameforGrapes);
  c.field("miniGameforCola", &CreateFlavor::miniGameforCola);
  c.state("count", &CreateFlavor::count);
  c.state("dup", &CreateFlavor::dup);
}

void CreateFlavor::press() {
  if (!Checks::flavor) {
    TouchFeedback::answer(object(), false);
    return;
  }
  Engine& e = engine();
  // With its collider off the button takes no second press, which would make a second copy.
  station::setCollider(&object(), false);
  // Used once: the button answers and shrinks away so it no longer looks pressable.
  TouchFeedback::answer(object(), true);
  e.tweens().scale(object(), {0, 0, 1}, kShrinkSeconds);
  Indicator::hideTheHint();
  if (SceneObject* cam = e.find("Main Camera")) e.tweens().moveAxis(*cam, Axis::X, 9.58f, 1.0f);

  SceneObject* original = nullptr;
  SceneObject* placeOf = nullptr;
  if (AppleSelected::appleSelected)
    original = placeOf = miniGameforApple.get();
  else if (OrangeSelect::orangeSelected)
    original = placeOf = miniGameforOrange.get();
  else if (GrapesSelect::grapesSelected)
    original = placeOf = miniGameforGrapes.get();
  else if (VanillaSelect::vanilaSelected) {
    // Cola needs two templates wired: without the grapes one there is no place to put it, and no
    // copy is made.
    original = miniGameforCola.get();
    placeOf = miniGameforGrapes.get();
  }
  if (!original || !placeOf) {
    // With no flavour flag set this passes silently; the warning is for a chosen flavour whose
    // template is missing.
    if (AppleSelected::appleSelected || OrangeSelect::orangeSelected || GrapesSelect::grapesSelected ||
        VanillaSelect::vanilaSelected)
      Log::warn("CreateFlavor on \"" + object().path() + "\": no mini-game template wired for the chosen flavour");
  } else {
    SceneObject& copy = e.instantiate(*original, placeOf->transform().position(), {0, 0, 0});
    dup = &copy;
    copy.setActive(true);
    count = 0;
    Indicator::pointTheHint({12.65f, -0.61f}, 0, {12.65f, -0.49f});
  }

  if (Sprite* bar = FlavorColorFill::flavorColorBar.get()) bar->size = {0.09f, 0};
  // The fill adds 0.03 a frame until `i` passes 1.22, so it stops near 1.23 after 41 steps; left
  // there, the next fill would end at once.
  FlavorColorFill::i = 0;
  station::setCollider(e.find("Flavor"), true);
}

}  // namespace fizz
