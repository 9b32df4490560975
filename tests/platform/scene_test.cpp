// Scene files, prefabs, references, loading and the lookups: the loader on
// a table of broken files, copies and their remapped references, find
// versus child lookup, and what survives a load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/backend/scene_file.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "support/probe.h"
#include "support/temp_dir.h"

namespace fizz::test {
namespace {

// Gives the scene tests a temporary data folder with a project list of three scenes, one of them
// damaged, and a prefab. The Probe scripts in them note their callbacks in a shared journal under
// their tag, as in "T.awake", and tests read the order of events from there.
class SceneTest : public ::testing::Test {
 protected:
  // The probe is registered before any scene that names it is read, and the files are written
  // before loadProject looks for the list. Journal and log outlive a test, so both are emptied
  // first; otherwise a check could match the entries of an earlier one.
  void SetUp() override {
    registerProbe();
    journal().clear();
    Log::take();
    dir.write("scenes/project.json", R"({"scenes": [
      {"name": "Main Menu", "file": "scenes/menu.json"},
      {"name": "Two", "file": "scenes/two.json"},
      {"name": "Broken", "file": "scenes/broken.json"}]})");
    dir.write("scenes/menu.json", R"({"objects": [
      {"name": "Keeper", "components": [{"script": "Probe", "fields": {"tag": "K"}}]},
      {"name": "Menu", "components": [{"script": "Probe", "fields": {"tag": "M"}}]}]})");
    dir.write("scenes/two.json", R"({"objects": [{"name": "Two", "components": [{"script": "Probe", "fields": {"tag": "T"}}]}]})");
    // Valid JSON with a name that is a number, so it gets past the parser and is refused while the
    // objects are built.
    dir.write("scenes/broken.json", R"({"objects": [{"name": 3}]})");
    // `batch` is used inside longer strings and as the whole of `count`, which are two ways of
    // filling in a parameter. "./Cap" names a child of the instance itself.
    dir.write("scenes/prefabs/bottle.json", R"({"params": {"batch": 1}, "object": {
      "name": "Bottle ${batch}", "position": [1, 0, 0],
      "children": [{"name": "Liquid${batch}"}, {"name": "Cap"}],
      "components": [{"script": "Probe", "fields": {"tag": "bottle", "count": "${batch}", "other": "./Cap"}}]}})");
    EngineConfig cfg;
    cfg.dataDirs = {dir.str()};
    engine = std::make_unique<Engine>(cfg);
    ASSERT_TRUE(engine->loadProject());
  }
  // Builds the objects of a text without loading them as the engine's scene; the caller owns the
  // roots. Errors are left in `ctx`.
  std::vector<std::unique_ptr<SceneObject>> read(const std::string& text, LoadContext& ctx) {
    return readSceneJson(*engine, text, ctx);
  }
  // Declared before the engine, so the folder is destroyed after it and is still there while the
  // engine shuts down.
  TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(SceneTest, BrokenFilesAreRefusedWithFilePointerAndReason) {
  // `pointer` and `reason` are parts looked for in the message. Two number rows differ in where
  // they overflow: 1e60 fits a double but no float, while 99999999999999999999 is past the 64-bit
  // integers, so the JSON library holds it as a floating-point value.
  struct Case {
    const char* text;
    const char* pointer;
    const char* reason;
  } cases[] = {
      {"{", "/", "not valid JSON"},
      {"[]", "/", "JSON object"},
      {R"({"things": []})", "/objects", "\"objects\" array"},
      {R"({"objects": [7]})", "/objects/0", "JSON object"},
      {R"({"objects": [{"position": [0, 0]}]})", "/objects/0", "needs a \"name\""},
      {R"({"objects": [{"name": "A", "position": [0, "x"]}]})", "/objects/0/position/1", "number"},
      {R"({"objects": [{"name": "A", "position": [1e60, 0]}]})", "/objects/0/position/0", "out of range"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour", "unknown key"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Sprite", "order": 1.5}]}]})",
       "/objects/0/components/0/order", "whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Sprite", "order": 99999999999999999999}]}]})",
       "/objects/0/components/0/order", "whole number out of range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Wobbler"}]}]})", "/objects/0/components/0/type",
       "unknown component"},
      {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [0, 1]}]}]})",
       "/objects/0/components/0/size", "positive"},
      {R"({"objects": [{"name": "A", "components": [{"script": "NoSuchScript"}]}]})",
       "/objects/0/components/0/script", "unknown script"},
      {R"({"objects": [{"name": "A", "components": [{"script": "Probe", "fields": {"nope": 1}}]}]})",
       "/objects/0/components/0/fields/nope", "no field"},
      {R"({"objects": [{"name": "A", "components": [{"script": "Probe", "fields": {"count": "x"}}]}]})",
       "/objects/0/components/0/fields/count", "whole number"},
      {R"({"objects": [{"name": "A", "components": [{"script": "Probe", "fields": {"other": "Nowhere/x"}}]}]})",
       "/objects/0/components/0/fields/other", "no object"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Sprite", "color": "#12345"}]}]})",
       "/objects/0/components/0/color", "colour"},
      {R"({"objects": [{"prefab": "scenes/prefabs/missing.json"}]})", "/objects/0/prefab", "not found"},
      {R"({"objects": [{"prefab": "../etc/passwd"}]})", "/objects/0/prefab", "not found"},
      {R"({"objects": [{"prefab": "scenes/prefabs/bottle.json", "params": {"batch": {"x": 1}}}]})",
       "/objects/0", "whole number"},
      {R"({"objects": [{"name": "A", "children": {"name": "B"}}]})", "/objects/0/children", "array"},
  };
  for (const Case& c : cases) {
    LoadContext ctx(*engine, "test.json");
    auto roots = read(c.text, ctx);
    // A fault anywhere gives back no roots at all, so a caller does not receive half a scene.
    EXPECT_TRUE(roots.empty()) << c.text;
    // Stops the test here, as front() below needs at least one error.
    ASSERT_FALSE(ctx.ok()) << c.text;
    const std::string msg = ctx.errors().front().message();
    // rfind with position 0 can match at the very start alone, so this tests that the message
    // begins with the file name.
    EXPECT_EQ(msg.rfind("test.json: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.pointer), std::string::npos) << c.text << " -> " << msg;
    EXPECT_NE(msg.find(c.reason), std::string::npos) << c.text << " -> " << msg;
  }
}

TEST_F(SceneTest, ABrokenSceneKeepsPlayInTheCurrentOne) {
  ASSERT_TRUE(engine->loadSceneNow("Main Menu"));
  // True means that the request was taken, not that the file is good: the name is in the project
  // list, and the damage shows when the step carries out the load.
  EXPECT_TRUE(engine->loadScene("Broken"));
  engine->step(0.016f);
  EXPECT_EQ(engine->sceneName(), "Main Menu");
  EXPECT_NE(engine->find("Menu"), nullptr);
  // Other lines may be logged around the error, so all of them are searched for the file and
  // pointer.
  bool named = false;
  for (auto& l : Log::take()) named |= l.text.find("broken.json: /objects/0/name") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_FALSE(engine->loadScene("Nope"));  // not in the list
}

TEST_F(SceneTest, PrefabInstancesTakeParametersAndLocalReferences) {
  LoadContext ctx(*engine, "t.json");
  // The first instance overrides both the parameter and the position; the second leaves `batch` at
  // the prefab's default of 1.
  auto roots = read(R"({"objects": [
    {"prefab": "scenes/prefabs/bottle.json", "params": {"batch": 3}, "position": [0, 2, 0]},
    {"prefab": "scenes/prefabs/bottle.json"}]})",
                    ctx);
  ASSERT_TRUE(ctx.ok()) << ctx.errors().front().message();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "Bottle 3");
  EXPECT_NE(roots[0]->findChild("Liquid3"), nullptr);
  // The instance's position replaces the prefab's [1, 0, 0] and is not added to it; a sum would
  // give x 1.
  EXPECT_EQ(roots[0]->transform().localPosition(), (Vec3{0, 2, 0}));
  EXPECT_EQ(roots[1]->name(), "Bottle 1");
  auto* p0 = roots[0]->get<Probe>();
  EXPECT_EQ(p0->count, 3) << "a whole-string parameter keeps its number type";
  // Both instances have a child called Cap, so this pair of checks shows that "./" is resolved
  // within each instance and not by a search of the whole scene.
  EXPECT_EQ(p0->other.get(), roots[0]->findChild("Cap"));
  EXPECT_EQ(roots[1]->get<Probe>()->other.get(), roots[1]->findChild("Cap"));
}

