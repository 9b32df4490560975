// The colour bar's fill runs per frame. Only the fruit flag is cleared when
// the bar is full: a cola mini-game's flag stays set for the rest of that
// visit (the station's start puts both flags back).
#include "processing/FlavorColorFill.h"

#include "engine/object.h"
#include "processing/AppleSelected.h"
#include "processing/Counter.h"
#include "processing/CounterForCola.h"
#include "processing/GrapesSelect.h"
#include "processing/OrangeSelect.h"
#include "processing/VanillaSelect.h"

namespace fizz {

FIZZ_REGISTER_SCRIPT(FlavorColorFill);

Handle<Sprite> FlavorColorFill::flavorColorBar;
float FlavorColorFill::i = 0;

void FlavorColorFill::describe(ClassBuilder<FlavorColorFill>& c) {
  c.field("orangeColor", &FlavorColorFill::orangeColor);
  c.state("flavorColorBar", &FlavorColorFill::flavorColorBar);
  c.state("i", &FlavorColorFill::i);
}

void FlavorColorFill::start() { flavorColorBar = object().get<Sprite>(); }

void FlavorColorFill::frame() {
  if (!Counter::fillColor && !CounterForCola::fillColor) return;
  if (i > kFull) {
    Counter::fillColor = false;
    return;
  }
  i += kStep;
  Sprite* bar = flavorColorBar.get();
  if (!bar) return;
  bar->size = {kWidth, i};
  if (AppleSelected::appleSelected)
    bar->color = {1, 0, 0, 1};
  else if (OrangeSelect::orangeSelected)
    bar->color = orangeColor;
  else if (GrapesSelect::grapesSelected)
    bar->color = {0, 1, 0, 1};
  else if (VanillaSelect::vanilaSelected)
    bar->color = {0, 0, 0, 1};
}

}  // namespace fizz
