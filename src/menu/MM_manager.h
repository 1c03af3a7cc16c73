#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/AllMissionInfo.h"

namespace rl {

class Prefs;
struct StateRecord;

/// The menu scene's controller, on the menu's root object: it builds the mission list when
/// the menu starts, keeps the cash and medal balances on every panel, fills the statistics
/// screen, pays out a claimed quest, shares a text, quits the game, and runs the weapon
/// shop (its catalogue is scene data in `OBWeapon`).
///
/// Balances live in the game state record and the preference store: every decision that
/// depends on one re-reads it from the store first, and every change is written back
/// before the operation returns. No charge ever takes more than the player has.
class MM_manager : public Component {
 public:
  static constexpr const char* kTypeName = "MM_manager";

  /// Widgets of the main panel.
  struct Menu {
    Ref<Text> TxtMedal;
    Ref<Text> TxtCash;
    /// The 3-D stage the shop's guns are shown on.
    Ref<SceneObject> Gun_modal;

    template <class V>
    void fields(V& v) {
      v("TxtMedal", TxtMedal);
      v("TxtCash", TxtCash);
      v("Gun_modal", Gun_modal);
    }
  };

  /// The mission list.
  struct LevelSelection {
    /// One entry per mission, with the children "LevelName", "TargetTask", "Slider",
    /// "Stars" and "Lock".
    std::vector<Ref<SceneObject>> LevelSelectionO;
    /// Each entry's progress bar, slot i for mission i + 1; built when the menu starts.
    std::vector<Ref<Slider>> LoadingSlder;
    /// Star pictures, index = star count.
    std::vector<std::string> Star;
    /// The mission catalogue.
    Ref<AllMissionInfo> info;

    template <class V>
    void fields(V& v) {
      v("LevelSelectionO", LevelSelectionO);
      v("LoadingSlder", LoadingSlder);
      v("Star", Star);
      v("info", info);
    }
  };

  /// The weapon catalogue (guns by catalogue index, the same index as every per-gun
  /// stored key and `PlayerPref::primarygun` / `secondarygun`) and the shop's widgets.
  struct Weapon {
    /// 3-D model per gun on the stage.
    std::vector<Ref<SceneObject>> Gun;
    Ref<Slider> slRange;
    Ref<Slider> slDamage;
    Ref<Slider> slAccuracy;
    Ref<Slider> slUpgRange;
    Ref<Slider> slUpgDamage;
    Ref<Slider> slUpgAccuracy;
    // The upgrade confirmation's sliders: now, fully upgraded, after the offered upgrade.
    Ref<Slider> slBRange;
    Ref<Slider> slBDamage;
    Ref<Slider> slBAccuracy;
    Ref<Slider> slBUpgRange;
    Ref<Slider> slBUpgDamage;
    Ref<Slider> slBUpgAccuracy;
    Ref<Slider> slBPlusRange;
    Ref<Slider> slBPlusDamage;
    Ref<Slider> slBPlusAccuracy;
    /// Base values per gun.
    std::vector<int> range;
    std::vector<int> damage;
    std::vector<int> accuracy;
    /// Fully upgraded values per gun.
    std::vector<int> upgRange;
    std::vector<int> upgDamage;
    std::vector<int> upgAccuracy;
    Ref<Text> TxtTotalDaller;
    Ref<Text> TxtTotalMedal;
    Ref<Text> TxtTotalGarnade;
    Ref<Text> TxtTotalArmor;
    Ref<SceneObject> Buy;
    Ref<SceneObject> upgrade;
    /// The grenade or armour upgrade button; its child "price" is a text.
    Ref<SceneObject> ItemUpgrade;
    Ref<Text> TxtGunName;
    /// String-table key of each gun's name.
    std::vector<std::string> GunName;
    /// Per gun: bought with cash (true) or with medals (false).
    std::vector<bool> IsBuyedByDoller;
    /// Purchase price per gun, in the currency `IsBuyedByDoller` gives.
    std::vector<int> GunPrice;
    /// Cash price of the next gun upgrade, by the current level (0..4).
    std::vector<int> upgradePrice;
    /// Medal price of the next grenade or armour upgrade, by that item's level (1..4).
    std::vector<int> OtherItemPrice;
    /// The buttons that make the selected gun the primary or the secondary (each with an
    /// Image showing `Select_Pr_Sec` or `UnSelect_Pr_Sec`).
    Ref<SceneObject> primary;
    Ref<SceneObject> secondary;
    std::string Select_Pr_Sec;
    std::string UnSelect_Pr_Sec;
    /// The lack-of-money window.
    Ref<SceneObject> LOfMondy;
    /// Buying a gun; holds "Panel/ADS" (a button with an image) and its child "icon".
    Ref<SceneObject> SWantoBuyGun;
    Ref<SceneObject> SWantoBuyOtherItem;
    Ref<SceneObject> SWantoUpgradeGun;
    Ref<SceneObject> SWantoUpgradeItem;
    Ref<SceneObject> SWantoUpgradeOtherItem;
    Ref<Text> txtCDollerBuy;
    Ref<Text> TxtCMedalUpgrade;
    /// Currency icons next to the purchase price.
    Ref<SceneObject> CDoller;
    Ref<SceneObject> CMedal;
    /// Upgrade-level indicators, index = level (0..4).
    std::vector<Ref<SceneObject>> CUpdrage;
    Ref<Text> CTxtupgradePrice;
    /// The stat sliders, hidden for grenade and armour.
    Ref<SceneObject> CSliders;
    Ref<SceneObject> CGarnade;
    Ref<SceneObject> CArmor;
    Ref<SceneObject> BtnOtherItem;
    Ref<SceneObject> BtnGuns;
    /// Cash needed to buy one grenade / one armour.
    int grenadePrice = 0;
    int ArmorPrice = 0;
    Ref<Image> Btnprimary;
    Ref<Image> BtnSecodary;
    std::string BtnCheck;
    std::string BtnUncheck;
    /// One shop list entry per gun, with children "lock", "primary", "secondary" and
    /// "price" (whose child "Text" is a text).
    std::vector<Ref<SceneObject>> GunPanel;