TEST_F(SceneTest, AFileChangedOnDiskIsReadAgainWhetherReadAheadOrNot) {
  dir.write("scenes/two.json", R"({"objects": [{"name": "A", "children": [{"prefab": "scenes/prefabs/bottle.json"}]}]})");
  // Reads the scene ahead of its load, so that the load has an earlier reading to start from.
  warmSceneFile({dir.str()}, "scenes/two.json");
  ASSERT_TRUE(engine->loadSceneNow("Two"));
  EXPECT_NE(engine->find("A/Bottle 1"), nullptr);
  // The same length, another content: the scene and its prefab both changed.
  dir.write("scenes/two.json", R"({"objects": [{"name": "B", "children": [{"prefab": "scenes/prefabs/bottle.json"}]}]})");
  dir.write("scenes/prefabs/bottle.json", R"({"params": {"batch": 1}, "object": {"name": "Flasks ${batch}"}})");
  // Loads the scene that is already current, this time without reading ahead. Finding "B/Flasks 1"
  // needs both new files, since the scene gives the B and the prefab the Flasks.
  ASSERT_TRUE(engine->loadSceneNow("Two"));
  EXPECT_NE(engine->find("B/Flasks 1"), nullptr);
  EXPECT_EQ(engine->find("A"), nullptr);
  // Reading a broken or missing file ahead says nothing; its load says why.
  Log::take();
  warmSceneFile({dir.str()}, "scenes/broken.json");
  warmSceneFile({dir.str()}, "scenes/none.json");
  // The log was emptied just before the two calls, so any line here would come from them.
  EXPECT_TRUE(Log::take().empty());
  EXPECT_FALSE(engine->loadSceneNow("Broken"));
  bool named = false;
  for (auto& l : Log::take()) named |= l.text.find("broken.json: /objects/0/name") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(SceneTest, AButtonNamesItsTargetsScriptWithoutBecomingAScript) {
  LoadContext ctx(*engine, "t.json");
  auto roots = read(R"({"objects": [{"name": "Play", "components": [
    {"type": "UiButton", "target": "Menu", "script": "Probe", "method": "add", "arg": 2}]},
    {"name": "Menu", "components": [{"script": "Probe"}]}]})",
                    ctx);
  ASSERT_TRUE(ctx.ok()) << ctx.errors().front().message();
  // In a component without a type, "script" picks the script to add. Next to the type UiButton it
  // is a plain setting, so no Probe may appear on the button's object.
  EXPECT_EQ(roots[0]->get<Probe>(), nullptr);
  UiButton* b = roots[0]->get<UiButton>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->script, "Probe");
  // Menu comes after Play in the file, so the target cannot be found while the button is being
  // read.
  EXPECT_EQ(b->target.get(), roots[1].get());
  // std::get throws if the variant holds another type, so this also checks that 2 was kept as an
  // int.
  EXPECT_EQ(std::get<int>(b->arg), 2);
}

