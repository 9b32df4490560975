// Every class-level field a registered script declares is on exactly one
// list: the run state's (what one station hands on, and the services that
// live for the process) or its station's leftovers (what a visit puts back).
// A field on neither would carry a visit's progress into the next unseen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "delivery/leftovers.h"
#include "filling/leftovers.h"
#include "game.h"
#include "labeling/leftovers.h"
#include "packing/leftovers.h"
#include "engine/script.h"
#include "processing/leftovers.h"
#include "run/run_state.h"

namespace fizz::test {
namespace {

// How often each "Class::member" is listed, over the run state and every
// station's leftovers.
std::map<std::string, int> listedNames() {
  std::map<std::string, int> n;
  for (const run::Declared& d : run::declared()) ++n[d.name];
  for (const station::Leftovers* l : {&processingLeftovers(), &labelingLeftovers(), &fillingLeftovers(),
                                      &packingLeftovers(), &deliveryLeftovers()})
    for (const station::Leftovers::Entry& e : l->entries()) ++n[e.name];
  return n;
}

// Every class-level field of `registry` and how often it is listed.
std::map<std::string, int> walk(const ScriptRegistry& registry, const std::map<std::string, int>& listed) {
  std::map<std::string, int> out;
  for (const auto& [name, desc] : registry.classes())
    for (const FieldDesc& f : desc->state) {
      const std::string full = name + "::" + f.name;
      auto it = listed.find(full);
      out[full] = it == listed.end() ? 0 : it->second;
    }
  return out;
}

std::vector<std::string> offOneList(const std::map<std::string, int>& walked) {
  std::vector<std::string> bad;
  for (const auto& [name, times] : walked)
    if (times != 1) bad.push_back(name + " (listed " + std::to_string(times) + " times)");
  return bad;
}

TEST(ClassState, EveryRegisteredFieldIsOnExactlyOneList) {
  registerGameScripts();
  const auto listed = listedNames();
  const auto walked = walk(ScriptRegistry::instance(), listed);
  EXPECT_GT(walked.size(), 50u);  // the game's registry, not an empty one
  EXPECT_EQ(offOneList(walked), std::vector<std::string>{});
  // A listed name that no class registers is a stale entry.
  for (const auto& [name, times] : listed) EXPECT_TRUE(walked.count(name)) << name << " is listed but not registered";
}

TEST(ClassState, HandedOnFactsLiveInTheRunState) {
  registerGameScripts();
  const auto* begin = reinterpret_cast<const char*>(&run::state);
  const auto* end = begin + sizeof(run::state);
  for (const run::Declared& d : run::declared()) {
    if (d.kind != run::Declared::Kind::HandedOn) continue;
    const std::size_t sep = d.name.find("::");
    const ClassDesc* desc = ScriptRegistry::instance().find(d.name.substr(0, sep));
    ASSERT_NE(desc, nullptr) << d.name;
    const FieldDesc* f = desc->stateField(d.name.substr(sep + 2));
    ASSERT_NE(f, nullptr) << d.name;
    const auto* at = static_cast<const char*>(f->address(nullptr));
    EXPECT_TRUE(at >= begin && at < end) << d.name << " is not stored in the run state";
  }
}

// A script with a class-level field on no list, and one listed twice.
class PlantedScript : public Script {
  FIZZ_SCRIPT(PlantedScript)
 public:
  static inline int carried = 0;
  static void describe(ClassBuilder<PlantedScript>& c) {
    c.state("carried", &PlantedScript::carried);
    c.state("appleSelected", &run::state.appleSelected);
  }
};

TEST(ClassState, TheWalkFindsAPlantedUnlistedField) {
  ScriptRegistry planted;
  planted.add<PlantedScript>();
  auto listed = listedNames();
  listed["PlantedScript::appleSelected"] = 2;  // as if on the run state and a leftovers list
  EXPECT_EQ(offOneList(walk(planted, listed)),
            (std::vector<std::string>{"PlantedScript::appleSelected (listed 2 times)",
                                      "PlantedScript::carried (listed 0 times)"}));
}

}  // namespace
}  // namespace fizz::test
