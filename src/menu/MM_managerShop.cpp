// The weapon shop of the menu controller: the catalogue on the stage, buying and upgrading
// guns, the carried primary and secondary, grenades and body armour.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "menu/MM_manager.h"
#include "offers/GameSdkOrvel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/PlayerPref.h"
#include "state/StoredKeys.h"
#include "text/Localization.h"

namespace rl {
namespace {

/// The two items that are not guns, as their stored level keys spell them.
constexpr const char* kGrenade = "grenade";
constexpr const char* kArmor = "armor";
/// Their names' string-table keys.
constexpr const char* kGrenadeName = "手榴弹";
constexpr const char* kArmorName = "避弹衣";
/// A grenade or an armour bought in the shop costs this much cash, whatever the price
/// fields say; the price fields only gate the offer.
constexpr int kOtherItemCharge = 100;
/// The highest upgrade level of a gun or an item.
constexpr int kTopLevel = 4;
/// Shown as a gun's medal upgrade price while it is not owned.
constexpr const char* kMedalUpgradeText = "50";
/// The host's key for the shop's free items.
constexpr const char* kFreeVideo = "free";

// Does nothing when the label refers to no object, so callers pass scene references without
// checking them; the helpers below for objects and sliders follow the same rule.
void setText(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) {
    t->text = std::move(text);
  }
}

void setShown(const Ref<SceneObject>& target, bool shown) {
  if (SceneObject* o = target.get()) {
    o->setActive(shown);
  }
}

void setSlider(const Ref<Slider>& slider, int value) {
  if (Slider* s = slider.get()) {
    s->setValue(static_cast<float>(value));
  }
}

// Reads the object's own active flag, and a reference to nothing counts as hidden. The confirming
// methods rely on this: without an open window they refuse to charge.
bool isShown(const Ref<SceneObject>& target) {
  const SceneObject* o = target.get();
  return o != nullptr && o->activeSelf();
}

// An absent parent, child or component each ends in an empty Ref, which setText and the other
// helpers accept, so the results can be passed on unchecked.
template <class T>
Ref<T> childComponent(const SceneObject* parent, const char* path) {
  if (parent == nullptr) {
    return {};
  }
  SceneObject* child = parent->findChild(path);
  return Ref<T>(child ? child->component<T>() : nullptr);
}

Ref<SceneObject> child(const SceneObject* parent, const char* path) {
  return Ref<SceneObject>(parent ? parent->findChild(path) : nullptr);
}

// Returns null for an index outside the list and logs nothing, leaving the caller to decide
// whether a gap is worth a warning. The pointer leads into the vector itself, so it must not be
// kept across a resize of that list.
template <class T>
const Ref<T>* slot(const std::vector<Ref<T>>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                : nullptr;
}

}  // namespace

// ---- catalogue lookups ----

int MM_manager::gunCount() const {
  // The list of names defines how many guns exist. The other OBWeapon lists may be shorter, which
  // is why their entries are fetched through catalogue(), slot() or a size check of their own.
  return static_cast<int>(OBWeapon.GunName.size());
}

// Guards the methods that act on a gun number; operation only names the caller in the warning.
bool MM_manager::isGun(int gun, const char* operation) const {
  if (gun < 0 || gun >= gunCount()) {
    Log::warning("{}: {}: gun {} is not in the catalogue ({} guns in OBWeapon.GunName)", where(),
                 operation, gun, gunCount());
    return false;
  }
  return true;
}

// Only a stored 1 means owned; any other number counts as not bought.
bool MM_manager::ownsGun(int gun) const {
  return prefs().getInt(StoredKeys::isGunBuyed(gun)) == 1;
}

// The result lies within 0..4 even if the store holds something else: 7 is read as 4 and -1 as 0,
// each with a warning. The stored number itself is left as it is, so the warning returns on the
// next read.
int MM_manager::gunLevel(int gun) const {
  const int stored = prefs().getInt(StoredKeys::upgrade(gun));
  if (stored < 0 || stored > kTopLevel) {
    Log::warning("{}: stored upgrade level {} of gun {} is outside 0..{}; read as {}", where(),
                 stored, gun, kTopLevel, std::clamp(stored, 0, kTopLevel));
  }
  return std::clamp(stored, 0, kTopLevel);
}

// Builds its key from otheritemtype, so that field must already name the wanted item;
// openOtherItem sets it before calling here.
int MM_manager::itemLevel() const {
  const int stored = prefs().getInt(StoredKeys::upgradeItem(otheritemtype));
  if (stored < 0 || stored > kTopLevel) {
    Log::warning("{}: stored {} level {} is outside 0..{}; read as {}", where(), otheritemtype,
                 stored, kTopLevel, std::clamp(stored, 0, kTopLevel));
  }
  return std::clamp(stored, 0, kTopLevel);
}

