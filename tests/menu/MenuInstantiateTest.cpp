/*
 * Checks that a component given a scene template puts one copy of it at the root of the world, and
 * without one logs a line and adds nothing.
 */
#include "menu/MenuInstantiate.h"

#include "menu/MenuPartsFixture.h"
#include "platform/data/TemplateStore.h"

namespace rl::test {
namespace {

class MenuInstantiateTest : public MenuPartsFixture {
 protected:
  int copiesNamed(const std::string& name) {
    int count = 0;
    for (const SceneObject* root : engine.roots()) {
      count += root->name() == name ? 1 : 0;
    }
    return count;
  }
};

TEST_F(MenuInstantiateTest, PlacesOneCopyOfTheTemplateWhenTheSceneStarts) {
  ASSERT_TRUE(engine.templates().define(
      "MenuDeck", R"({"name": "MenuDeck", "children": [{"name": "Title"}]})"));
  MenuInstantiate& placer = make("Placer").addComponent<MenuInstantiate>();
  placer.Menu = engine.templates().get("MenuDeck");
  // Frames after the first must not place further copies.
  frames(3);
  EXPECT_EQ(copiesNamed("MenuDeck"), 1);
  ASSERT_NE(engine.find("/MenuDeck/Title"), nullptr);
}

TEST_F(MenuInstantiateTest, WithoutATemplateItSaysSoAndPlacesNothing) {
  make("Placer").addComponent<MenuInstantiate>();
  // Counted after Placer exists, so a difference can only come from the frame.
  const size_t before = engine.roots().size();
  frames(1);
  EXPECT_EQ(engine.roots().size(), before);
  EXPECT_TRUE(log.contains("MenuInstantiate on /Placer: no Menu template to place"));
}

}  // namespace
}  // namespace rl::test
