#include "menu/MM_manager.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefsStorage.h"
#include "platform/prefs/Prefs.h"
#include "state/PlayerPrefFields.h"

namespace rl {

void MM_manager::start() {}

void MM_manager::exitGame() {}
void MM_manager::openurl(std::string) {}
void MM_manager::ResetDoler() {}
void MM_manager::MenuToScore() {}
void MM_manager::ShareLink(std::string) {}
void MM_manager::QuestTaskComplete(std::string) {}
void MM_manager::claimQuest(SceneObject&) {}
void MM_manager::OpenLevel(int) {}
void MM_manager::MenutoShop() {}
void MM_manager::ShoptoMenu() {}
void MM_manager::ShoptoStores() {}
void MM_manager::animation_number(int, int, const std::string&) {}
float MM_manager::countingSeconds(int) {
  return 0;
}
void MM_manager::questmadal(float) {}
void MM_manager::shopCashAnaimation(float) {}
void MM_manager::shopMedalAnaimation(float) {}
void MM_manager::stopsound() {}
void MM_manager::Tutorial_Gun1() {}
void MM_manager::Tutorial_Gun2() {}

void MM_manager::Open_Waapon() {}
void MM_manager::SelectGun(int) {}
void MM_manager::BWeapon() {}
void MM_manager::Buy_Gun() {}
void MM_manager::YesBuyGun() {}
void MM_manager::WeaponUpgrade(int) {}
void MM_manager::YesUpdrage(int) {}
int MM_manager::upgragevalue(int up, int org) {
  return (up - org) / 3;
}
void MM_manager::Primary() {}
void MM_manager::Secondary() {}
void MM_manager::openOtherItem(std::string) {}
void MM_manager::ItemUpgrade() {}
void MM_manager::YesUpgradeItem() {}
void MM_manager::Buy_OtherItem() {}
void MM_manager::YesBuyOtherItem() {}
void MM_manager::VideoGrenade() {}
void MM_manager::VideoArmor() {}

const StateRecord& MM_manager::staticFields() {
  static const StateRecord record{
      "MM_manager",
      {{"TotalGrenade", &TotalGrenade}, {"TotalArmor", &TotalArmor}, {"Gun_Num", &Gun_Num}}};
  return record;
}

Prefs& MM_manager::prefs() const {
  if (Prefs* store = engine().service<Prefs>()) {
    return *store;
  }
  static Prefs fallback(std::make_unique<MemoryPrefsStorage>());
  static bool told = false;
  if (!told) {
    Log::error("{}: the engine has no preference store; this run's values are kept in memory",
               object().path());
    told = true;
  }
  return fallback;
}

}  // namespace rl