    template <class V>
    void fields(V& v) {
      v("Gun", Gun);
      v("slRange", slRange);
      v("slDamage", slDamage);
      v("slAccuracy", slAccuracy);
      v("slUpgRange", slUpgRange);
      v("slUpgDamage", slUpgDamage);
      v("slUpgAccuracy", slUpgAccuracy);
      v("slBRange", slBRange);
      v("slBDamage", slBDamage);
      v("slBAccuracy", slBAccuracy);
      v("slBUpgRange", slBUpgRange);
      v("slBUpgDamage", slBUpgDamage);
      v("slBUpgAccuracy", slBUpgAccuracy);
      v("slBPlusRange", slBPlusRange);
      v("slBPlusDamage", slBPlusDamage);
      v("slBPlusAccuracy", slBPlusAccuracy);
      v("range", range);
      v("damage", damage);
      v("accuracy", accuracy);
      v("upgRange", upgRange);
      v("upgDamage", upgDamage);
      v("upgAccuracy", upgAccuracy);
      v("TxtTotalDaller", TxtTotalDaller);
      v("TxtTotalMedal", TxtTotalMedal);
      v("TxtTotalGarnade", TxtTotalGarnade);
      v("TxtTotalArmor", TxtTotalArmor);
      v("Buy", Buy);
      v("upgrade", upgrade);
      v("ItemUpgrade", ItemUpgrade);
      v("TxtGunName", TxtGunName);
      v("GunName", GunName);
      v("IsBuyedByDoller", IsBuyedByDoller);
      v("GunPrice", GunPrice);
      v("upgradePrice", upgradePrice);
      v("OtherItemPrice", OtherItemPrice);
      v("primary", primary);
      v("secondary", secondary);
      v("Select_Pr_Sec", Select_Pr_Sec);
      v("UnSelect_Pr_Sec", UnSelect_Pr_Sec);
      v("LOfMondy", LOfMondy);
      v("SWantoBuyGun", SWantoBuyGun);
      v("SWantoBuyOtherItem", SWantoBuyOtherItem);
      v("SWantoUpgradeGun", SWantoUpgradeGun);
      v("SWantoUpgradeItem", SWantoUpgradeItem);
      v("SWantoUpgradeOtherItem", SWantoUpgradeOtherItem);
      v("txtCDollerBuy", txtCDollerBuy);
      v("TxtCMedalUpgrade", TxtCMedalUpgrade);
      v("CDoller", CDoller);
      v("CMedal", CMedal);
      v("CUpdrage", CUpdrage);
      v("CTxtupgradePrice", CTxtupgradePrice);
      v("CSliders", CSliders);
      v("CGarnade", CGarnade);
      v("CArmor", CArmor);
      v("BtnOtherItem", BtnOtherItem);
      v("BtnGuns", BtnGuns);
      v("grenadePrice", grenadePrice);
      v("ArmorPrice", ArmorPrice);
      v("Btnprimary", Btnprimary);
      v("BtnSecodary", BtnSecodary);
      v("BtnCheck", BtnCheck);
      v("BtnUncheck", BtnUncheck);
      v("GunPanel", GunPanel);
    }
  };

