/*
 * Builds preference keys by putting a number or name straight after a fixed prefix. No separator
 * is added, so a space exists only where the prefix ends in one: star(3) gives "Star 3",
 * isGunBuyed(3) gives "IsGunBuyed3".
 */
#include "state/StoredKeys.h"

namespace rl {
namespace {

std::string join(std::string_view prefix, int number) {
  return std::string(prefix) + std::to_string(number);
}
std::string join(std::string_view prefix, std::string_view name) {
  return std::string(prefix).append(name);
}

}  // namespace

std::string StoredKeys::star(int level) {
  return join("Star ", level);
}
std::string StoredKeys::isGunBuyed(int gun) {
  return join("IsGunBuyed", gun);
}
std::string StoredKeys::upgrade(int gun) {
  return join("upgrade", gun);
}
// Shares its prefix with upgrade(): "grenade" gives "upgradegrenade", the same key as the constant
// UpgradeGrenade, while gun 2 gives "upgrade2".
std::string StoredKeys::upgradeItem(std::string_view itemType) {
  return join("upgrade", itemType);
}
std::string StoredKeys::plusRange(int gun) {
  return join("PlusRange", gun);
}
std::string StoredKeys::plusDamage(int gun) {
  return join("PlusDamage", gun);
}
std::string StoredKeys::plusAccuracy(int gun) {
  return join("PlusAccuracy", gun);
}
std::string StoredKeys::killsByWeapon(std::string_view weapon) {
  return join("Total Enemies Kills By Weapon ", weapon);
}
std::string StoredKeys::killsByArea(std::string_view shotArea) {
  return join("Total ", shotArea);
}
std::string StoredKeys::enemiesInMission(int mission) {
  return join("Total Enemy In Mission ", mission);
}
// Unlike the prefix in enemiesInMission, this one has no trailing space: mission 4 is "Total
// Enemies Kill In Mission4". Adding one would miss the saved values.
std::string StoredKeys::bestKillsInMission(int mission) {
  return join("Total Enemies Kill In Mission", mission);
}
std::string StoredKeys::taskCompleted(int quest) {
  return join("TaskCompleted", quest);
}
std::string StoredKeys::questPercentage(int quest) {
  return join("Temp_percentage =", quest);
}
std::string StoredKeys::isCarBuyed(int item) {
  return join("is_car_buyed", item);
}

}  // namespace rl