// Stays false until openOtherItem has accepted a type, which keeps the item buying and upgrading
// methods from working without an item.
bool MM_manager::isItemOpen() const {
  return otheritemtype == kGrenade || otheritemtype == kArmor;
}

// Looks up one number of an OBWeapon list, warning with the list's name when the entry is missing.
// Callers must test for null, and the pointer is valid only while that list keeps its storage.
const int* MM_manager::catalogue(const std::vector<int>& list, int index,
                                 const char* listName) const {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    Log::warning("{}: OBWeapon.{} has no entry {} ({} entries)", where(), listName, index,
                 list.size());
    return nullptr;
  }
  return &list[static_cast<size_t>(index)];
}

// The flags are a vector<bool>, which has no addressable elements, so this cannot go through
// catalogue(). A gun without a flag is treated as a cash gun, and offer and charge agree on that
// because both ask here.
bool MM_manager::pricedInCash(int gun) const {
  const std::vector<bool>& currency = OBWeapon.IsBuyedByDoller;
  if (gun < 0 || static_cast<size_t>(gun) >= currency.size()) {
    Log::warning("{}: OBWeapon.IsBuyedByDoller has no entry {}; gun {} is priced in cash", where(),
                 gun, gun);
    return true;
  }
  return currency[static_cast<size_t>(gun)];
}

// ---- what the shop shows ----

void MM_manager::markSelectors(bool primarySelected, bool secondarySelected) {
  const auto mark = [this](const Ref<SceneObject>& button, bool selected) {
    if (SceneObject* o = button.get()) {
      if (Image* image = o->component<Image>()) {
        image->sprite = selected ? OBWeapon.Select_Pr_Sec : OBWeapon.UnSelect_Pr_Sec;
      }
    }
  };
  mark(OBWeapon.primary, primarySelected);
  mark(OBWeapon.secondary, secondarySelected);
}

// Exactly one indicator is meant to be lit, and CurrentUpgradeGun_Level remembers which. The new
// one is looked up before the old one is hidden, so a level without an indicator leaves the
// display unchanged.
void MM_manager::showLevelIndicator(int level) {
  const Ref<SceneObject>* indicator = slot(OBWeapon.CUpdrage, level);
  if (indicator == nullptr) {
    Log::warning("{}: OBWeapon.CUpdrage has no indicator for level {}", where(), level);
    return;
  }
  setShown(CurrentUpgradeGun_Level, false);
  CurrentUpgradeGun_Level = *indicator;
  setShown(CurrentUpgradeGun_Level, true);
}

// The index is the level already reached, so entry 0 prices the step from level 0 to 1. At level 4
// the list is asked for entry 4; if it has none, a warning is logged and the old text stays.
void MM_manager::showUpgradePrice(int level) {
  if (const int* price = catalogue(OBWeapon.upgradePrice, level, "upgradePrice")) {
    setText(OBWeapon.CTxtupgradePrice, std::to_string(*price));
  }
}

// Goes through every badge rather than just the new one, so the gun that was carried before loses
// its mark in the same pass. The two lists are filled by Open_Waapon.
void MM_manager::showCarriedBadges() {
  for (int i = 0; i < static_cast<int>(WPrimary.size()); ++i) {
    setShown(WPrimary[static_cast<size_t>(i)], i == PlayerPref::primarygun);
  }
  for (int i = 0; i < static_cast<int>(WSeconary.size()); ++i) {
    setShown(WSeconary[static_cast<size_t>(i)], i == PlayerPref::secondarygun);
  }
}

// Draws current values as base plus stored bonus, for example 40 + 10 = 50, and the fully upgraded
// values on a second set of sliders. Each set is drawn only if all three of its numbers exist;
// otherwise its sliders keep what they showed.
void MM_manager::showGunStats(int gun) {
  const Weapon& w = OBWeapon;
  const Prefs& store = prefs();
  const int* range = catalogue(w.range, gun, "range");
  const int* damage = catalogue(w.damage, gun, "damage");
  const int* accuracy = catalogue(w.accuracy, gun, "accuracy");
  if (range != nullptr && damage != nullptr && accuracy != nullptr) {
    setSlider(w.slRange, *range + store.getInt(StoredKeys::plusRange(gun)));
    setSlider(w.slDamage, *damage + store.getInt(StoredKeys::plusDamage(gun)));
    setSlider(w.slAccuracy, *accuracy + store.getInt(StoredKeys::plusAccuracy(gun)));
  }
  const int* upgRange = catalogue(w.upgRange, gun, "upgRange");
  const int* upgDamage = catalogue(w.upgDamage, gun, "upgDamage");
  const int* upgAccuracy = catalogue(w.upgAccuracy, gun, "upgAccuracy");
  if (upgRange != nullptr && upgDamage != nullptr && upgAccuracy != nullptr) {
    setSlider(w.slUpgRange, *upgRange);
    setSlider(w.slUpgDamage, *upgDamage);
    setSlider(w.slUpgAccuracy, *upgAccuracy);
  }
}

