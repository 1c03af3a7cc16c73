#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/SceneManager.h"
#include "support/Recorder.h"

namespace rl::test {
namespace {

using Journal = std::vector<std::string>;

// Sequences take what they touch as parameters: a coroutine's parameters live in its frame,
// a lambda's captures would not outlive the lambda.
Sequence countEachFrame(int& ticks) {
  for (;;) {
    ++ticks;
    co_await nextFrame();
  }
}

Sequence journalEachFrame(std::string line) {
  for (;;) {
    journal().push_back(line);
    co_await nextFrame();
  }
}

/// Destroys its target from its update once armed, and notes whether the target was still
/// there right after asking.
struct Demolisher : Component {
  static constexpr const char* kTypeName = "Demolisher";
  Ref<SceneObject> target;
  bool armed = false;
  bool targetOutlivedTheCall = false;
  template <class V>
  void fields(V& v) {
    v("target", target);
  }
  void update() override {
    if (!armed || !target) {
      return;
    }
    engine().destroy(*target);
    targetOutlivedTheCall = target && target->isDestroying();
  }
};

/// Removes an object as soon as it wakes, the way a one-per-run component gives way to
/// the one already running: its own object, or the one named in `target`.
struct WakeRemover : Component {
  static constexpr const char* kTypeName = "WakeRemover";
  Ref<SceneObject> target;
  template <class V>
  void fields(V& v) {
    v("target", target);
  }
  void awake() override { engine().destroy(target ? *target : object()); }
};

/// Takes another object with it when it goes.
struct TakesAlong : Component {
  static constexpr const char* kTypeName = "TakesAlong";
  Ref<SceneObject> target;
  template <class V>
  void fields(V& v) {
    v("target", target);
  }
  void onDestroy() override {
    if (target) {
      engine().destroy(*target);
    }
  }
};

/// A base that counts frames for the types built on it; the frame loop must find the hook
/// on the base even though the registered type does not declare it.
struct FrameCounterBase : Component {
  int lateUpdates = 0;
  void lateUpdate() override { ++lateUpdates; }
};
struct InheritedLateUpdate : FrameCounterBase {
  static constexpr const char* kTypeName = "InheritedLateUpdate";
  template <class V>
  void fields(V&) {}
};

class LifecycleTest : public ::testing::Test, public EngineFixture {
 protected:
  /// Loads scene text that places Recorders, so their fields are set before they wake.
  LifecycleTest() {
    engine.registry().add<Demolisher>();
    engine.registry().add<InheritedLateUpdate>();
    engine.registry().add<WakeRemover>();
    engine.registry().add<TakesAlong>();
  }
  void load(const std::string& json) {
    ASSERT_TRUE(engine.scenes().loadSceneText("lifecycle", json));
  }
};

TEST_F(LifecycleTest, LoadedObjectsWakeAndEnableThenStartBeforeTheirFirstUpdate) {
  load(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}],
     "children": [{"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Recorder", "fields": {"label": "off"}}]},
    {"name": "Disabled", "components": [{"type": "Recorder", "enabled": false, "fields": {"label": "dis"}}]}
  ]})");
  EXPECT_EQ(journal(), (Journal{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "dis.awake"}));

  journal().clear();
  engine.frame();
  EXPECT_EQ(journal(), (Journal{"a.start", "b.start"}));
  EXPECT_EQ(engine.find("/A")->component<Recorder>()->updates, 1);
  EXPECT_EQ(engine.find("/Disabled")->component<Recorder>()->updates, 0);

  journal().clear();
  engine.frame();
  EXPECT_TRUE(journal().empty()) << "start runs once";
}

