/*
 * Loads scenes from listed files, from text written in the tests and from a scratch folder whose
 * files a test can replace. A load either swaps the active scene and its objects or is refused,
 * and then the former scene must still stand, so many tests load a good scene first and look for
 * it afterwards. Recorders in the scenes show how fields, references and bound operations were
 * resolved, and a log capture shows what was reported. Loads asked for during a frame and
 * asynchronous loads take effect only as frames run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/SceneManager.h"
#include "support/Recorder.h"
#include "support/TempFolder.h"

namespace rl::test {
namespace {

/// Asks for another scene from its first update.
struct SceneSwitcher : Component {
  static constexpr const char* kTypeName = "SceneSwitcher";
  // The lookup comes after the request on purpose: finding /Sign still there proves that the
  // request did not replace the scene on the spot.
  void update() override {
    engine().scenes().loadScene("Field");
    *sawOldSceneAfterAsking = engine().find("/Sign") != nullptr;
  }
  bool* sawOldSceneAfterAsking = nullptr;  // outlives the switcher, which goes with its scene
};

class SceneLoaderTest : public ::testing::Test, public EngineFixture {
 protected:
  // Scenes can be asked for by number or name once the index is read. EXPECT is used because the
  // ASSERT macros return from the function, which a constructor does not allow.
  SceneLoaderTest() { EXPECT_TRUE(engine.scenes().readIndex()); }
  SceneManager& scenes() { return engine.scenes(); }
};

TEST_F(SceneLoaderTest, LoadsByNumberOrNameAndResolvesPathsAndTemplates) {
  ASSERT_TRUE(scenes().loadScene(0));
  // Loading over an already loaded scene makes the checks below cover replacement as well as a
  // first load.
  ASSERT_TRUE(scenes().loadScene("Field"));
  EXPECT_EQ(scenes().activeScene().name, "Field");
  EXPECT_EQ(scenes().activeScene().buildIndex, 1);
  EXPECT_EQ(scenes().activeScene().settings.value("weather", ""), "fog");

  Recorder& camp = *engine.find("/Camp")->component<Recorder>();
  EXPECT_EQ(camp.count, 3);
  // References written as paths in the scene must hold the actual objects, and the tent's peer
  // points back at the camp, so objects can refer to each other in both directions.
  EXPECT_EQ(camp.other.get(), engine.find("/Camp/Tent3"));
  EXPECT_EQ(engine.find("/Camp/Tent3")->component<Recorder>()->peer.get(), &camp);
  EXPECT_FLOAT_EQ(engine.find("/Camp/Tent3")->transform().position().x, 8.0f);

  SceneObject* crate = engine.find("/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->tag(), "Pickup");
  EXPECT_FLOAT_EQ(crate->component<Recorder>()->amount, 2.5f);
  // The lid is a child of the crate, and the position checked is its world position, so the
  // crate's own placement is part of the 9.
  EXPECT_FLOAT_EQ(crate->findChild("Lid")->transform().position().z, 9.0f);

  ASSERT_TRUE(scenes().loadScene(0));
  EXPECT_EQ(scenes().activeScene().name, "Front");
  EXPECT_EQ(engine.find("/Camp"), nullptr) << "the old scene's objects are gone";
  SceneObject* sign = engine.find("/Sign");
  EXPECT_EQ(sign->layer(), 8);
  EXPECT_EQ(engine.findWithTag("Finish"), (std::vector<SceneObject*>{sign}));
}

TEST_F(SceneLoaderTest, KeptObjectsSurviveSceneChangesAndCanBeNamedByTheNextScene) {
  ASSERT_TRUE(scenes().loadScene("Front"));
  // Held as a Ref, since the test has to notice whether the object outlives the change of scene. A
  // plain pointer could not tell.
  Ref<SceneObject> keeper(engine.find("/Keeper"));
  ASSERT_TRUE(scenes().loadScene("Field"));
  ASSERT_TRUE(keeper);
  EXPECT_EQ(engine.find("/Sign"), nullptr);
  EXPECT_EQ(engine.find("/Watch")->component<Recorder>()->other.get(), keeper.get());
  // The journal runs across both loads, so a second awake on entering Field would raise the count
  // to 2.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "keeper.awake"), 1) << "woken once";

  // Coming back, the scene brings a Keeper of its own and names that one.
  ASSERT_TRUE(scenes().loadScene("Front"));
  // Two objects named Keeper now exist. The old one is checked through its Ref, because a lookup
  // by name could return either.
  EXPECT_TRUE(keeper);
  SceneObject* sign = engine.find("/Sign");
  EXPECT_NE(sign->component<Recorder>()->other.get(), keeper.get());
}

TEST_F(SceneLoaderTest, ReparentedObjectsGoWithTheSceneTheyAreIn) {
  ASSERT_TRUE(scenes().loadScene("Front"));
  ASSERT_TRUE(scenes().loadScene("Field"));
  SceneObject& watch = *engine.find("/Watch");
  SceneObject& tent = *engine.find("/Camp/Tent1");
  // One object moves from the root into the camp and another moves out to the root, so the lookups
  // below show that paths follow the new parents at once, in both directions.
  watch.transform().setParent(&engine.find("/Camp")->transform());
  tent.transform().setParent(nullptr);
  EXPECT_EQ(engine.find("/Watch"), nullptr);
  EXPECT_EQ(engine.find("/Camp/Watch"), &watch);
  EXPECT_EQ(engine.find("/Tent1"), &tent);
  Ref<SceneObject> tentRef(&tent);

  ASSERT_TRUE(scenes().loadScene("Front"));
  EXPECT_FALSE(tentRef) << "a detached child belongs to the scene like any other object";
  // The roots are the Keeper that survived, plus the Sign and the new Keeper that Front brings.
  EXPECT_EQ(engine.roots().size(), 3u) << "the survivor and the new scene's two objects";
}

TEST_F(SceneLoaderTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  ASSERT_TRUE(scenes().loadScene("Front"));
  // Declared in the test because the switcher, destroyed with its scene, writes through a pointer
  // to it.
  bool sawOldScene = false;
  // Created after Front is loaded, so it counts as part of that scene and has to vanish with it.
  SceneSwitcher& switcher = engine.createObject("Switcher").addComponent<SceneSwitcher>();
  switcher.sawOldSceneAfterAsking = &sawOldScene;
  Ref<SceneSwitcher> switcherRef(&switcher);
  // One frame covers the whole course: the update asks for Field, the rest of the frame still sees
  // Front, and the change happens at the end.
  engine.frame();
  EXPECT_TRUE(sawOldScene) << "nothing changes in the middle of the frame";
  EXPECT_FALSE(switcherRef) << "the switcher belonged to the old scene";
  EXPECT_EQ(scenes().activeScene().name, "Field");
}

TEST_F(SceneLoaderTest, AsyncLoadReportsProgressAndSwitchesWhenDone) {
  ASSERT_TRUE(scenes().loadScene("Front"));
  // Set before the load starts, so that building is spread thinly enough for the progress in
  // between to be seen.
  scenes().objectsPerFrame = 1;
  auto op = scenes().loadSceneAsync("Field");
  ASSERT_NE(op, nullptr);
  // The first entry is taken before any frame has run and must be 0. Each frame then adds one
  // entry.
  std::vector<float> progress{op->progress()};
  // The limit of 20 frames keeps a load that does not finish from hanging the test. The ASSERT
  // after the loop reports it instead.
  for (int i = 0; i < 20 && !op->isDone(); ++i) {
    engine.frame();
    progress.push_back(op->progress());
    if (!op->isDone()) {
      // Until the operation is done Front stays active, so a half-built scene does not show up as
      // the current one.
      EXPECT_EQ(scenes().activeScene().name, "Front");
    }
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(scenes().activeScene().name, "Field");
  EXPECT_FLOAT_EQ(progress.front(), 0.0f);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  // More than 3 entries means the starting one and at least 3 frames.
  EXPECT_GT(progress.size(), 3u) << "one top-level object per frame takes several frames";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// Covers three reasons for a refusal: a reference without a target inside the file, a build number
// outside the list, where 3 scenes allow 0 to 2, and an unknown name.
TEST_F(SceneLoaderTest, AFailedLoadLeavesTheActiveSceneAsItWas) {
  ASSERT_TRUE(scenes().loadScene("Front"));
  LogCapture log;
  EXPECT_FALSE(scenes().loadScene("Broken"));
  EXPECT_TRUE(log.contains(
      "scenes/Broken.json: object /Lost, field Recorder.other: no object at \"/Nowhere\""))
      << (log.lines().empty() ? "" : log.lines().front().text);
  EXPECT_FALSE(scenes().loadScene(9));
  EXPECT_TRUE(log.contains("load scene 9: no scene with that build number (3 listed)"));
  EXPECT_FALSE(scenes().loadScene("Nowhere"));
  EXPECT_TRUE(log.contains("load scene \"Nowhere\": no scene of that name"));
  EXPECT_EQ(scenes().activeScene().name, "Front");
  EXPECT_NE(engine.find("/Sign"), nullptr);

  // An asynchronous load still hands back an operation for a scene that turns out to be broken.
  // The failure shows in its state after some frames, not in the return value.
  auto op = scenes().loadSceneAsync("Broken");
  engine.runFrames(3);
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(scenes().activeScene().name, "Front");
}

TEST_F(SceneLoaderTest, BoundOperationsCallTheirTargetWithBoundOrPassedArguments) {
  // The three bindings differ in their arguments: Bump takes none, the first Add has 1.5 bound to
  // it, and the second has nothing bound and so receives what Fire passes, the source's amount of
  // 4. The target ends at 5.5.
  ASSERT_TRUE(scenes().loadSceneText("binding", R"({"objects": [
    {"name": "Target", "components": [{"type": "Recorder", "fields": {"label": "t"}}]},
    {"name": "Source", "components": [{"type": "Recorder", "fields": {"amount": 4, "onFire": [
      {"target": "/Target", "component": "Recorder", "method": "Bump"},
      {"target": "/Target", "component": "Recorder", "method": "Add", "args": [1.5]},
      {"target": "/Target", "component": "Recorder", "method": "Add"}]}}]}]})"));
  engine.find("/Source")->component<Recorder>()->Fire();
  Recorder& target = *engine.find("/Target")->component<Recorder>();
  EXPECT_EQ(target.count, 1);
  EXPECT_FLOAT_EQ(target.amount, 1.5f + 4.0f);

  // The source keeps its bindings after the target is gone, so the second Fire runs into empty
  // ones. The capture opens only after the destroy, so the warnings counted come from that call.
  engine.destroy(*engine.find("/Target"));
  engine.frame();
  LogCapture log;
  engine.find("/Source")->component<Recorder>()->Fire();
  EXPECT_GE(log.countAtLeast(LogLevel::Warning), 1) << "a vanished target is logged, not a crash";
}

// One faulty scene and the report it must cause. The name also becomes the end of the test's name,
// so it may hold only letters, digits and underscores. The message need only be a part of the
// logged line.
struct BadScene {
  const char* name;
  const char* json;
  const char* message;
};

class SceneLoaderErrorTest : public SceneLoaderTest,
                             public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneLoaderErrorTest, ABadSceneIsRefusedWithOneLineNamingTheFault) {
  // A good scene goes in first, so that the checks at the end can tell a refusal from a load that
  // tore down the old scene before finding the fault.
  ASSERT_TRUE(scenes().loadScene("Front"));
  LogCapture log;
  EXPECT_FALSE(scenes().loadSceneText("bad", GetParam().json));
  // Exactly one line: a fault must be neither silent nor followed by further complaints that it
  // caused.
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains(GetParam().message))
      << (log.lines().empty() ? "(nothing logged)" : log.lines().front().text);
  EXPECT_EQ(scenes().activeScene().name, "Front");
  EXPECT_NE(engine.find("/Sign"), nullptr);
}

// The cases go from the outside in: the JSON itself, the top of the scene, objects and children,
// components and their fields, then bindings. From the objects on, the expected text names the
// object by its path and the field, with an index where a list entry is at fault, as in
// children[1]. 1e999 is valid in form but exceeds the largest double, about 1.8e308, and so counts
// as malformed. Layer 32 is the first number past the allowed range.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneLoaderErrorTest,
    ::testing::Values(
        BadScene{"malformed", R"({"objects": [)", "bad: malformed JSON"},
        BadScene{"number_beyond_a_double",
                 R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
                 "bad: malformed JSON"},
        BadScene{"setting_beyond_a_double", R"({"settings": {"gravity": -1e999}})",
                 "bad: malformed JSON"},
        BadScene{"top_key", R"({"object": []})",
                 "bad: unknown key \"object\" at the top of the scene"},
        BadScene{"scene_name", R"({"name": 5})", "bad: field name: expected text"},
        BadScene{"settings", R"({"settings": []})", "bad: field settings: expected an object"},
        BadScene{"objects", R"({"objects": {}})", "bad: field objects: expected a list"},
        BadScene{"top_entry", R"({"objects": [{"name": "A"}, 3]})",
                 "bad: field objects[1]: expected an object"},
        BadScene{"child_entry", R"({"objects": [{"name": "A", "children": [{"name": "B"}, []]}]})",
                 "bad: object /A, field children[1]: expected an object"},
        BadScene{"child_name", R"({"objects": [{"name": "A", "children": [{"name": 7}]}]})",
                 "bad: object /A, field children[0].name: expected text"},
        BadScene{"children", R"({"objects": [{"name": "A", "children": {}}]})",
                 "bad: object /A, field children: expected a list"},
        BadScene{"object_field", R"({"objects": [{"name": "A", "speed": 1}]})",
                 "bad: object /A, field speed: unknown field"},
        BadScene{"template_name", R"({"objects": [{"name": "A", "template": 1}]})",
                 "bad: object /A, field template: expected a template name"},
        BadScene{"component_entry", R"({"objects": [{"name": "A", "components": [1]}]})",
                 "bad: object /A, field components: expected objects"},
        BadScene{"component_without_type", R"({"objects": [{"name": "A", "components": [{}]}]})",
                 "bad: object /A, field components: a component without \"type\""},
        BadScene{
            "component_key",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "field": {}}]}]})",
            "bad: object /A, field Recorder.field: unknown field"},
        BadScene{
            "component_enabled",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "enabled": 1}]}]})",
            "bad: object /A, field Recorder.enabled: expected true or false"},
        BadScene{
            "component_fields",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": []}]}]})",
            "bad: object /A, field Recorder.fields: expected an object"},
        BadScene{"layer", R"({"objects": [{"name": "A", "layer": 32}]})",
                 "bad: object /A, field layer: must be 0..31"},
        BadScene{"component_type",
                 R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "bad: object /A, field components: unknown component type \"Nope\""},
        BadScene{
            "component_field",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"nope": 1}}]}]})",
            "bad: object /A, field Recorder.nope: unknown field"},
        BadScene{
            "field_type",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": "many"}}]}]})",
            "bad: object /A, field Recorder.count: expected a whole number"},
        BadScene{
            "missing_ref",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"other": "/B"}}]}]})",
            "bad: object /A, field Recorder.other: no object at \"/B\""},
        BadScene{
            "ref_without_component",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"peer": "/B"}}]}, {"name": "B"}]})",
            "bad: object /A, field Recorder.peer: /B has no Recorder"},
        BadScene{"template", R"({"objects": [{"name": "A", "template": "Ghost"}]})",
                 "bad: object /A, field template: no template named \"Ghost\""},
        BadScene{
            "binding_method",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"onFire": [{"target": "/A", "component": "Recorder", "method": "Jump"}]}}]}]})",
            "Recorder has no operation named \"Jump\""},
        BadScene{
            "object_binding",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"onFire": [{"target": "/A", "component": "SceneObject", "method": "Destroy"}]}}]}]})",
            "an object binding is \"SetActive\" with one switch"},
        BadScene{
            "object_binding_argument",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"onFire": [{"target": "/A", "component": "SceneObject", "method": "SetActive", "args": [1]}]}}]}]})",
            "an object binding is \"SetActive\" with one switch"},
        BadScene{
            "binding_arity",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"onFire": [{"target": "/A", "component": "Recorder", "method": "Bump", "args": [1]}]}}]}]})",
            "Recorder.Bump takes 0 argument(s)"}),
    [](const auto& info) { return std::string(info.param.name); });

/// `levels` of `open`, one `inner` and as many `close`.
std::string nested(int levels, const std::string& open, const std::string& inner,
                   const std::string& close) {
  // For example, 2 levels of "[" and "]" around an empty inner text give "[[]]".
  std::string text;
  for (int i = 0; i < levels; ++i) {
    text += open;
  }
  text += inner;
  for (int i = 0; i < levels; ++i) {
    text += close;
  }
  return text;
}

TEST_F(SceneLoaderTest, ADocumentNestedTooDeepIsRefusedWithOneLine) {
  struct Case {
    const char* what;
    std::string json;
  };
  // Depth is tried in three places: the tree of objects, the free-form settings and the value of a
  // component field. In the first, every level opens an object and a list, so 10000 levels make
  // 20000 nested brackets.
  const Case cases[] = {
      {"children",
       R"({"objects": [)" + nested(10000, R"({"name": "A", "children": [)", "", "]}") + "]}"},
      {"settings", R"({"settings": )" + nested(10000, R"({"a": )", "1", "}") + "}"},
      {"a field's list",
       R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"label": )" +
           nested(10000, "[", "", "]") + "}}]}]}"},
  };
  // One load serves all three cases, because each refusal must leave Front active for the next.
  ASSERT_TRUE(scenes().loadScene("Front"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_FALSE(scenes().loadSceneText("deep", c.json));
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("deep: nested deeper than"))
        << (log.lines().empty() ? "(nothing logged)" : log.lines().front().text);
    EXPECT_EQ(scenes().activeScene().name, "Front");
  }

  // A hundred levels of objects is deep for a level but well within the limit.
  EXPECT_TRUE(scenes().loadSceneText(
      "deep", R"({"objects": [)" + nested(100, R"({"name": "A", "children": [)", "", "]}") + "]}"));
  // One "/A" and 99 more spell the path of the innermost of the 100 objects, so finding it proves
  // that the whole chain was built.
  EXPECT_NE(engine.find("/A" + nested(99, "/A", "", "")), nullptr);
}

/// A data root of its own holding a one-scene index, the scene and the template it places,
/// so a test can break any of the files the game reads at start.
class SceneFiles {
 public:
  // The files form a chain: the index lists Yard, Yard places Crate, and Crate is the template.
  // Loading the yard therefore reads all three, and a fault in any of them can surface.
  SceneFiles() {
    put("scenes/index.json", R"({"scenes": ["Yard"]})");
    put("scenes/Yard.json", R"({"objects": [{"name": "Box", "template": "Crate"}]})");
    put("templates/Crate.json", R"({"name": "Crate", "position": [0, 1, 0]})");
  }
  void put(const std::string& path, const std::string& text) {
    // The folders must exist first, as opening a stream does not create them. The stream is a
    // temporary that closes at the end of its statement, so the text is written out before a load
    // reads it, and an existing file is replaced.
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary | std::ios::trunc) << text;
  }
  /// Reads the index and loads the yard, as the game does at start.
  bool loadYard() {
    // A new engine for each call, so nothing read earlier can stand in for a file that has since
    // been replaced.
    EngineFixture fixture(root_.string());
    return fixture.engine.scenes().readIndex() && fixture.engine.scenes().loadScene("Yard");
  }

 private:
  // Has to stay above root_, which is initialised from it: members are built in the order they are
  // declared.
  test::TempFolder scratch_{"scenes"};
  const std::filesystem::path& root_ = scratch_.path();
};

TEST(SceneFilesTest, ANumberBeyondADoubleRefusesTheFileWithOneLineNamingIt) {
  struct Case {
    const char* file;
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"scenes/index.json", R"({"scenes": ["Yard"], "version": 1e999})",
       "scenes/index.json: malformed JSON"},
      {"scenes/Yard.json", R"({"objects": [{"name": "Box", "position": [0, -1e999, 0]}]})",
       "scenes/Yard.json: malformed JSON"},
      {"templates/Crate.json", R"({"name": "Crate", "layer": 1E+999})",
       "templates/Crate.json: malformed JSON"},
  };
  // Shows that the unchanged files load, so that a refusal below can be put down to the one file
  // replaced.
  EXPECT_TRUE(SceneFiles().loadYard()) << "the files as they are load";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Every case starts from a fresh folder with good files and overwrites one, so faults do not
    // add up from case to case.
    SceneFiles files;
    files.put(c.file, c.text);
    LogCapture log;
    EXPECT_FALSE(files.loadYard());
    // A broken template also makes the scene that places it fail, yet a single line is expected,
    // and it names the file with the bad number.
    EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(c.logged))
        << (log.lines().empty() ? "(nothing logged)" : log.lines().front().text);
  }
}

}  // namespace
}  // namespace rl::test