void MM_manager::showShopBalances() {
  setText(OBWeapon.TxtTotalDaller, std::to_string(PlayerPref::TotalDoller));
  setText(OBWeapon.TxtTotalMedal, std::to_string(PlayerPref::TotalMedal));
  // Armour and grenades come from the menu's own counters, which addOneItem keeps equal to those
  // in PlayerPref, while cash and medals come from PlayerPref directly.
  setText(OBWeapon.TxtTotalArmor, std::to_string(TotalArmor));
  setText(OBWeapon.TxtTotalGarnade, std::to_string(TotalGrenade));
}

// ---- opening the shop and choosing a gun ----

void MM_manager::Open_Waapon() {
  Gun_Num = 0;
  // The badge lists get one slot per panel entry, so a gun number indexes them directly. An entry
  // without an object keeps empty references in its slot instead of shifting the guns after it.
  const size_t entries = OBWeapon.GunPanel.size();
  WLock.assign(entries, {});
  WPrimary.assign(entries, {});
  WSeconary.assign(entries, {});
  WPrice.assign(entries, {});
  WTextPrice.assign(entries, {});
  for (size_t i = 0; i < entries; ++i) {
    const SceneObject* entry = OBWeapon.GunPanel[i].get();
    if (entry == nullptr) {
      Log::warning("{}: OBWeapon.GunPanel[{}] names no object; that gun shows no badges", where(),
                   i);
      continue;
    }
    WLock[i] = child(entry, "lock");
    WPrimary[i] = child(entry, "primary");
    WSeconary[i] = child(entry, "secondary");
    WPrice[i] = child(entry, "price");
    WTextPrice[i] = childComponent<Text>(entry, "price/Text");
  }
  if (entries > 1) {
    Tutorial_Lock_gun1 = WLock[0];
    Tutorial_price_gun1 = WPrice[0];
    Tutorial_Lock_gun2 = WLock[1];
    Tutorial_price_gun2 = WPrice[1];
  }

  reloadBalances();
  setShown(OBMenu.Gun_modal, true);
  showShopBalances();
  // Gun 0 is owned from the start. This must be stored before the badge loop and SelectGun below,
  // as both read ownership from the store and would otherwise show it as locked and for sale.
  prefs().setInt(StoredKeys::isGunBuyed(0), 1);
  showCarriedBadges();
  // Each gun's own badges: owned guns show neither lock nor price.
  for (size_t i = 0; i < entries; ++i) {
    const int gun = static_cast<int>(i);
    const bool owned = ownsGun(gun);
    setShown(WLock[i], !owned);
    setShown(WPrice[i], !owned);
    // GunPrice may be shorter than the panel list; a gun without a price keeps the text already in
    // the scene.
    if (i < OBWeapon.GunPrice.size()) {
      setText(WTextPrice[i], std::to_string(OBWeapon.GunPrice[i]));
    }
  }
  // The rest is what choosing gun 0 shows.
  SelectGun(0);

  // While the tutorial is unfinished, its view is laid over the normal one. It has to come after
  // SelectGun, which shows the primary and secondary buttons and BtnGuns again.
  if (!prefs().hasKey(StoredKeys::TutotialComplete)) {
    setShown(OBWeapon.primary, false);
    setShown(OBWeapon.secondary, false);
    setShown(OBWeapon.BtnOtherItem, false);
    setShown(OBWeapon.BtnGuns, false);
    // The first two guns are drawn as locked and priced, even gun 0, which the store already
    // records as owned. Only the display differs. The limit covers a panel list with fewer than
    // two entries.
    for (size_t i = 0; i < std::min<size_t>(entries, 2); ++i) {
      setShown(WPrimary[i], false);
      setShown(WSeconary[i], false);
      setShown(WLock[i], true);
      setShown(WPrice[i], true);
    }
    markSelectors(true, false);
  }
}