  /// Widgets of the quest panel (the grenade and armour counts are not written by code).
  struct Quest {
    Ref<Text> TxtMedal;
    Ref<Text> TxtCash;
    Ref<Text> TxtGarnade;
    Ref<Text> TxtArmor;

    template <class V>
    void fields(V& v) {
      v("TxtMedal", TxtMedal);
      v("TxtCash", TxtCash);
      v("TxtGarnade", TxtGarnade);
      v("TxtArmor", TxtArmor);
    }
  };

  /// Widgets of the statistics panel.
  struct Score {
    Ref<Text> TxtHeadshot;
    Ref<Text> TxtKill;
    Ref<Text> TxtTotalTime;
    Ref<Text> TxtMedal;
    Ref<Text> TxtCash;

    template <class V>
    void fields(V& v) {
      v("TxtHeadshot", TxtHeadshot);
      v("TxtKill", TxtKill);
      v("TxtTotalTime", TxtTotalTime);
      v("TxtMedal", TxtMedal);
      v("TxtCash", TxtCash);
    }
  };

  /// Widgets of the store (reward offers) panel.
  struct Store {
    Ref<Text> TxtMedal;
    Ref<Text> TxtCash;

    template <class V>
    void fields(V& v) {
      v("TxtMedal", TxtMedal);
      v("TxtCash", TxtCash);
    }
  };

  /// Tutorial overlays (placed in the scene; no code reads them).
  struct Tutorial {
    Ref<SceneObject> Menu;
    Ref<SceneObject> shop;

    template <class V>
    void fields(V& v) {
      v("Menu", Menu);
      v("shop", shop);
    }
  };

  /// Missions with an index below it are unlocked; read from "Total_unlock_levels".
  int total_level_unlock = 0;
  Menu OBMenu;
  LevelSelection OBLevelselection;
  Weapon OBWeapon;
  Quest OBQuest;
  Score OBScore;
  Store OBStore;
  Tutorial OBTutorial;
  /// Bonuses of the upgrade on offer.
  int plus_range = 0;
  int plus_demage = 0;
  int plus_accuracy = 0;
  /// The last opened item that is not a gun.
  std::string otheritem;
  /// Grenades and armours shown in the shop, loaded when the menu starts.
  static inline int TotalGrenade = 0;
  static inline int TotalArmor = 0;
  /// Catalogue index of the gun selected in the shop.
  static inline int Gun_Num = 0;
  /// The selected gun is owned.
  bool IsGunBuyed = false;
  /// The gun model on the stage and the upgrade-level indicator on show.
  Ref<SceneObject> CurrentGun;
  Ref<SceneObject> CurrentUpgradeGun_Level;
  /// Per-gun badges of the shop list, taken from `OBWeapon.GunPanel` when the shop opens.
  std::vector<Ref<SceneObject>> WLock;
  std::vector<Ref<SceneObject>> WPrimary;
  std::vector<Ref<SceneObject>> WSeconary;
  std::vector<Ref<SceneObject>> WPrice;
  std::vector<Ref<Text>> WTextPrice;
  /// Share subject.
  std::string GameName = "Ridgeline Ops";
  /// Open quests, on the main panel.
  Ref<Text> TextTotalQuest;
  /// Plays while a balance counts.
  Ref<AudioSource> counting;
  /// Exit confirmation (shown and hidden by the scene's own bindings).
  Ref<SceneObject> Exit_window;
  /// Type of the open item that is not a gun: "grenade" or "armor".
  std::string otheritemtype;
  /// Tints of the purchase confirmation's video button while offline.
  Color ColorDark{0.3f, 0.3f, 0.3f, 1};
  Color ColorLowAlpha{1, 1, 1, 0.4f};
  Ref<SceneObject> Turotial_primary_gun1;
  Ref<SceneObject> Turotial_wseconady_gun1;
  Ref<SceneObject> Turotial_primary_gun2;
  Ref<SceneObject> Turotial_wseconady_gun2;
  /// Lock and price badges of guns 0 and 1, taken from the shop list when it opens.
  Ref<SceneObject> Tutorial_Lock_gun1;
  Ref<SceneObject> Tutorial_Lock_gun2;
  Ref<SceneObject> Tutorial_price_gun1;
  Ref<SceneObject> Tutorial_price_gun2;
  Ref<Image> sprt;
  /// Item type whose upgrade level is shown.
  std::string itemtype;

  /// Whether the device reports a network connection. The desktop host line offers no
  /// such question, so the desktop counts as reachable.
  static inline bool networkReachable = true;

