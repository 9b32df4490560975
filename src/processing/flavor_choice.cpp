// A flavour choice's press. The choice's idle animation and collider are
// switched off in the same frame, before its tweens first run, so the
// animation never fights the landing tweens.
#include "processing/flavor_choice.h"

#include "engine/engine.h"
#include "processing/AppleSelected.h"
#include "processing/Checks.h"
#include "processing/GrapesSelect.h"
#include "processing/OrangeSelect.h"
#include "processing/VanillaSelect.h"
#include "shell/Indicator.h"
#include "station/ops.h"

namespace fizz {

void setFlavourFlags(Flavour chosen) {
  AppleSelected::appleSelected = chosen == Flavour::Apple;
  OrangeSelect::orangeSelected = chosen == Flavour::Orange;
  GrapesSelect::grapesSelected = chosen == Flavour::Grapes;
  VanillaSelect::vanilaSelected = chosen == Flavour::Vanilla;
}

void pressFlavourChoice(Script& choice, Flavour flavour, const ChoiceLanding& landing) {
  if (!Checks::selection) return;
  Engine& e = choice.engine();
  Indicator::hideTheHint();
  setFlavourFlags(flavour);

  if (SceneObject* flavor = e.find("Flavor")) {
    if (SceneObject* add = flavor->findChild("Add Flavor")) {
      for (const char* name : landing.others)
        if (SceneObject* other = add->findChild(name)) e.destroy(*other);
      if (SceneObject* box = add->findChild("Mini game box")) e.destroy(*box);
    }
  }

  SceneObject& self = choice.object();
  e.tweens().localMove(self, landing.localPosition, 1.0f);
  e.tweens().scale(self, landing.scale, 1.0f).onComplete([] {
    Indicator::pointTheHint({4.35f, 0.95f}, 0, {4.35f, 1.09f});
  });

  station::stopIdle(self);
  station::setCollider(&self, false);
  Checks::flavor = true;
}

}  // namespace fizz