TEST_F(SceneTest, ReferencesResolveAfterTheWholeFileIsBuilt) {
  LoadContext ctx(*engine, "t.json");
  auto roots = read(R"({"objects": [
    {"name": "A", "components": [{"script": "Probe", "fields": {"other": "B/Deep/Er"}}]},
    {"name": "B", "children": [{"name": "Deep", "active": false, "children": [{"name": "Er"}]}]}]})",
                    ctx);
  ASSERT_TRUE(ctx.ok());
  // The target lies in a later root and below a hidden object, so resolving has to wait for the
  // whole file and must not skip inactive objects.
  EXPECT_EQ(roots[0]->get<Probe>()->other.get(), roots[1]->findChild("Deep/Er"));
}

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndAsyncOneFrameLater) {
  ASSERT_TRUE(engine->loadSceneNow("Main Menu"));
  engine->step(0.016f);
  // Clears what the menu's own load and first frame noted, leaving the journal to the load under
  // test.
  journal().clear();
  engine->loadScene("Two");
  engine->step(0.016f);
  EXPECT_EQ(engine->sceneName(), "Two");
  // The old scene ran its whole frame; the new one has awoken only.
  EXPECT_EQ(entries("T."), (std::vector<std::string>{"T.awake"}));
  // The old scene's late callback still ran in the frame that replaced it.
  EXPECT_FALSE(entries("M.late").empty());
  engine->load({"Main Menu", {}, SceneRequest::When::EndOfNextFrame});
  engine->step(0.016f);
  // The first step ends the frame the request was made in, which is one too early for
  // EndOfNextFrame.
  EXPECT_EQ(engine->sceneName(), "Two");
  engine->step(0.016f);
  EXPECT_EQ(engine->sceneName(), "Main Menu");
}