// Makes Gunno the gun that buying, upgrading and carrying act on, since those methods read Gun_Num
// and take no gun of their own. A number outside the catalogue returns early and leaves the
// previous choice and display in place.
void MM_manager::SelectGun(int Gunno) {
  if (!isGun(Gunno, "SelectGun")) {
    return;
  }
  Gun_Num = Gunno;
  const Weapon& w = OBWeapon;
  // The old model is hidden before CurrentGun is replaced, because afterwards nothing here would
  // still refer to it and two models could stand on the stage.
  setShown(CurrentGun, false);
  if (const Ref<SceneObject>* model = slot(w.Gun, Gunno)) {
    CurrentGun = *model;
    setShown(CurrentGun, true);
  } else {
    Log::warning("{}: OBWeapon.Gun has no model for gun {}", where(), Gunno);
  }
  markSelectors(Gunno == PlayerPref::primarygun, Gunno == PlayerPref::secondarygun);
  showGunStats(Gunno);
  setText(w.TxtGunName, Localization::Get(&object(), w.GunName[static_cast<size_t>(Gunno)]));
  setShown(w.CSliders, true);

  const int level = gunLevel(Gunno);
  // IsGunBuyed is a copy for the chosen gun; the buying and upgrading methods ask the store again
  // through ownsGun instead of trusting it.
  IsGunBuyed = ownsGun(Gunno);
  if (IsGunBuyed) {
    setShown(w.Buy, false);
    // At level 4 there is nothing left to buy, so the upgrade button disappears.
    setShown(w.upgrade, level < kTopLevel);
    setShown(w.primary, true);
    setShown(w.secondary, true);
    showLevelIndicator(level);
  } else {
    setShown(w.Buy, true);
    setShown(w.upgrade, false);
    setShown(w.primary, false);
    setShown(w.secondary, false);
    if (const int* price = catalogue(w.GunPrice, Gunno, "GunPrice")) {
      setText(w.txtCDollerBuy, std::to_string(*price));
    }
    setText(w.TxtCMedalUpgrade, kMedalUpgradeText);
    showLevelIndicator(0);
    // One flag drives both currency signs, so exactly one of them is asked to show.
    const bool cash = pricedInCash(Gunno);
    setShown(w.CDoller, cash);
    setShown(w.CMedal, !cash);
  }
  showUpgradePrice(level);
  setShown(w.CArmor, false);
  setShown(w.CGarnade, false);
  setShown(w.BtnOtherItem, false);
  setShown(w.BtnGuns, true);
}

// Brings back the shop window with the gun chosen last, refreshing only its model and stats;
// buttons, prices and badges stay as SelectGun or a purchase left them.
void MM_manager::BWeapon() {
  if (!isGun(Gun_Num, "BWeapon")) {
    return;
  }
  setShown(OBMenu.Gun_modal, true);
  setShown(CurrentGun, false);
  if (const Ref<SceneObject>* model = slot(OBWeapon.Gun, Gun_Num)) {
    CurrentGun = *model;
    setShown(CurrentGun, true);
  }
  showGunStats(Gun_Num);
}

// ---- buying a gun ----

void MM_manager::Buy_Gun() {
  const int gun = Gun_Num;
  if (!isGun(gun, "Buy_Gun") || ownsGun(gun)) {
    return;
  }
  const int* price = catalogue(OBWeapon.GunPrice, gun, "GunPrice");
  if (price == nullptr) {
    return;
  }
  reloadBalances();
  const bool cash = pricedInCash(gun);
  const int balance = cash ? PlayerPref::TotalDoller : PlayerPref::TotalMedal;
  // A balance equal to the price is enough: 500 buys a gun priced 500, while 499 leads to the lack
  // of money notice.
  if (balance < *price) {
    showLackOfMoney();
    return;
  }
  setShown(OBWeapon.SWantoBuyGun, true);
  // For a cash gun with no network, the window's ADS button is dimmed and cannot be pressed. Each
  // lookup is guarded, so a window without that button or its icon still opens.
  if (cash && !networkReachable) {
    const SceneObject* window = OBWeapon.SWantoBuyGun.get();
    if (SceneObject* ads = window ? window->findChild("Panel/ADS") : nullptr) {
      if (Image* image = ads->component<Image>()) {
        image->color = ColorDark;
      }
      if (Button* button = ads->component<Button>()) {
        button->setInteractable(false);
      }
      if (Image* icon = childComponent<Image>(ads, "icon").get()) {
        icon->color = ColorLowAlpha;
      }
    }
  }
}

