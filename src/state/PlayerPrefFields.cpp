/*
 * Gives access by name, as text, to the static fields of PlayerPref and PlayerPrefQuest. Two
 * tables, each built on first use, pair a name with a pointer to the live field, and the pointer's
 * type, held in a variant, decides how the value is printed, parsed and described. A caller takes
 * a record, finds a field in it and reads or writes through that field. The tables hold no copies
 * of the values, so a successful write changes the game's state at once.
 */
#include "state/PlayerPrefFields.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/ParseText.h"
#include "state/PlayerPref.h"

namespace rl {
namespace {

// Accepts four exact spellings, with no trimming or case folding: "True" and " 1" are refused, and
// `out` is then left as it was.
bool parseSwitch(std::string_view text, bool& out) {
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

// Joins lambdas into one callable, from which std::visit picks by pointer type. A new alternative
// in StateField::value fails to compile until each visit below has a lambda for it.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Deduces the base types from the lambdas in the braces, whose types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

std::string StateField::text() const {
  return std::visit(Overloaded{
                        [](int* v) { return std::to_string(*v); },
                        [](float* v) { return fmt::format("{}", *v); },
                        [](bool* v) { return std::string(*v ? "true" : "false"); },
                        [](std::string* v) { return *v; },
                    },
                    value);
}

// Can be const because only the pointer belongs to this object, not the value it points to. The
// number and switch cases parse into a local and assign after success, so refused text leaves the
// field unchanged.
bool StateField::set(std::string_view text) const {
  return std::visit(Overloaded{
                        [&](int* v) {
                          int parsed = 0;
                          if (!parseExact(text, parsed)) {
                            return false;
                          }
                          *v = parsed;
                          return true;
                        },
                        [&](float* v) {
                          float parsed = 0;
                          // The finite check is separate from parsing, so an infinity or NaN never
                          // reaches the game's arithmetic through here.
                          if (!parseExact(text, parsed) || !std::isfinite(parsed)) {
                            return false;
                          }
                          *v = parsed;
                          return true;
                        },
                        [&](bool* v) {
                          bool parsed = false;
                          if (!parseSwitch(text, parsed)) {
                            return false;
                          }
                          *v = parsed;
                          return true;
                        },
                        [&](std::string* v) {
                          *v = std::string(text);
                          return true;
                        },
                    },
                    value);
}

const char* StateField::typeName() const {
  return std::visit(Overloaded{
                        [](int*) { return "a whole number"; },
                        [](float*) { return "a number"; },
                        [](bool*) { return "true or false"; },
                        [](std::string*) { return "a text"; },
                    },
                    value);
}

// Compares names exactly, in table order, and gives null for an unknown one. The result points
// into `fields`, so it lasts only while that vector is unchanged.
const StateField* StateRecord::find(std::string_view fieldName) const {
  for (const StateField& f : fields) {
    if (f.name == fieldName) {
      return &f;
    }
  }
  return nullptr;
}

const StateRecord& playerPrefFields() {
  using P = PlayerPref;
  // Built on the first call and const afterwards, so pointers from find() stay good until the
  // process exits. The list is kept by hand: a new PlayerPref field cannot be reached by name
  // until it has a row here. Menu_Loading and CurrentGun have none because StateField holds no Ref
  // type.
  static const StateRecord record{
      "PlayerPref",
      {
          {"Fov", &P::Fov},
          {"Score", &P::Score},
          {"Health", &P::Health},
          {"Remaining_Bullet", &P::Remaining_Bullet},
          {"Range_AutoFire", &P::Range_AutoFire},
          {"TotalEnemy", &P::TotalEnemy},
          {"KillEnemy", &P::KillEnemy},
          {"BulletLeft", &P::BulletLeft},
          {"Ammo", &P::Ammo},
          {"LevelNo", &P::LevelNo},
          {"TotalDoller", &P::TotalDoller},
          {"TotalMedal", &P::TotalMedal},
          {"TotalGrenade", &P::TotalGrenade},
          {"TotalArmor", &P::TotalArmor},
          {"MissionNo", &P::MissionNo},
          {"TotalEnemyKills", &P::TotalEnemyKills},
          {"HeadShoot", &P::HeadShoot},
          {"TotalHeadShoot", &P::TotalHeadShoot},
          {"TotalQuest", &P::TotalQuest},
          {"primarygun", &P::primarygun},
          {"secondarygun", &P::secondarygun},
          {"CurrentGunIndex", &P::CurrentGunIndex},
          {"RewardedBonus", &P::RewardedBonus},
          {"DefuseBombTime", &P::DefuseBombTime},
          {"ExtraTask_achivement", &P::ExtraTask_achivement},
          {"TotalExtraTask", &P::TotalExtraTask},
          {"TotalTimePlayed", &P::TotalTimePlayed},
          {"Sensitivity", &P::Sensitivity},
          {"is_apply_chang", &P::is_apply_chang},
          {"Use_AutoFire", &P::Use_AutoFire},
          {"AutoFire", &P::AutoFire},
          {"IsGameOver", &P::IsGameOver},
          {"IsGamePause", &P::IsGamePause},
          {"IsSoundOn", &P::IsSoundOn},
          {"IsMusicOn", &P::IsMusicOn},
          {"IsQualityLow", &P::IsQualityLow},
          {"IsZoom", &P::IsZoom},
          {"IsPickArmor", &P::IsPickArmor},
          {"IsStartArmor", &P::IsStartArmor},
          {"IsComeFromMenu", &P::IsComeFromMenu},
          {"isGarnadeThrough", &P::isGarnadeThrough},
          {"isMinesTextShow", &P::isMinesTextShow},
          {"isExtraItemPick", &P::isExtraItemPick},
          {"CurrentWeaponName", &P::CurrentWeaponName},
          {"RewardedBonusType", &P::RewardedBonusType},
          {"MissionTask", &P::MissionTask},
          {"MissionName", &P::MissionName},
      },
  };
  return record;
}

const StateRecord& playerPrefQuestFields() {
  static const StateRecord record{"PlayerPrefQuest",
                                  {{"ClickButton", &PlayerPrefQuest::ClickButton}}};
  return record;
}

}  // namespace rl