TEST_F(LifecycleTest, ActivatingASleepingObjectWakesItThenStartsItOnTheNextFrame) {
  load(R"({"objects": [{"name": "Off", "active": false,
    "components": [{"type": "Recorder", "fields": {"label": "off"}}]}]})");
  EXPECT_TRUE(journal().empty());
  SceneObject* off = engine.find("/Off");
  ASSERT_NE(off, nullptr) << "find by path also finds inactive objects";

  off->setActive(true);
  EXPECT_EQ(journal(), (Journal{"off.awake", "off.onEnable"}));
  engine.frame();
  EXPECT_EQ(journal().back(), "off.start");
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  load(R"({"objects": [{"name": "A",
    "components": [{"type": "Recorder", "enabled": false, "fields": {"label": "a"}}]}]})");
  Recorder& a = *engine.find("/A")->component<Recorder>();
  engine.runFrames(3);
  EXPECT_FALSE(a.started());
  EXPECT_EQ(a.updates, 0);

  a.setEnabled(true);
  engine.frame();
  EXPECT_EQ(journal(), (Journal{"a.awake", "a.onEnable", "a.start"}));
  EXPECT_EQ(a.updates, 1);

  a.setEnabled(false);
  engine.runFrames(2);
  EXPECT_EQ(a.updates, 1) << "disabling stops updates";
  EXPECT_EQ(journal().back(), "a.onDisable");
}

TEST_F(LifecycleTest, DeactivatingAParentStopsItsChildrenAndTheirSequences) {
  load(R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "fields": {"label": "p"}}],
    "children": [{"name": "C", "components": [{"type": "Recorder", "fields": {"label": "c"}}]}]}]})");
  SceneObject& parent = *engine.find("/P");
  Recorder& child = *engine.find("/P/C")->component<Recorder>();
  int ticks = 0;
  child.startSequence(countEachFrame(ticks));
  engine.runFrames(2);
  const int ticksBefore = ticks;
  const int updatesBefore = child.updates;
  ASSERT_GT(ticksBefore, 0);

  journal().clear();
  parent.setActive(false);
  EXPECT_EQ(journal(), (Journal{"p.onDisable", "c.onDisable"}));
  EXPECT_FALSE(engine.find("/P/C")->activeInHierarchy());
  engine.runFrames(3);
  EXPECT_EQ(child.updates, updatesBefore);
  EXPECT_EQ(ticks, ticksBefore) << "a deactivated object's sequences are stopped";

  parent.setActive(true);
  engine.runFrames(2);
  EXPECT_EQ(child.updates, updatesBefore + 2);
  EXPECT_EQ(ticks, ticksBefore) << "stopped sequences do not come back with the object";
}

TEST_F(LifecycleTest, OneFrameRunsUpdatesBeforeSequencesBeforeLateUpdates) {
  load(
      R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}]}]})");
  Recorder& a = *engine.find("/A")->component<Recorder>();
  a.journalUpdates = true;
  engine.frame();
  a.startSequence(journalEachFrame("a.sequence"));
  journal().clear();
  engine.frame();
  EXPECT_EQ(journal(), (Journal{"a.update", "a.sequence", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, AHookInheritedFromABaseClassRunsEachFrame) {
  load(R"({"objects": [{"name": "A", "components": [{"type": "InheritedLateUpdate"}]}]})");
  auto& counter = *engine.find("/A")->component<InheritedLateUpdate>();
  engine.frame();
  engine.frame();
  EXPECT_EQ(counter.lateUpdates, 2);
}

TEST_F(LifecycleTest, DestroyingDuringAFrameDisablesThenDestroysEachComponentAtItsEnd) {
  load(R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "fields": {"label": "p"}}],
    "children": [{"name": "C", "components": [{"type": "Recorder", "fields": {"label": "c"}}]}]},
    {"name": "D", "components": [{"type": "Demolisher", "fields": {"target": "/P"}}]}]})");
  engine.frame();
  journal().clear();
  engine.find("/D")->component<Demolisher>()->armed = true;
  engine.frame();
  EXPECT_TRUE(engine.find("/D")->component<Demolisher>()->targetOutlivedTheCall);
  EXPECT_EQ(engine.find("/P"), nullptr);
  EXPECT_EQ(journal(), (Journal{"p.onDisable", "c.onDisable", "p.onDestroy", "c.onDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOutsideTheFrameIsCarriedOutAtOnce) {
  load(
      R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "fields": {"label": "p"}}]}]})");
  journal().clear();
  engine.destroy(*engine.find("/P"));
  EXPECT_EQ(engine.find("/P"), nullptr);
  EXPECT_EQ(journal(), (Journal{"p.onDisable", "p.onDestroy"}));
}