// Completes what Buy_Gun or WeaponUpgrade(2) offered. Ownership, price and currency are all looked
// up again, because the offer passes nothing along except the open window and Gun_Num.
void MM_manager::YesBuyGun() {
  const int gun = Gun_Num;
  // A confirmation already answered (its window closed) or a gun already owned pays
  // nothing a second time.
  if (!isShown(OBWeapon.SWantoBuyGun) || !isGun(gun, "YesBuyGun")) {
    return;
  }
  if (ownsGun(gun)) {
    setShown(OBWeapon.SWantoBuyGun, false);
    return;
  }
  const int* price = catalogue(OBWeapon.GunPrice, gun, "GunPrice");
  if (price == nullptr) {
    return;
  }
  reloadBalances();
  const bool cash = pricedInCash(gun);
  const bool paid =
      cash ? charge(PlayerPref::TotalDoller, StoredKeys::TotalDoller, *price, "shopCashAnaimation")
           : charge(PlayerPref::TotalMedal, StoredKeys::TotalMedal, *price, "shopMedalAnaimation");
  // The window closes whether or not the payment succeeded, and a closed window is what makes a
  // repeated answer return at the top.
  setShown(OBWeapon.SWantoBuyGun, false);
  if (!paid) {
    return;
  }
  // Ownership is stored only after the charge has succeeded; the lines below then bring badges and
  // buttons in step without a full SelectGun.
  prefs().setInt(StoredKeys::isGunBuyed(gun), 1);
  IsGunBuyed = true;
  if (const Ref<SceneObject>* lock = slot(WLock, gun)) {
    setShown(*lock, false);
  }
  if (const Ref<SceneObject>* badge = slot(WPrice, gun)) {
    setShown(*badge, false);
  }
  // The level is read rather than assumed to be 0, so a level already stored for this gun decides
  // the button and indicator.
  const int level = gunLevel(gun);
  setShown(OBWeapon.Buy, false);
  setShown(OBWeapon.upgrade, level < kTopLevel);
  setShown(OBWeapon.primary, true);
  setShown(OBWeapon.secondary, true);
  showLevelIndicator(level);
}

// ---- upgrading a gun ----

int MM_manager::upgragevalue(int up, int org) {
  // One third of the way from base to fully upgraded value, rounded toward zero: 40 to 70 gives
  // 10, 40 to 60 gives 6. The subtraction is done in long long because two distant int values
  // could overflow; a third of the difference fits an int again.
  return static_cast<int>((static_cast<long long>(up) - org) / 3);
}

// Opens a confirmation and charges nothing itself: type 1 offers the next upgrade level, settled
// by YesUpdrage, and type 2 offers the gun itself, settled by YesBuyGun.
void MM_manager::WeaponUpgrade(int type) {
  const int gun = Gun_Num;
  if (!isGun(gun, "WeaponUpgrade")) {
    return;
  }
  reloadBalances();
  if (type == 2) {
    // The gun offered for medals.
    if (ownsGun(gun)) {
      return;
    }
    const int* price = catalogue(OBWeapon.GunPrice, gun, "GunPrice");
    if (price == nullptr) {
      return;
    }
    if (PlayerPref::TotalMedal >= *price) {
      setShown(OBWeapon.SWantoBuyGun, true);
    } else {
      showLackOfMoney();
    }
    return;
  }
  if (type != 1) {
    Log::warning("{}: WeaponUpgrade: no offer of type {} (1 upgrades, 2 buys for medals)", where(),
                 type);
    return;
  }
  const int level = gunLevel(gun);
  if (!ownsGun(gun) || level >= kTopLevel) {
    return;
  }
  // Indexed by the current level, before the purchase, just as YesUpdrage does, so the price
  // offered is the price charged.
  const int* price = catalogue(OBWeapon.upgradePrice, level, "upgradePrice");
  if (price == nullptr) {
    return;
  }
  showUpgradePrice(level);
  if (PlayerPref::TotalDoller < *price) {
    showLackOfMoney();
    return;
  }
  setShown(OBWeapon.SWantoUpgradeGun, true);

  const Weapon& w = OBWeapon;
  const Prefs& store = prefs();
  const int* range = catalogue(w.range, gun, "range");
  const int* damage = catalogue(w.damage, gun, "damage");
  const int* accuracy = catalogue(w.accuracy, gun, "accuracy");
  const int* upgRange = catalogue(w.upgRange, gun, "upgRange");
  const int* upgDamage = catalogue(w.upgDamage, gun, "upgDamage");
  const int* upgAccuracy = catalogue(w.upgAccuracy, gun, "upgAccuracy");
  if (!range || !damage || !accuracy || !upgRange || !upgDamage || !upgAccuracy) {
    return;
  }
  // The window compares three states: the stats as they are now, the fully upgraded values, and,
  // on the plus sliders further down, the stats after this purchase.
  setSlider(w.slBRange, *range + store.getInt(StoredKeys::plusRange(gun)));
  setSlider(w.slBDamage, *damage + store.getInt(StoredKeys::plusDamage(gun)));
  setSlider(w.slBAccuracy, *accuracy + store.getInt(StoredKeys::plusAccuracy(gun)));
  setSlider(w.slBUpgRange, *upgRange);
  setSlider(w.slBUpgDamage, *upgDamage);
  setSlider(w.slBUpgAccuracy, *upgAccuracy);
  // The bonus after this purchase counts the levels bought before it.
  plus_range = level * upgragevalue(*upgRange, *range);
  // With a base of 40 and a full value of 70 the step is 10, so buying at levels 0, 1, 2 and 3
  // gives bonuses of 0, 10, 20 and 30; the last purchase reaches 70.
  plus_demage = level * upgragevalue(*upgDamage, *damage);
  plus_accuracy = level * upgragevalue(*upgAccuracy, *accuracy);
  setSlider(w.slBPlusRange, *range + plus_range);
  setSlider(w.slBPlusDamage, *damage + plus_demage);
  setSlider(w.slBPlusAccuracy, *accuracy + plus_accuracy);
}