TEST_F(SceneTest, TwoRequestsOfOneFrameLoadAsTheirTimesSay) {
  // "Two" by the list, then the menu's file under a name of its own; the
  // latest request due at an end of frame wins, a load now happens at once.
  using W = SceneRequest::When;
  // Requests for the same moment replace one another, but those for different moments are kept
  // apart. With EndOfFrame then EndOfNextFrame, the first step loads "Two" and the second "Again".
  // With EndOfFrame then Now, "Again" loads at once and the waiting "Two" still follows at the end
  // of the frame.
  struct Case {
    W first, second;
    const char* atOnce;      // the scene right after both requests
    const char* afterOne;    // after the frame they were made in
    const char* afterTwo;    // after the next frame
  } cases[] = {
      {W::EndOfFrame, W::EndOfFrame, "Main Menu", "Again", "Again"},
      {W::EndOfNextFrame, W::EndOfNextFrame, "Main Menu", "Main Menu", "Again"},
      {W::EndOfFrame, W::EndOfNextFrame, "Main Menu", "Two", "Again"},
      {W::EndOfNextFrame, W::EndOfFrame, "Main Menu", "Again", "Two"},
      {W::Now, W::Now, "Again", "Again", "Again"},
      {W::Now, W::EndOfFrame, "Two", "Again", "Again"},
      {W::EndOfFrame, W::Now, "Again", "Two", "Two"},
      {W::Now, W::EndOfNextFrame, "Two", "Two", "Again"},
      {W::EndOfNextFrame, W::Now, "Again", "Again", "Two"},
  };
  const std::string menuFile = dir.str() + "/scenes/menu.json";
  for (const Case& c : cases) {
    // Puts every row back to the same scene. The two steps at the end of a row have carried out
    // its requests by then, so none is left to disturb the next.
    ASSERT_TRUE(engine->loadSceneNow("Main Menu"));
    engine->step(0.016f);
    // The row number comes from the distance to the start of the array. That works because `c` is
    // a reference into the array; a copy would have an unrelated address.
    const int row = static_cast<int>(&c - cases);
    ASSERT_TRUE(engine->load({"Two", {}, c.first})) << row;
    ASSERT_TRUE(engine->load({"Again", menuFile, c.second})) << row;
    EXPECT_EQ(engine->sceneName(), c.atOnce) << "row " << row;
    engine->step(0.016f);
    EXPECT_EQ(engine->sceneName(), c.afterOne) << "row " << row;
    engine->step(0.016f);
    EXPECT_EQ(engine->sceneName(), c.afterTwo) << "row " << row;
  }
}

TEST_F(SceneTest, MarkedRootsSurviveLoadsAndOthersDoNot) {
  ASSERT_TRUE(engine->loadSceneNow("Main Menu"));
  SceneObject* keeper = engine->find("Keeper");
  // Handles, not plain pointers, because the load destroys the menu object: a handle can be asked
  // afterwards, where a pointer would dangle.
  ObjectHandle kept = keeper, menu = engine->find("Menu");
  engine->keepAcrossLoads(*keeper);
  engine->loadScene("Two");
  engine->step(0.016f);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(menu);
  EXPECT_NE(engine->find("Two"), nullptr);
  // A child cannot be kept on its own.
  auto& child = engine->createObject("Child", kept.get());
  Log::take();
  // Refused with a logged message, as just roots can be marked; the log was emptied before so that
  // the message must come from this call.
  engine->keepAcrossLoads(child);
  EXPECT_FALSE(Log::take().empty());
}

TEST_F(SceneTest, FindSeesVisibleObjectsButChildLookupSeesHiddenOnes) {
  auto& root = engine->createObject("Water");
  auto& pipe = engine->createObject("Water Pipe", &root);
  auto& wheel = engine->createObject("Wheel", &pipe);
  pipe.setActive(false);
  // Wheel is active itself but stands below the hidden pipe, and that is enough for find to pass
  // over it.
  EXPECT_EQ(engine->find("Wheel"), nullptr);
  EXPECT_EQ(engine->find("Water/Water Pipe/Wheel"), nullptr);
  EXPECT_EQ(root.findChild("Water Pipe/Wheel"), &wheel);
  // findPath follows the whole path from a root and ignores visibility, unlike find with the same
  // text two lines above.
  EXPECT_EQ(engine->findPath("Water/Water Pipe/Wheel"), &wheel);
  pipe.setActive(true);
  EXPECT_EQ(engine->find("Wheel"), &wheel);
  EXPECT_EQ(engine->find("Water Pipe/Wheel"), &wheel) << "a path's first part matches any visible object";
  EXPECT_EQ(root.child(0), &pipe);
  EXPECT_EQ(root.childCount(), 1u);
  // An index past the last child gives null, so callers can test the result instead of checking
  // the count first.
  EXPECT_EQ(root.child(5), nullptr);
}