  template <class V>
  void fields(V& v) {
    v("total_level_unlock", total_level_unlock);
    v("OBMenu", OBMenu);
    v("OBLevelselection", OBLevelselection);
    v("OBWeapon", OBWeapon);
    v("OBQuest", OBQuest);
    v("OBScore", OBScore);
    v("OBStore", OBStore);
    v("OBTutorial", OBTutorial);
    v("plus_range", plus_range);
    v("plus_demage", plus_demage);
    v("plus_accuracy", plus_accuracy);
    v("otheritem", otheritem);
    v("IsGunBuyed", IsGunBuyed);
    v("CurrentGun", CurrentGun);
    v("CurrentUpgradeGun_Level", CurrentUpgradeGun_Level);
    v("WLock", WLock);
    v("WPrimary", WPrimary);
    v("WSeconary", WSeconary);
    v("WPrice", WPrice);
    v("WTextPrice", WTextPrice);
    v("GameName", GameName);
    v("TextTotalQuest", TextTotalQuest);
    v("counting", counting);
    v("Exit_window", Exit_window);
    v("otheritemtype", otheritemtype);
    v("ColorDark", ColorDark);
    v("ColorLowAlpha", ColorLowAlpha);
    v("Turotial_primary_gun1", Turotial_primary_gun1);
    v("Turotial_wseconady_gun1", Turotial_wseconady_gun1);
    v("Turotial_primary_gun2", Turotial_primary_gun2);
    v("Turotial_wseconady_gun2", Turotial_wseconady_gun2);
    v("Tutorial_Lock_gun1", Tutorial_Lock_gun1);
    v("Tutorial_Lock_gun2", Tutorial_Lock_gun2);
    v("Tutorial_price_gun1", Tutorial_price_gun1);
    v("Tutorial_price_gun2", Tutorial_price_gun2);
    v("sprt", sprt);
    v("itemtype", itemtype);
  }

  template <class M>
  static void methods(M& m) {
    // Main menu.
    m("exitGame", &MM_manager::exitGame);
    m("openurl", &MM_manager::openurl);
    m("ResetDoler", &MM_manager::ResetDoler);
    m("MenuToScore", &MM_manager::MenuToScore);
    m("ShareLink", &MM_manager::ShareLink);
    m("QuestTaskComplete", &MM_manager::QuestTaskComplete);
    m("OpenLevel", &MM_manager::OpenLevel);
    m("MenutoShop", &MM_manager::MenutoShop);
    m("ShoptoMenu", &MM_manager::ShoptoMenu);
    m("ShoptoStores", &MM_manager::ShoptoStores);
    m("questmadal", &MM_manager::questmadal);
    m("shopCashAnaimation", &MM_manager::shopCashAnaimation);
    m("shopMedalAnaimation", &MM_manager::shopMedalAnaimation);
    m("stopsound", &MM_manager::stopsound);
    m("Tutorial_Gun1", &MM_manager::Tutorial_Gun1);
    m("Tutorial_Gun2", &MM_manager::Tutorial_Gun2);
    // Weapon shop.
    m("Open_Waapon", &MM_manager::Open_Waapon);
    m("SelectGun", &MM_manager::SelectGun);
    m("BWeapon", &MM_manager::BWeapon);
    m("Buy_Gun", &MM_manager::Buy_Gun);
    m("YesBuyGun", &MM_manager::YesBuyGun);
    m("WeaponUpgrade", &MM_manager::WeaponUpgrade);
    m("YesUpdrage", &MM_manager::YesUpdrage);
    m("Primary", &MM_manager::Primary);
    m("Secondary", &MM_manager::Secondary);
    m("openOtherItem", &MM_manager::openOtherItem);
    m("ItemUpgrade", &MM_manager::ItemUpgrade);
    m("YesUpgradeItem", &MM_manager::YesUpgradeItem);
    m("Buy_OtherItem", &MM_manager::Buy_OtherItem);
    m("YesBuyOtherItem", &MM_manager::YesBuyOtherItem);
    m("VideoGrenade", &MM_manager::VideoGrenade);
    m("VideoArmor", &MM_manager::VideoArmor);
  }

  /// The menu's start-up: first-run keys, balances and the gun choice into the game state
  /// record, and the mission list (names and tasks in the player's language, stars, locks,
  /// each entry's progress bar hidden).
  void start() override;

