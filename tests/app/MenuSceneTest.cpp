#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menu/Loading.h"
#include "menu/MM_Animation.h"
#include "menu/MM_manager.h"
#include "mission/MissionFixture.h"
#include "platform/core/Transform.h"
#include "platform/data/TemplateStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

namespace rl::test {
namespace {

class MenuSceneTest : public MissionFixture {
 protected:
  MenuSceneTest() { EXPECT_TRUE(engine.scenes().loadScene("Menu")); }
  MM_manager& menu() { return *object("/MenuManager").component<MM_manager>(); }

  /// The button a tap on the middle of `widget` reaches with its panel on screen.
  const Button* buttonOnTopOf(SceneObject& widget) {
    std::vector<SceneObject*> opened;
    for (SceneObject* o = &widget; o != nullptr;
         o = o->transform().parent() != nullptr ? &o->transform().parent()->object() : nullptr) {
      if (!o->activeSelf()) {
        o->setActive(true);
        opened.push_back(o);
      }
    }
    UiService& ui = *engine.service<UiService>();
    const Vec2 middle = widget.component<RectTransform>()->screenRect(ui.screenSize()).center();
    SceneObject* hit = ui.objectAt(middle);
    for (SceneObject* o : opened) {
      o->setActive(false);
    }
    return hit != nullptr ? hit->componentInParent<Button>() : nullptr;
  }