TEST_F(LifecycleTest, AnObjectRemovedWhileItWakesOutsideAFrameGoesOnceTheWakingIsDone) {
  // While loading: the remover's object, and a later object it names, are gone after the
  // load, and the objects beside them woke as usual.
  load(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}]},
    {"name": "Dup", "components": [{"type": "WakeRemover"}, {"type": "Recorder",
      "fields": {"label": "dup"}}]},
    {"name": "Boss", "components": [{"type": "WakeRemover", "fields": {"target": "/Later"}}]},
    {"name": "Later", "components": [{"type": "Recorder", "fields": {"label": "later"}}]},
    {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}]})");
  EXPECT_EQ(engine.find("/Dup"), nullptr);
  EXPECT_EQ(engine.find("/Later"), nullptr);
  EXPECT_NE(engine.find("/A"), nullptr);
  EXPECT_NE(engine.find("/Boss"), nullptr);
  EXPECT_NE(engine.find("/B"), nullptr);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "b.awake"), 1);

  // Adding the component from code: the object reads as gone once the call returns.
  Ref<SceneObject> added(&engine.createObject("Added"));
  added->addComponent<WakeRemover>();
  EXPECT_FALSE(added);
  engine.frame();
}

// Every top-level object goes at once when the scene changes or the engine shuts down; one
// whose onDestroy removes another object still waiting its turn must not leave that one to
// be destroyed a second time (after its memory is gone: caught by the sanitizer build).
TEST(WholeWorldDestroy, AnOnDestroyThatRemovesALaterObjectDestroysItOnce) {
  struct Case {
    const char* name;
    void (*destroyAll)(std::unique_ptr<Engine>& engine);
  };
  const Case cases[] = {
      {"scene change",
       [](std::unique_ptr<Engine>& e) {
         ASSERT_TRUE(e->scenes().loadSceneText("empty", R"({"objects": []})"));
       }},
      {"engine teardown", [](std::unique_ptr<Engine>& e) { e.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto engine = std::make_unique<Engine>(EngineConfig{RIDGELINE_TEST_DATA, 7});
    engine->registry().add<Recorder>();
    engine->registry().add<TakesAlong>();
    ASSERT_TRUE(engine->scenes().loadSceneText("chain", R"({"objects": [
      {"name": "A", "components": [{"type": "TakesAlong", "fields": {"target": "/B"}},
        {"type": "Recorder", "fields": {"label": "a"}}]},
      {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]},
      {"name": "C", "components": [{"type": "Recorder", "fields": {"label": "c"}}]}]})"));
    journal().clear();
    c.destroyAll(engine);
    // A's first component takes B along before A's recorder hears of its own end.
    EXPECT_EQ(journal(), (Journal{"a.onDisable", "b.onDisable", "b.onDestroy", "a.onDestroy",
                                  "c.onDisable", "c.onDestroy"}));
  }
}

TEST_F(LifecycleTest, FixedUpdatesFollowTheGameClockInWholeSteps) {
  load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
  Recorder& a = *engine.find("/A")->component<Recorder>();
  engine.time().fixedDeltaTime = 0.02f;
  engine.runFrames(60, 1.0f / 60.0f);  // one second
  EXPECT_NEAR(a.fixedUpdates, 50, 1);

  engine.time().timeScale = 0;
  const int before = a.fixedUpdates;
  engine.runFrames(30);
  EXPECT_EQ(a.fixedUpdates, before) << "no physics steps while the game is paused";
  EXPECT_EQ(a.updates, 90) << "updates still run at time scale 0";
}

}  // namespace
}  // namespace rl::test