  // ---- main menu ----
  /// Quits the game.
  void exitGame();
  /// Opens `url` in the browser through the host.
  void openurl(std::string url);
  /// Every balance label from the game state record.
  void ResetDoler();
  /// The statistics panel, read fresh from the store.
  void MenuToScore();
  /// Seconds played as the statistics panel shows them: whole minutes, then the seconds
  /// left over rounded, each at least two digits ("62:05"; 59.6 s reads "00:60").
  static std::string playedTimeText(float seconds);
  /// Shares `body` (subject `GameName`) through the host.
  void ShareLink(std::string body);
  /// Pays out the quest whose entry is the object at `item` (a path from the top): its
  /// slider children "No" (the quest number) and "Price" (the medal reward).
  void QuestTaskComplete(std::string item);
  /// The same for an entry at hand.
  void claimQuest(SceneObject& item);
  /// Marks mission `missionno` (1 for the first) as chosen and shows its progress bar.
  void OpenLevel(int missionno);
  void MenutoShop();
  void ShoptoMenu();
  void ShoptoStores();
  /// Counts a balance label from `from_value` to `to_value` through the tween service,
  /// reporting each step to the operation `updatefunction` and the end to "stopsound".
  void animation_number(int from_value, int to_value, const std::string& updatefunction);
  /// Seconds a balance label counts for a change of `change` (either sign).
  static float countingSeconds(int change);
  // Per-step callbacks of the counting label, and its end.
  void questmadal(float newvalue);
  void shopCashAnaimation(float newvalue);
  void shopMedalAnaimation(float newvalue);
  void stopsound();
  /// The tutorial overlay's purchase buttons: 100 cash, and 100 medals (never more than
  /// the player has).
  void Tutorial_Gun1();
  void Tutorial_Gun2();

  // ---- weapon shop ----
  void Open_Waapon();
  void SelectGun(int Gunno);
  void BWeapon();
  void Buy_Gun();
  void YesBuyGun();
  /// 1: offer the next upgrade of the selected gun; 2: offer the gun for medals.
  void WeaponUpgrade(int type);
  /// 1: confirm the upgrade on offer; any other type only re-reads the balances.
  void YesUpdrage(int type);
  /// Bonus points per upgrade level: (up − org) / 3, truncated toward zero.
  static int upgragevalue(int up, int org);
  void Primary();
  void Secondary();
  /// Opens the grenade ("grenade") or the armour ("armor") page.
  void openOtherItem(std::string type);
  void ItemUpgrade();
  void YesUpgradeItem();
  void Buy_OtherItem();
  void YesBuyOtherItem();
  /// One grenade / one armour for a watched video.
  void VideoGrenade();
  void VideoArmor();

  /// The statics (`TotalGrenade`, `TotalArmor`, `Gun_Num`) by name, for playtest scripts.
  static const StateRecord& staticFields();

 private:
  Prefs& prefs() const;
  /// "MM_manager on /PATH" for log lines.
  std::string where() const;
  /// Cash and medals from the store into the game state record.
  void reloadBalances();
  /// Takes `amount` from a balance (cash or medals) when it holds that much: counts the
  /// label `step` down, writes the key at once. False, with the lack-of-money window shown
  /// and nothing charged, when the balance is short.
  bool charge(int& balance, const std::string& key, int amount, const std::string& step);
  void showLackOfMoney();
  /// A pop of a balance label by the panel transitions on this object, when it has them.
  void popLabel(const char* operation);

  // Shop helpers.
  int gunCount() const;
  bool isGun(int gun, const char* operation) const;
  bool ownsGun(int gun) const;
  /// Upgrade level of a gun or of the open item (0..4; a stored value outside is logged and
  /// read as the nearest end).
  int gunLevel(int gun) const;
  int itemLevel() const;
  bool isItemOpen() const;
  /// Entry `index` of a catalogue list, or null after one line naming the list.
  const int* catalogue(const std::vector<int>& list, int index, const char* listName) const;
  bool pricedInCash(int gun) const;
  void markSelectors(bool primarySelected, bool secondarySelected);
  void showLevelIndicator(int level);
  void showUpgradePrice(int level);
  /// Each gun's primary and secondary badge, for the carried guns only.
  void showCarriedBadges();
  /// The main stat sliders of a gun: base + stored bonus, and fully upgraded.
  void showGunStats(int gun);
  void showShopBalances();
  /// Asks for a rewarded video that grants one grenade or armour, once.
  void requestVideoItem(bool grenade);
  /// One more grenade or armour: stored at once, and into the record and the shop's count.
  static int addOneItem(Prefs& store, bool grenade);
  /// Carries gun `Gun_Num` as the primary (`asPrimary`) or the secondary.
  void carry(bool asPrimary);
};

}  // namespace rl