  /// Names of the parts of a model, in order, leaving out what a placement adds on top
  /// (the missions' muzzle flash, light and smoke).
  static std::vector<std::string> parts(const SceneObject& model) {
    static const std::set<std::string> added = {"MuzzleFlash", "MuzzleLight", "MuzzleSmoke",
                                                "BarrelSmoke"};
    std::vector<std::string> names;
    for (const Transform* child : model.transform().children()) {
      if (!added.contains(child->object().name())) {
        names.push_back(child->object().name());
      }
    }
    return names;
  }
};

// A button that calls nothing is a dead end for a player: every button of the menu, in
// every panel and window, runs at least one operation that exists, or lies under one that
// does, which takes the tap.
TEST_F(MenuSceneTest, EveryButtonOfTheMenuRunsAnOperationThatExists) {
  int buttons = 0;
  for (const Button* button : object("/MenuCanvas").componentsInChildren<Button>(true)) {
    SCOPED_TRACE(button->object().path());
    ++buttons;
    const Button* tapped = button;
    if (button->onClick.bindings.empty()) {
      tapped = buttonOnTopOf(button->object());
      ASSERT_NE(tapped, nullptr);
      ASSERT_FALSE(tapped->onClick.bindings.empty());
    }
    for (const MethodBinding& binding : tapped->onClick.bindings) {
      EXPECT_TRUE(binding.target) << binding.method;
      if (binding.target && binding.component != MethodBinding::kObjectItself) {
        EXPECT_NE(binding.target->component(binding.component), nullptr) << binding.component;
      }
    }
  }
  EXPECT_GT(buttons, 40);
}

// Each mission entry plays its own mission: a number copied from the entry above would
// send two entries to the same scene.
TEST_F(MenuSceneTest, EachMissionEntryPlaysItsOwnMissionThroughTheLoader) {
  ASSERT_EQ(menu().OBLevelselection.LevelSelectionO.size(), 5u);
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const SceneObject& entry = *menu().OBLevelselection.LevelSelectionO[n - 1];
    EXPECT_EQ(entry.name(), "Mission" + std::to_string(n));
    for (const char* child : {"LevelName", "TargetTask", "Slider", "Stars", "Lock"}) {
      EXPECT_NE(entry.findChild(child), nullptr) << child;
    }
    const Button* play = entry.findChild("Play")->component<Button>();
    ASSERT_EQ(play->onClick.bindings.size(), 1u);
    const MethodBinding& load = play->onClick.bindings[0];
    EXPECT_EQ(load.target.get(), &object("/MenuManager"));
    EXPECT_EQ(load.component, Loading::kTypeName);
    EXPECT_EQ(load.method, "LoadLevel");
    ASSERT_EQ(load.args.size(), 1u);
    EXPECT_EQ(std::get<int>(load.args[0]), n);
  }
}

// The catalogue the shop reads by gun index: one entry per gun everywhere, five upgrade
// prices, stats within the sliders and never worse after an upgrade, the first two guns
// given, and every other gun in reach of what missions pay.
TEST_F(MenuSceneTest, TheShopCatalogueHasAnEntryPerGunInEveryList) {
  const MM_manager::Weapon& shop = menu().OBWeapon;
  const size_t guns = shop.Gun.size();
  ASSERT_EQ(guns, 7u);
  for (size_t size :
       {shop.GunPanel.size(), shop.GunName.size(), shop.IsBuyedByDoller.size(),
        shop.GunPrice.size(), shop.range.size(), shop.damage.size(), shop.accuracy.size(),
        shop.upgRange.size(), shop.upgDamage.size(), shop.upgAccuracy.size()}) {
    EXPECT_EQ(size, guns);
  }
  EXPECT_EQ(shop.upgradePrice.size(), 5u);
  EXPECT_EQ(shop.OtherItemPrice.size(), 5u);
  EXPECT_EQ(shop.CUpdrage.size(), 5u);
  EXPECT_EQ(shop.GunPrice[0], 0);
  EXPECT_EQ(shop.GunPrice[1], 0);
  for (size_t i = 0; i < guns; ++i) {
    SCOPED_TRACE(i);
    for (const auto& [base, top] :
         {std::pair{shop.range[i], shop.upgRange[i]}, std::pair{shop.damage[i], shop.upgDamage[i]},
          std::pair{shop.accuracy[i], shop.upgAccuracy[i]}}) {
      EXPECT_GE(base, 0);
      EXPECT_LE(top, 100);
      EXPECT_GE(top, base);
    }
    EXPECT_GE(shop.GunPrice[i], 0);
    // Five missions won with every guard down pay well over 200 cash.
    EXPECT_LE(shop.GunPrice[i], 200);
  }
  // A grenade or an armour always costs the 100 cash a purchase charges.
  EXPECT_EQ(shop.grenadePrice, 100);
  EXPECT_EQ(shop.ArmorPrice, 100);
}

// The shop shows the guns the player will carry: each stage model is built from the same
// parts as the model of that gun in a mission's weapon holder (inventory index gun + 2).
TEST_F(MenuSceneTest, TheStageShowsTheModelsTheMissionsWeaponsUse) {
  std::string why;
  const SceneObject* rig = engine.templates().get("PlayerCamera", why);
  ASSERT_NE(rig, nullptr) << why;
  const PlayerWeapons* holder = rig->componentInChildren<PlayerWeapons>(true);
  ASSERT_NE(holder, nullptr);
  const MM_manager::Weapon& shop = menu().OBWeapon;
  ASSERT_GE(holder->weaponOrder.size(), shop.Gun.size() + 2);
  for (size_t i = 0; i < shop.Gun.size(); ++i) {
    SCOPED_TRACE(i);
    const WeaponBehavior* weapon = holder->weaponOrder[i + 2]->component<WeaponBehavior>();
    ASSERT_TRUE(weapon->weaponMesh);
    const SceneObject* shown = shop.Gun[i]->findChild("Model");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(parts(*shown), parts(*weapon->weaponMesh));
    EXPECT_FALSE(parts(*shown).empty());
  }
  EXPECT_TRUE(shop.CGarnade);
  EXPECT_TRUE(shop.CArmor);
}

// The stage camera draws into the shop's window and nowhere else, at any screen shape:
// its rectangle is the window's anchors, and the window is stretched by them alone.
TEST_F(MenuSceneTest, TheStageCameraDrawsIntoTheShopsWindow) {
  const Camera& camera = *object("/ShopStage/Camera").component<Camera>();
  const RectTransform& window = *object("/MenuCanvas/Shop/Window").component<RectTransform>();
  EXPECT_EQ(camera.rect,
            (Vec4{window.anchorMin.x, window.anchorMin.y, window.anchorMax.x - window.anchorMin.x,
                  window.anchorMax.y - window.anchorMin.y}));
  EXPECT_EQ(window.sizeDelta, (Vec2{0, 0}));
  EXPECT_EQ(window.anchoredPosition, (Vec2{0, 0}));
  EXPECT_EQ(camera.cullingMask, 1 << object("/ShopStage/Gun0/Model").layer());
  EXPECT_EQ(menu().OBMenu.Gun_modal.get(), &object("/ShopStage"));
}

// Every panel the transitions move slides, and only the main panel is up at start.
TEST_F(MenuSceneTest, ThePanelsSlideAndOnlyTheMainPanelIsUpAtStart) {
  const MM_Animation& panels = *object("/MenuManager").component<MM_Animation>();
  for (const Ref<PanelSlide>* panel :
       {&panels.MainMenu, &panels.Store, &panels.Shop, &panels.Quest, &panels.LevelSelection,
        &panels.Score, &panels.Setting, &panels.QuestMedal, &panels.ShopMedal, &panels.ShopCash}) {
    ASSERT_TRUE(*panel);
    SCOPED_TRACE((*panel)->object().path());
    EXPECT_EQ((*panel)->object().activeSelf(), panel == &panels.MainMenu);
  }
  EXPECT_FALSE(object("/MenuCanvas/ExitWindow").activeSelf());
  EXPECT_FALSE(object("/ShopStage").activeSelf());
}

}  // namespace
}  // namespace rl::test