void MM_manager::YesUpdrage(int type) {
  reloadBalances();
  const int gun = Gun_Num;
  // Only a confirmation still open upgrades, once; and never past the top level.
  if (type != 1 || !isShown(OBWeapon.SWantoUpgradeGun) || !isGun(gun, "YesUpdrage")) {
    return;
  }
  const int level = gunLevel(gun);
  if (!ownsGun(gun) || level >= kTopLevel) {
    setShown(OBWeapon.SWantoUpgradeGun, false);
    return;
  }
  const Weapon& w = OBWeapon;
  const int* price = catalogue(w.upgradePrice, level, "upgradePrice");
  const int* range = catalogue(w.range, gun, "range");
  const int* damage = catalogue(w.damage, gun, "damage");
  const int* accuracy = catalogue(w.accuracy, gun, "accuracy");
  const int* upgRange = catalogue(w.upgRange, gun, "upgRange");
  const int* upgDamage = catalogue(w.upgDamage, gun, "upgDamage");
  const int* upgAccuracy = catalogue(w.upgAccuracy, gun, "upgAccuracy");
  // Every number is required before the charge, so a gap in the catalogue cannot cost the player
  // cash for an upgrade that could not be worked out.
  if (!price || !range || !damage || !accuracy || !upgRange || !upgDamage || !upgAccuracy) {
    return;
  }
  // The bonuses of the gun and level being paid for, whatever was offered last.
  plus_range = level * upgragevalue(*upgRange, *range);
  plus_demage = level * upgragevalue(*upgDamage, *damage);
  plus_accuracy = level * upgragevalue(*upgAccuracy, *accuracy);
  const bool paid =
      charge(PlayerPref::TotalDoller, StoredKeys::TotalDoller, *price, "shopCashAnaimation");
  setShown(w.SWantoUpgradeGun, false);
  if (!paid) {
    return;
  }
  Prefs& store = prefs();
  // Each bonus is a total counted from the base value, so it replaces the stored one. Adding it to
  // the old one would count earlier levels twice.
  store.setInt(StoredKeys::plusRange(gun), plus_range);
  store.setInt(StoredKeys::plusDamage(gun), plus_demage);
  store.setInt(StoredKeys::plusAccuracy(gun), plus_accuracy);
  store.setInt(StoredKeys::upgrade(gun), level + 1);
  setSlider(w.slBRange, *range + plus_range);
  setSlider(w.slBDamage, *damage + plus_demage);
  setSlider(w.slBAccuracy, *accuracy + plus_accuracy);
  setSlider(w.slBUpgRange, *upgRange);
  setSlider(w.slBUpgDamage, *upgDamage);
  setSlider(w.slBUpgAccuracy, *upgAccuracy);
  // Reads the bonuses back from the store, so it has to follow the writes above to show the new
  // stats.
  showGunStats(gun);
  const int newLevel = level + 1;
  setShown(w.upgrade, newLevel < kTopLevel);
  showLevelIndicator(newLevel);
  showUpgradePrice(newLevel);
}

// ---- the carried guns ----

void MM_manager::Primary() {
  carry(true);
}

void MM_manager::Secondary() {
  carry(false);
}

