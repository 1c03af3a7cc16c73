/*
 * Gives the menu tests a booted game and a complete small menu without loading a scene. The
 * constructor resets the static state that outlives a test and then boots the engine; `buildMenu`
 * creates the objects and wires them into the controller's fields, and `startMenu` also runs the
 * frame in which the controller starts. Tests then change balances and ownership through the store
 * helpers and call the controller directly. The helpers that write to the store leave the
 * `PlayerPref` record alone, so a test sees the new value when the controller reads the store
 * again.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "menu/MM_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/host/Host.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/AllMissionInfo.h"
#include "state/PlayerPref.h"
#include "state/StoredKeys.h"
#include "text/Languages.h"
#include "text/Localization.h"
#include "text/SystemLanguage.h"

namespace rl::test {

/// A small menu built in code: the controller on "/MenuManager" with a five-mission list,
/// a seven-gun catalogue and the shop's widgets, on the game booted in English with its
/// host line asking (so a test answers videos itself). The save is kept in memory unless a
/// save folder is given.
class MM_managerFixture : public ::testing::Test {
 protected:
  // The weapon lists in `buildMenu` hold one entry per gun, so a change here means a change to
  // every one of those lists.
  static constexpr int kGuns = 7;
  static constexpr int kMissions = 5;

  explicit MM_managerFixture(std::filesystem::path saveDir = {})
      : engine(EngineConfig{LaunchOptions{}.dataRoot, 7}) {
    // Languages, the record and the controller's counters are static and would carry over from the
    // test before, so they are reset ahead of `bootstrap`.
    Localization::reset();
    Languages::reset();
    PlayerPref::resetToStartValues();
    MM_manager::TotalGrenade = 0;
    MM_manager::TotalArmor = 0;
    MM_manager::Gun_Num = 0;
    MM_manager::networkReachable = true;
    LaunchOptions options;
    // `saveDir` must be tested for emptiness before the next line moves it away; swapped, the
    // memory setting would be read from a moved-from path.
    options.platform.memorySave = saveDir.empty();
    options.platform.saveDir = std::move(saveDir);
    options.platform.language = "en_US";
    options.platform.hostMode = "ask";
    bootstrap(engine, options);
  }
  // The body runs before the members are destroyed, so the text state is reset while `engine`
  // still exists. Clearing the language override keeps this test's language out of the next one.
  ~MM_managerFixture() override {
    Localization::reset();
    Languages::reset();
    setSystemLanguageOverride("");
  }

  /// Builds the menu; its start runs in the first frame (`startMenu`).
  void buildMenu() {
    SceneObject& root = engine.createObject("MenuManager");
    // `menu` has to be set before the first call of `make`: from here on `root()` returns this
    // object, and parts made without a parent are placed under it.
    menu = &root.addComponent<MM_manager>();
    MM_manager& m = *menu;

    // Created through the engine and not through `make`, so the catalogue stands beside the menu
    // object and not below it.
    SceneObject& catalogueObject = engine.createObject("AllMissionInfo");
    AllMissionInfo& missions = catalogueObject.addComponent<AllMissionInfo>();
    missions.MissionName = {"自杀工厂", "沙漠营地", "M3", "M4", "M5"};
    missions.MissionTask = {"在第一次任务中消灭所有敌人", "T2", "T3", "T4", "T5"};
    m.OBLevelselection.info = &missions;
    m.OBLevelselection.Star = {"star0", "star1", "star2", "star3"};
    for (int i = 0; i < kMissions; ++i) {
      SceneObject& entry = make("Mission" + std::to_string(i + 1));
      text(entry, "LevelName");
      text(entry, "TargetTask");
      make("Slider", &entry).addComponent<Slider>();
      make("Stars", &entry).addComponent<Image>();
      make("Lock", &entry);
      m.OBLevelselection.LevelSelectionO.emplace_back(&entry);
    }

    m.OBMenu.TxtCash = &text(root, "MenuCash");
    m.OBMenu.TxtMedal = &text(root, "MenuMedal");
    m.OBMenu.Gun_modal = &make("ShopStage");
    m.OBQuest.TxtCash = &text(root, "QuestCash");
    m.OBQuest.TxtMedal = &text(root, "QuestMedal");
    m.OBStore.TxtCash = &text(root, "StoreCash");
    m.OBStore.TxtMedal = &text(root, "StoreMedal");
    m.OBScore.TxtKill = &text(root, "ScoreKill");
    m.OBScore.TxtHeadshot = &text(root, "ScoreHeadshot");
    m.OBScore.TxtTotalTime = &text(root, "ScoreTime");
    m.OBScore.TxtMedal = &text(root, "ScoreMedal");
    m.OBScore.TxtCash = &text(root, "ScoreCash");
    m.TextTotalQuest = &text(root, "OpenQuests");

    MM_manager::Weapon& w = m.OBWeapon;
    w.GunName = {"狙击兵", "M4", "AK47", "Shotgun", "M1911", "MP5", "FNP"};
    // Guns 3 and 6 are the two priced in medals, 40 and 60 of them; the other prices are in cash.
    // Guns 0 and 1 cost 0.
    w.IsBuyedByDoller = {true, true, true, false, true, true, false};
    w.GunPrice = {0, 0, 500, 40, 800, 1200, 60};
    // Gun 2 gains 10 range a level (40 → 70), gun 4 gains 3 (40 → 50, 10 / 3 cut).
    w.range = {60, 30, 40, 20, 40, 35, 25};
    w.upgRange = {90, 60, 70, 50, 50, 65, 55};
    w.damage = {80, 40, 50, 90, 30, 35, 45};
    w.upgDamage = {95, 55, 65, 99, 45, 50, 60};
    w.accuracy = {90, 50, 45, 20, 40, 45, 50};
    w.upgAccuracy = {99, 65, 60, 35, 55, 60, 65};
    // Indexed by the gun's current level: going from level 0 to 1 costs 100, and the four steps up
    // to level 4 cost 100 + 200 + 300 + 400 = 1000.
    w.upgradePrice = {100, 200, 300, 400, 500};
    // Also indexed by current level, but grenades and armour start at level 1, so the first price
    // paid is 10 and the three steps to level 4 cost 60.
    w.OtherItemPrice = {0, 10, 20, 30, 40};
    w.grenadePrice = 50;
    w.ArmorPrice = 150;
    w.Select_Pr_Sec = "selected";
    w.UnSelect_Pr_Sec = "unselected";
    SceneObject& stage = *m.OBMenu.Gun_modal;
    for (int i = 0; i < kGuns; ++i) {
      w.Gun.emplace_back(&make("Gun" + std::to_string(i), &stage));
      SceneObject& entry = make("ListGun" + std::to_string(i));
      make("lock", &entry);
      // The two carry badges start hidden while the lock and the price stay visible, so the
      // controller has to change both kinds to show an owned, carried gun.
      make("primary", &entry).setActive(false);
      make("secondary", &entry).setActive(false);
      text(make("price", &entry), "Text");
      w.GunPanel.emplace_back(&entry);
    }
    // With the models hidden, one that a test later finds visible was shown by the controller.
    for (Ref<SceneObject>& model : w.Gun) {
      model->setActive(false);
    }
    w.CGarnade = &make("Grenade", &stage);
    w.CArmor = &make("Armor", &stage);
    // The loop takes the addresses of the shop's own fields, so the assignment at its end fills
    // them in place. The sliders share the name "Stat" and can be told apart only through these
    // fields.
    for (Ref<Slider>* s :
         {&w.slRange, &w.slDamage, &w.slAccuracy, &w.slUpgRange, &w.slUpgDamage, &w.slUpgAccuracy,
          &w.slBRange, &w.slBDamage, &w.slBAccuracy, &w.slBUpgRange, &w.slBUpgDamage,
          &w.slBUpgAccuracy, &w.slBPlusRange, &w.slBPlusDamage, &w.slBPlusAccuracy}) {
      Slider& slider = make("Stat").addComponent<Slider>();
      // Wide enough for the catalogue, whose largest stat is 99, with room for upgrade bonuses on
      // top.
      slider.setRange(0, 200);
      *s = &slider;
    }
    w.TxtTotalDaller = &text(root, "ShopCash");
    w.TxtTotalMedal = &text(root, "ShopMedal");
    w.TxtTotalGarnade = &text(root, "ShopGrenades");
    w.TxtTotalArmor = &text(root, "ShopArmor");
    w.TxtGunName = &text(root, "GunName");
    w.txtCDollerBuy = &text(root, "BuyPrice");
    w.TxtCMedalUpgrade = &text(root, "MedalUpgrade");
    w.CTxtupgradePrice = &text(root, "UpgradePrice");
    w.Buy = &make("Buy");
    w.upgrade = &make("Upgrade");
    w.ItemUpgrade = &make("ItemUpgrade");
    text(*w.ItemUpgrade, "price");
    w.primary = &make("PrimaryButton");
    w.primary->addComponent<Image>();
    w.secondary = &make("SecondaryButton");
    w.secondary->addComponent<Image>();
    w.CDoller = &make("CashIcon");
    w.CMedal = &make("MedalIcon");
    w.CSliders = &make("Sliders");
    w.BtnOtherItem = &make("ItemButtons");
    w.BtnGuns = &make("GunButtons");
    w.LOfMondy = &window("LackOfMoney");
    w.SWantoBuyGun = &window("BuyGun");
    // The shop test looks this button up by the path "Panel/ADS" inside the purchase window, so
    // both names and the nesting matter.
    SceneObject& ads = make("ADS", &make("Panel", w.SWantoBuyGun.get()));
    ads.addComponent<Image>();
    ads.addComponent<Button>();
    make("icon", &ads).addComponent<Image>();
    w.SWantoBuyOtherItem = &window("BuyOtherItem");
    w.SWantoUpgradeGun = &window("UpgradeGun");
    w.SWantoUpgradeItem = &window("UpgradeItem");
    // Five markers, one for each level from 0 to 4; the position in the list is the upgrade level.
    for (int level = 0; level <= 4; ++level) {
      w.CUpdrage.emplace_back(&window("Level" + std::to_string(level)));
    }
  }

  /// Builds the menu and runs the frame in which it starts.
  void startMenu() {
    buildMenu();
    engine.frame();
  }

  /// Runs frames until every balance label has stopped counting.
  void settle() { engine.runFrames(180); }

  SceneObject& make(const std::string& name, SceneObject* parent = nullptr) {
    return engine.createObject(name, parent != nullptr ? parent : root());
  }
  // Windows start closed, so a test that finds one open knows that the controller, or the test
  // itself, opened it.
  SceneObject& window(const std::string& name) {
    SceneObject& o = make(name);
    o.setActive(false);
    return o;
  }
  Text& text(SceneObject& parent, const std::string& name) {
    return make(name, &parent).addComponent<Text>();
  }
  // Null until `buildMenu` has added the controller, in which case `make` passes on a null parent.
  SceneObject* root() { return menu != nullptr ? &menu->object() : nullptr; }

  // The store and the record.
  Prefs& prefs() { return *engine.service<Prefs>(); }
  int stored(const std::string& key) { return prefs().getInt(key); }
  void setCash(int cash) { prefs().setInt(StoredKeys::TotalDoller, cash); }
  void setMedals(int medals) { prefs().setInt(StoredKeys::TotalMedal, medals); }
  void own(int gun) { prefs().setInt(StoredKeys::isGunBuyed(gun), 1); }

  // An empty reference counts as not shown. `activeSelf` is the object's own flag, so a part of a
  // closed window can still count as shown.
  bool shown(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
  MM_manager::Weapon& shop() { return menu->OBWeapon; }
  Host& host() { return *engine.service<Host>(); }

  Engine engine;
  // Points at a component on an object made through `engine` and does not own it; null until
  // `buildMenu` runs, so `shop()` must not be called earlier.
  MM_manager* menu = nullptr;
};

}  // namespace rl::test
