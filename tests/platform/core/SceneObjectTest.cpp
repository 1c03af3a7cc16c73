/*
 * Builds small object trees in a real engine and checks what holds between objects: references,
 * parents, copies, messages and lookups. The recorders attached to objects note their callbacks in
 * a journal shared by the whole test, and also keep fields that operations change, so a test can
 * read back both order and effect. Most checks follow the call directly, with no frame run in
 * between, so destruction, reparenting and spawning are expected to take effect at once.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/data/TemplateStore.h"
#include "support/Recorder.h"

namespace rl::test {
namespace {

constexpr float kEps = 1e-4f;

void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

class SceneObjectTest : public ::testing::Test, public EngineFixture {};

TEST_F(SceneObjectTest, RefsToDestroyedObjectsAndComponentsReadAsNull) {
  SceneObject& parent = engine.createObject("Parent");
  SceneObject& child = engine.createObject("Child", &parent);
  Recorder& r = recorder(child, "c");
  Ref<SceneObject> parentRef(&parent);
  Ref<SceneObject> childRef(&child);
  Ref<Recorder> componentRef(&r);
  // A Ref to the base type made from a Ref to the derived one must be emptied by the same
  // destruction.
  Ref<Component> baseRef = componentRef;

  engine.destroy(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(SceneObjectTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  SceneObject& base = engine.createObject("Base");
  base.transform().setPosition({10, 0, 0});
  base.transform().setEulerAngles({0, 90, 0});
  base.transform().setLocalScale({2, 2, 2});
  SceneObject& item = engine.createObject("Item");
  item.transform().setPosition({10, 0, 5});

  // Keeping the world pose means rewriting the local one: under a parent scaled by 2, the offset
  // of 5 units becomes 2.5 and the local scale 0.5.
  item.transform().setParent(&base.transform());
  expectNear(item.transform().position(), {10, 0, 5});
  expectNear(item.transform().lossyScale(), {1, 1, 1});
  EXPECT_EQ(item.path(), "/Base/Item");

  // With false the local values stay and the world pose changes. Without a parent the two
  // positions must then be equal.
  item.transform().setParent(nullptr, false);
  expectNear(item.transform().position(), item.transform().localPosition());

  // Base goes under Item first, so the next call would close a loop. It is ignored and Item stays
  // a root.
  base.transform().setParent(&item.transform());
  item.transform().setParent(&base.transform());
  EXPECT_EQ(item.transform().parent(), nullptr) << "a parent cannot become its own child";
}

TEST_F(SceneObjectTest, SpawnedCopiesPointInsideThemselvesAndKeepOutsideTargets) {
  SceneObject& outside = engine.createObject("Outside");
  // The paths inside the template start at its own root, so /Squad/Member means the member of
  // whichever copy is spawned. The field peer names an object but yields the Recorder on it.
  ASSERT_TRUE(engine.templates().define("Squad", R"({"name": "Squad",
    "components": [{"type": "Recorder", "fields": {"label": "lead", "other": "/Squad/Member"}}],
    "children": [{"name": "Member", "position": [1, 0, 0],
      "components": [{"type": "Recorder", "fields": {"label": "member", "peer": "/Squad"}}]}]})"));
  SceneObject* squadTemplate = engine.templates().get("Squad");
  ASSERT_NE(squadTemplate, nullptr);

  // The spawn position moves the root, and children keep their local offset: (1, 0, 0) under (0,
  // 0, 20) ends at (1, 0, 20).
  SceneObject* a = engine.spawn(*squadTemplate, {0, 0, 10}, kIdentity);
  SceneObject* b = engine.spawn(*squadTemplate, {0, 0, 20}, kIdentity);
  ASSERT_TRUE(a && b);
  SceneObject* memberA = a->findChild("Member");
  SceneObject* memberB = b->findChild("Member");
  EXPECT_EQ(a->component<Recorder>()->other.get(), memberA);
  EXPECT_EQ(b->component<Recorder>()->other.get(), memberB);
  EXPECT_EQ(memberA->component<Recorder>()->peer.get(), a->component<Recorder>());
  expectNear(memberB->transform().position(), {1, 0, 20});
  // Two spawns of two objects with two callbacks give eight entries. A parent is awake and enabled
  // before its child wakes, and an entry from the template would make the list longer.
  EXPECT_EQ(journal(), (std::vector<std::string>{"lead.awake", "lead.onEnable", "member.awake",
                                                 "member.onEnable", "lead.awake", "lead.onEnable",
                                                 "member.awake", "member.onEnable"}))
      << "the template itself never wakes";

  // A live object copied with a reference that leaves the copied tree keeps its target.
  SceneObject& guard = engine.createObject("Guard");
  recorder(guard, "guard").other = Ref<SceneObject>(&outside);
  SceneObject* copy = engine.spawn(guard);
  EXPECT_EQ(copy->component<Recorder>()->other.get(), &outside);
  EXPECT_EQ(copy->component<Recorder>()->label, "guard");
}

TEST_F(SceneObjectTest, MessagesReachEveryComponentThatHasTheOperation) {
  SceneObject& top = engine.createObject("Top");
  SceneObject& mid = engine.createObject("Mid", &top);
  SceneObject& leaf = engine.createObject("Leaf", &mid);
  recorder(top, "top");
  recorder(leaf, "leaf");
  recorder(leaf, "leaf2");

  EXPECT_EQ(engine.send(leaf, "Bump"), 2);
  // Two recorders on Leaf, none on Mid and one on Top make 3 receivers.
  EXPECT_EQ(engine.sendUpwards(leaf, "Add", Value(2.5f)), 3);
  EXPECT_FLOAT_EQ(top.component<Recorder>()->amount, 2.5f);
  // Mid has no recorder of its own, so the 0 also shows that send goes neither down to Leaf nor up
  // to Top.
  EXPECT_EQ(engine.send(mid, "Bump"), 0) << "no receiver is not an error";

  LogCapture log;
  EXPECT_EQ(engine.send(leaf, "NoSuchOperation"), 0);
  EXPECT_TRUE(log.contains("NoSuchOperation"));
}

TEST_F(SceneObjectTest, FindsByPathNameAndTag) {
  SceneObject& a = engine.createObject("A");
  SceneObject& b = engine.createObject("B", &a);
  b.setTag("Enemy");
  SceneObject& hidden = engine.createObject("Hidden");
  hidden.setTag("Enemy");
  hidden.setActive(false);

  EXPECT_EQ(engine.find("/A/B"), &b);
  EXPECT_EQ(engine.find("B"), &b);
  // A path starting with a slash reaches inactive objects too, as the next line shows, while
  // lookup by tag leaves them out.
  EXPECT_EQ(engine.find("Hidden"), nullptr) << "a plain name finds active objects only";
  EXPECT_EQ(engine.find("/Hidden"), &hidden);
  EXPECT_EQ(engine.find("/A/Nope"), nullptr);
  EXPECT_EQ(engine.findWithTag("Enemy"), (std::vector<SceneObject*>{&b}));
}

TEST_F(SceneObjectTest, TheRandomSourceRepeatsForTheSameSeed) {
  Random first(42);
  Random second(42);
  for (int i = 0; i < 20; ++i) {
    // Both generators must be drawn from in the same order, since each draw moves its generator
    // on. The whole number range leaves out its upper end, while the float range may touch it.
    const int n = first.range(0, 10);
    EXPECT_EQ(n, second.range(0, 10));
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 10);
    const float f = first.range(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(f, second.range(2.0f, 3.0f));
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 3.0f);
  }
}

}  // namespace
}  // namespace rl::test