// Puts the chosen gun into one of the two carried places, in PlayerPref and in the store alike.
// Only owned guns are accepted, and a gun already in the wanted place changes nothing.
void MM_manager::carry(bool asPrimary) {
  const int gun = Gun_Num;
  if (!isGun(gun, asPrimary ? "Primary" : "Secondary")) {
    return;
  }
  if (!ownsGun(gun)) {
    Log::warning("{}: gun {} is not owned and cannot be carried", where(), gun);
    return;
  }
  // These are references, so the assignments below change PlayerPref itself; the two keys further
  // down must be paired the same way round.
  int& chosen = asPrimary ? PlayerPref::primarygun : PlayerPref::secondarygun;
  int& other = asPrimary ? PlayerPref::secondarygun : PlayerPref::primarygun;
  if (gun == chosen) {
    return;
  }
  markSelectors(asPrimary, !asPrimary);
  Prefs& store = prefs();
  const std::string& chosenKey = asPrimary ? StoredKeys::Primary : StoredKeys::Secandary;
  const std::string& otherKey = asPrimary ? StoredKeys::Secandary : StoredKeys::Primary;
  // Must run before chosen is overwritten, since the old gun moves over from there. With primary 0
  // and secondary 3, choosing 3 as primary makes secondary 0 and then primary 3.
  if (gun == other) {
    // The two swap: a gun is never carried twice.
    other = chosen;
    store.setInt(otherKey, other);
  }
  chosen = gun;
  store.setInt(chosenKey, chosen);
  showCarriedBadges();
}

// ---- grenades and body armour ----

void MM_manager::openOtherItem(std::string type) {
  if (type != kGrenade && type != kArmor) {
    Log::warning("{}: openOtherItem: no item \"{}\" (\"{}\" or \"{}\")", where(), type, kGrenade,
                 kArmor);
    return;
  }
  Prefs& store = prefs();
  // The grenade key stands for both items: when it is absent, both levels start at 1. It has to be
  // settled before itemLevel() reads the level.
  if (!store.hasKey(StoredKeys::UpgradeGrenade)) {
    store.setInt(StoredKeys::UpgradeGrenade, 1);
    store.setInt(StoredKeys::UpgradeArmor, 1);
  }
  otheritemtype = type;
  otheritem = type;
  itemtype = type;
  const Weapon& w = OBWeapon;
  const int level = itemLevel();
  setShown(w.ItemUpgrade, level < kTopLevel);
  if (const int* price = catalogue(w.OtherItemPrice, level, "OtherItemPrice")) {
    setText(childComponent<Text>(w.ItemUpgrade.get(), "price"), std::to_string(*price));
  }
  showLevelIndicator(level);
  showUpgradePrice(level);

  const bool grenade = type == kGrenade;
  setShown(CurrentGun, false);
  setText(w.TxtGunName, Localization::Get(&object(), grenade ? kGrenadeName : kArmorName));
  setShown(w.CSliders, false);
  setShown(w.primary, false);
  setShown(w.secondary, false);
  // The stage shows the item whose page is open.
  setShown(w.CArmor, !grenade);
  setShown(w.CGarnade, grenade);
  setShown(w.BtnOtherItem, true);
  setShown(w.BtnGuns, false);
}

// Offers the next level of the open item for medals; YesUpgradeItem repeats the checks and takes
// the payment.
void MM_manager::ItemUpgrade() {
  if (!isItemOpen()) {
    return;
  }
  const int level = itemLevel();
  if (level >= kTopLevel) {
    return;
  }
  const int* price = catalogue(OBWeapon.OtherItemPrice, level, "OtherItemPrice");
  if (price == nullptr) {
    return;
  }
  reloadBalances();
  if (PlayerPref::TotalMedal >= *price) {
    setShown(OBWeapon.SWantoUpgradeItem, true);
  } else {
    showLackOfMoney();
  }
}

void MM_manager::YesUpgradeItem() {
  if (!isItemOpen() || !isShown(OBWeapon.SWantoUpgradeItem)) {
    return;
  }
  // Level and price are read afresh, and an item already at the top or without a price just closes
  // the window without a charge.
  const int level = itemLevel();
  const int* price = catalogue(OBWeapon.OtherItemPrice, level, "OtherItemPrice");
  if (level >= kTopLevel || price == nullptr) {
    setShown(OBWeapon.SWantoUpgradeItem, false);
    return;
  }
  reloadBalances();
  const bool paid =
      charge(PlayerPref::TotalMedal, StoredKeys::TotalMedal, *price, "shopMedalAnaimation");
  setShown(OBWeapon.SWantoUpgradeItem, false);
  if (!paid) {
    return;
  }
  const int newLevel = level + 1;
  prefs().setInt(StoredKeys::upgradeItem(otheritemtype), newLevel);
  setShown(OBWeapon.ItemUpgrade, newLevel < kTopLevel);
  showLevelIndicator(newLevel);
  showUpgradePrice(newLevel);
  // Puts the following level's price on the button. After the step to level 4 the button is
  // already hidden, and a missing entry 4 only logs a warning.
  if (const int* next = catalogue(OBWeapon.OtherItemPrice, newLevel, "OtherItemPrice")) {
    setText(childComponent<Text>(OBWeapon.ItemUpgrade.get(), "price"), std::to_string(*next));
  }
}

