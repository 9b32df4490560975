// Every script class of the labeling subsystem, registered by name.
#include "labeling/register.h"

#include "labeling/CounterLabellingMiniGame.h"
#include "labeling/LabelMachineMiniGame.h"
#include "labeling/LabelPiece.h"
#include "labeling/TurnOnMachine.h"

namespace fizz {
void registerLabelingScripts(ScriptRegistry& r) {
  r.add<LabelMachineMiniGame>();
  r.add<CounterLabellingMiniGame>();
  r.add<Sticker1>();
  r.add<Sticker2>();
  r.add<Sticker3>();
  r.add<Sticker4>();
  r.add<label1>();
  r.add<label2>();
  r.add<label3>();
  r.add<label4>();
  r.add<fruit1>();
  r.add<fruit2>();
  r.add<fruit3>();
  r.add<fruit4>();
  r.add<TurnOnMachine>();
}
}  // namespace fizz
