// The run state's declared list and the rack's layer rule.
#include "run/run_state.h"

#include "engine/object.h"
#include "engine/sprite.h"

namespace fizz::run {

// Lists the class-level fields that outlive a visit, and keeps the kept rack's look across replays
// and shop shelves. The list holds names and reasons only, so adding an entry changes no field.
// For a replay, keepFinishedRack() fills `state.finishedRack`, which is then either forgotten or
// written back once by restoreFinishedRack(). shelvedLayer() and unshelveRack() share one suffix
// test and must keep agreeing on it.
const std::vector<Declared>& declared() {
  using K = Declared::Kind;
  static const std::vector<Declared> list = {
      {K::HandedOn, "AppleSelected::appleSelected", "the flavour bottleFilling pours"},
      {K::HandedOn, "OrangeSelect::orangeSelected", "the flavour bottleFilling pours"},
      {K::HandedOn, "GrapesSelect::grapesSelected", "the flavour bottleFilling pours"},
      {K::HandedOn, "VanillaSelect::vanilaSelected", "the flavour bottleFilling pours"},
      {K::HandedOn, "NextScene::bottlesDuplicate", "the kept rack with the child's labels"},
      {K::HandedOn, "Cap1::triggerdisable", "the cap lock the shop sets and bottleFilling clears"},
      {K::HandedOn, "states::labelling1", "an unlock"},
      {K::HandedOn, "states::bottlefilling1", "an unlock"},
      {K::HandedOn, "states::packing1", "an unlock"},
      {K::HandedOn, "states::delivery1", "an unlock"},
      {K::HandedOn, "MachineMiniGame::screwTightened", "a repaired machine stays repaired"},
      {K::HandedOn, "CapTap::fillFinished", "a finished fill is put back when a replay is left half-way"},
      {K::HandedOn, "front::packFinished", "a finished packing is put back when a replay is left half-way"},
      {K::Service, "SoundManager::instance", "the sound manager lives for the process"},
      {K::Service, "BackgroundSound::duplicate", "the one music player"},
      {K::Service, "Sound::sound", "the sound switch's mirror"},
      {K::Service, "ScreenFader::instance", "the fader lives for the process"},
      {K::Service, "Indicator::indicator", "the hint hand lives for the process"},
      {K::Service, "LoadingScene::SceneNumber", "the loading screen's destination"},
      {K::Service, "GameManager::selectionButton", "the settings' mirror"},
      {K::Service, "GameManager::adStatusCheck", "the settings' mirror"},
      {K::Service, "MobAdsNetwork::instance", "the ad facade lives for the process"},
      {K::Service, "ParentGate::instance", "the parent gate lives for the process"},
      {K::Service, "ParentGate::lockLeft", "the gate's lock after wrong answers outlasts a scene"},
      {K::Service, "RateUsScript::instance", "the rate-us prompt lives for the process"},
      {K::Service, "RateUsScript::iterationCounter", "counts the prompt's chances over the run"},
  };
  return list;
}

// Must run before the layout touches the rack, or the undone look is what gets noted. An older
// note is dropped even when nothing new is kept, so at most one exists.
void keepFinishedRack(SceneObject& rack, bool finishedBefore) {
  dropFinishedRack();
  if (!finishedBefore) return;
  State::Shown& kept = state.finishedRack;
  auto note = [&](SceneObject& o) {
    // The rack's own active flag is left out, so a restore shows or hides its parts but not the
    // rack as a whole.
    if (&o != &rack) kept.active.push_back({Handle<SceneObject>(&o), o.activeSelf()});
    if (Sprite* sp = o.get<Sprite>()) {
      kept.sizes.push_back({Handle<Sprite>(sp), sp->size});
      kept.orders.push_back({Handle<Sprite>(sp), sp->sortingOrder});
    }
  };
  forEachInTree(rack, note);
}

void dropFinishedRack() { state.finishedRack = {}; }

void restoreFinishedRack() {
  // Taken out first: showing a part runs its handlers, which may note or
  // drop a rack of their own.
  const State::Shown kept = std::move(state.finishedRack);
  // Clearing after the loops instead would wipe a rack noted by a handler during them.
  dropFinishedRack();
  for (const auto& [o, active] : kept.active)
    if (SceneObject* p = o.get()) p->setActive(active);
  // Sizes and orders follow the active flags so that the noted values win over what those handlers
  // set. Parts destroyed since the note are skipped.
  for (const auto& [sp, size] : kept.sizes)
    if (Sprite* p = sp.get()) p->size = size;
  for (const auto& [sp, order] : kept.orders)
    if (Sprite* p = sp.get()) p->sortingOrder = order;
}

std::string shelvedLayer(const std::string& layer) {
  const std::string suffix = kShelvedSuffix;
  // "Props" becomes "Props10", and "Props10" comes back unchanged. The strict size test means a
  // layer named just "10" does not count as shelved.
  if (layer.size() > suffix.size() && layer.compare(layer.size() - suffix.size(), suffix.size(), suffix) == 0)
    return layer;
  return layer + suffix;
}

void unshelveRack(SceneObject& rack) {
  const std::string suffix = kShelvedSuffix;
  std::vector<Sprite*> sprites;
  // Hidden sprites are included, since a later layout may show them.
  rack.getInChildren<Sprite>(sprites, true);
  for (Sprite* s : sprites) {
    std::string& l = s->sortingLayer;
    if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
      l.erase(l.size() - suffix.size());
  }
}

}  // namespace fizz::run