void MM_manager::Buy_OtherItem() {
  if (!isItemOpen()) {
    return;
  }
  reloadBalances();
  // With a price field of 80 the offer still needs 100 cash, the amount charged; with a field of
  // 150 it needs 150, though the purchase takes 100.
  const int price = otheritemtype == kGrenade ? OBWeapon.grenadePrice : OBWeapon.ArmorPrice;
  // The offer needs what the purchase will charge, as well as the price shown.
  if (PlayerPref::TotalDoller >= std::max(price, kOtherItemCharge)) {
    setShown(OBWeapon.SWantoBuyOtherItem, true);
  } else {
    showLackOfMoney();
  }
}

void MM_manager::YesBuyOtherItem() {
  if (!isItemOpen() || !isShown(OBWeapon.SWantoBuyOtherItem)) {
    return;
  }
  const Prefs& store = prefs();
  reloadBalances();
  PlayerPref::TotalArmor = store.getInt(StoredKeys::TotalArmor);
  PlayerPref::TotalGrenade = store.getInt(StoredKeys::TotalGarnade);
  // Closed before the balance is checked, so a second answer to the same offer stops at the top,
  // whatever the outcome of this one.
  setShown(OBWeapon.SWantoBuyOtherItem, false);
  // The balance is tested again here because it was reloaded after the offer; without the test the
  // subtraction below could take it under zero.
  if (PlayerPref::TotalDoller < kOtherItemCharge) {
    showLackOfMoney();
    return;
  }
  PlayerPref::TotalDoller -= kOtherItemCharge;
  prefs().setInt(StoredKeys::TotalDoller, PlayerPref::TotalDoller);
  setText(OBWeapon.TxtTotalDaller, std::to_string(PlayerPref::TotalDoller));
  const bool grenade = otheritemtype == kGrenade;
  const int count = addOneItem(prefs(), grenade);
  setText(grenade ? OBWeapon.TxtTotalGarnade : OBWeapon.TxtTotalArmor, std::to_string(count));
}

// Adds one item to the stored count and copies the result into PlayerPref and the menu's counters,
// so all three agree. It works only on the given store and static data, which lets the video
// callback call it without a menu object.
int MM_manager::addOneItem(Prefs& store, bool grenade) {
  const std::string& key = grenade ? StoredKeys::TotalGarnade : StoredKeys::TotalArmor;
  const int count = store.getInt(key) + 1;
  store.setInt(key, count);
  (grenade ? PlayerPref::TotalGrenade : PlayerPref::TotalArmor) = count;
  (grenade ? TotalGrenade : TotalArmor) = count;
  return count;
}

void MM_manager::VideoGrenade() {
  requestVideoItem(true);
}

void MM_manager::VideoArmor() {
  requestVideoItem(false);
}

void MM_manager::requestVideoItem(bool grenade) {
  const std::string& key = grenade ? StoredKeys::TotalGarnade : StoredKeys::TotalArmor;
  int& shown = grenade ? PlayerPref::TotalGrenade : PlayerPref::TotalArmor;
  // Only refreshes the count held in PlayerPref; the callback does not use this number, as
  // addOneItem reads the store again when the reward arrives.
  shown = prefs().getInt(key);
  // The answer may come any frame later, or after the menu has gone: the grant reads the
  // store then, and one video grants one item however often its answer arrives.
  auto granted = std::make_shared<bool>(false);
  // The callback holds a plain pointer to the engine, which must therefore outlive the request,
  // and a Ref to the menu, which can be tested once the answer comes. Capturing this instead would
  // leave a dangling pointer after the menu is gone.
  Engine* world = &engine();
  Ref<MM_manager> self(this);
  // The granted flag is captured as a shared pointer, so copies of the callback all see the same
  // flag; a bool captured by value would be separate in each copy.
  GameSdkOrvel::Instance(engine()).showVideoAds(kFreeVideo, [world, self, granted, grenade]() {
    if (*granted) {
      return;
    }
    *granted = true;
    Prefs* store = world->service<Prefs>();
    if (store == nullptr) {
      return;
    }
    const int count = addOneItem(*store, grenade);
    // The item has been stored by now, so a vanished menu costs the player nothing; only closing
    // the offer and updating the label are skipped.
    if (MM_manager* menu = self.get()) {
      setShown(menu->OBWeapon.SWantoBuyOtherItem, false);
      setText(grenade ? menu->OBWeapon.TxtTotalGarnade : menu->OBWeapon.TxtTotalArmor,
              std::to_string(count));
    }
  });
}

}  // namespace rl