TEST_F(SceneTest, SpritesOfASubtreeWithAndWithoutHiddenOnes) {
  auto& root = engine->createObject("Set");
  root.add<Sprite>();
  auto& hidden = engine->createObject("Hidden", &root);
  hidden.add<Sprite>();
  hidden.setActive(false);
  // Active itself, but below a hidden parent, so it counts as hidden too.
  engine->createObject("Shown", &hidden).add<Sprite>();
  engine->createObject("Visible", &root).add<Sprite>();
  std::vector<Sprite*> live, all;
  // The flag says whether hidden objects are included. The starting object's own sprite counts:
  // Set and Visible make 2, and Hidden and Shown bring it to 4.
  root.getInChildren(live, false);
  root.getInChildren(all, true);
  EXPECT_EQ(live.size(), 2u);
  EXPECT_EQ(all.size(), 4u);
}

TEST_F(SceneTest, CopyIsNamedCloneAndInnerReferencesPointIntoTheCopy) {
  auto& outside = engine->createObject("Outside");
  auto& tmpl = engine->createObject("miniGame");
  auto& fruit = engine->createObject("Fruit", &tmpl);
  // Hidden before the probes are added, so they do not awake on the template, and the copy starts
  // out just as asleep.
  tmpl.setActive(false);
  auto* p = tmpl.add<Probe>();
  p->other = &fruit;
  auto* q = fruit.add<Probe>();
  q->other = &outside;
  auto* col = fruit.add<BoxCollider>();
  col->size = {2, 3};
  SceneObject& copy = engine->instantiate(tmpl, {9.58f, 0, 0});
  EXPECT_EQ(copy.name(), "miniGame(Clone)");
  EXPECT_FALSE(copy.activeSelf()) << "a copy of a hidden template is hidden";
  SceneObject* copiedFruit = copy.findChild("Fruit");
  ASSERT_NE(copiedFruit, nullptr);
  EXPECT_EQ(copiedFruit->name(), "Fruit") << "children keep their names";
  // The reference to Fruit lies inside the copied subtree, so it must be moved to the copy's own
  // Fruit. Left alone, the copy would act on the template.
  EXPECT_EQ(copy.get<Probe>()->other.get(), copiedFruit);
  EXPECT_EQ(copiedFruit->get<Probe>()->other.get(), &outside) << "outside references stay";
  EXPECT_EQ(copiedFruit->get<BoxCollider>()->size, (Vec2{2, 3}));
  EXPECT_EQ(copy.transform().position(), (Vec3{9.58f, 0, 0}));
  journal().clear();
  copy.setActive(true);
  // One awake each for the probes on the copy's root and on its Fruit. The template stays hidden
  // and adds none.
  EXPECT_EQ(entries("awake").size(), 2u);
}

TEST(HandleTest, HandlesTurnEmptyWhenTheirTargetIsDestroyed) {
  Engine e;
  auto& o = e.createObject("A");
  auto* col = o.add<BoxCollider>();
  ObjectHandle h = &o;
  Handle<BoxCollider> hc = col;
  // A handle to a derived component converts to one of its base, and the converted handle has to
  // turn empty along with the first.
  Handle<Collider> base = hc;
  e.destroy(o);
  EXPECT_TRUE(h) << "still there until the end of the frame";
  // Ends the frame, which is when the destruction is carried out and the object's and its
  // components' handles turn empty.
  e.step(0.016f);
  EXPECT_FALSE(h);
  EXPECT_TRUE(h == nullptr);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(base);
  // A new object in the old slot is not the old one.
  auto& n = e.createObject("B");
  EXPECT_FALSE(h);
  // A handle that remembered no more than a place could now lead to B; it must not come alive
  // again for a newcomer.
  EXPECT_NE(h.get(), &n);

  auto& o2 = e.createObject("C");
  auto* c2 = o2.add<BoxCollider>();
  Handle<BoxCollider> h2 = c2;
  // Unlike destroying an object, removing a component does not wait for the end of the frame, so
  // no step is needed before the check.
  o2.remove(c2);
  EXPECT_FALSE(h2) << "a removed component's handle is empty at once";
}

}  // namespace
}  // namespace fizz::test
