// The run's state: every fact one station hands on to a later one (or to its
// own next visit), in one owner. Stations read and write these facts here and
// nowhere else; the script classes that scene files, the driver's get/set and
// the state hash know them by keep registering them under their old names
// (`AppleSelected.appleSelected`, `NextScene.bottlesDuplicate`, ...), each
// class's static member being a reference into this state.
//
// Every other class-level field is visit state: it is on its station's
// leftovers list and put back when the station starts (station/leftovers.h).
// The shell's and the ads' services that live for the whole process are
// declared here too, apart from the run's facts (`declared()`), so that every
// registered class-level field is on exactly one list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace fizz {
class SceneObject;
class Sprite;
}

namespace fizz::run {

struct State {
  // Processing: the chosen flavour (one flag at most); bottleFilling's
  // streams and liquids and Processing's colour bar show it.
  bool appleSelected = false;
  bool orangeSelected = false;
  bool grapesSelected = false;
  bool vanilaSelected = false;
  // Labeling's completion: the kept rack, its bottles wearing the chosen
  // designs; every later station lays it out and shows it.
  Handle<SceneObject> keptRack;
  // The cap lock: the shop sets it (shelved bottles are not capped again),
  // bottleFilling's layout clears it, its end sets it again.
  bool capLock = false;
  // The unlocks of the level selection.
  bool labelling1 = false;
  bool bottlefilling1 = false;
  bool packing1 = false;
  bool delivery1 = false;
  // Packing's repair: a repaired machine stays repaired.
  bool screwTightened = false;

  // A finished visit's work on the kept rack: bottleFilling's (every bottle
  // filled and capped) and Packing's (every set crated and loaded). A replay
  // of either lays the rack out to do the work again; what the finished
  // visit left is kept meanwhile and put back if the replay is left before
  // its end, so later stations show the finished bottles.
  bool fillFinished = false;
  bool packFinished = false;
  struct Shown {
    std::vector<std::pair<Handle<SceneObject>, bool>> active;  // the rack's parts, shown or hidden
    std::vector<std::pair<Handle<Sprite>, Vec2>> sizes;          // and their sprites' sizes
    std::vector<std::pair<Handle<Sprite>, int>> orders;          // and sorting orders
  } finishedRack;
};

// The one run state of the process.
inline State state;

// A declared class-level field: "Class::member" as registered, and why it
// lives past a visit.
struct Declared {
  enum class Kind { HandedOn, Service } kind;
  std::string name;
  std::string reason;
};
// Every class-level field that is not visit state.
const std::vector<Declared>& declared();

// A replay of a finished station: keepFinishedRack() notes what the kept
// rack shows before the station's layout undoes it (when `finishedBefore`),
// dropFinishedRack() forgets it once the replay is finished too, and
// restoreFinishedRack() (the level selection's start) puts back what a
// replay left half-way undid.
void keepFinishedRack(SceneObject& rack, bool finishedBefore);
void dropFinishedRack();
void restoreFinishedRack();

// The kept rack's bottles on a shop shelf wear the shelved layer of their
// own ("Props" -> "Props10"). Set, never appended: a layer already shelved
// stays as it is.
inline constexpr const char* kShelvedSuffix = "10";
std::string shelvedLayer(const std::string& layer);
// Puts every sprite of the rack back on its own (unshelved) layer: a
// station's layout calls it, so bottles a shop visit shelved are on the
// rack's layers again.
void unshelveRack(SceneObject& rack);

}  // namespace fizz::run
