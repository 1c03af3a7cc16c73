/*
 * Runs the menu scene's start-up, balance labels, quest payouts, mission choice and tutorial
 * purchases. Start-up fills in first-run keys, copies stored balances into the shared PlayerPref
 * record, then writes the labels from that record. Quest claims and tutorial charges follow one
 * path: reload the balances, change the record, write the store, then let a label count to the new
 * value. The counting is driven by name: the tween service calls back the step operation passed to
 * animation_number and finally stopsound, so those names must match the ones registered in
 * methods().
 */
#include "menu/MM_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "offers/GameSdkOrvel.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"
#include "state/AllMissionInfo.h"
#include "state/PlayerPref.h"
#include "state/PlayerPrefFields.h"
#include "state/PrefsOrMemory.h"
#include "state/StoredKeys.h"
#include "text/Localization.h"

namespace rl {
namespace {

/// The medal and cash labels pop through these operations of the panel transitions.
constexpr const char* kQuestMedalPop = "QuestMedalA";
constexpr const char* kShopCashPop = "ShopCashA";
constexpr const char* kShopMedalPop = "ShopMedalA";
/// What the tutorial overlay's two purchase buttons cost.
constexpr int kTutorialPrice = 100;
/// A star picture never drawn at random stays at two stars: the draw is from [2, 3).
constexpr int kFirstStars = 2;

// An unset reference is skipped silently, so a scene may leave out a label without its callers
// having to check.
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

/// A counting label's value as a whole number, cut toward zero.
int wholePart(float value) {
  // NaN and both infinities give 0. The range checks below must come before the cast, because
  // converting a double outside the int range is undefined behaviour. Examples: 41.9 gives 41,
  // -0.5 gives 0, and 3e9 gives INT32_MAX.
  if (!std::isfinite(value)) {
    return 0;
  }
  const double cut = std::trunc(static_cast<double>(value));
  if (cut >= static_cast<double>(INT32_MAX)) {
    return INT32_MAX;
  }
  if (cut <= static_cast<double>(INT32_MIN)) {
    return INT32_MIN;
  }
  return static_cast<int>(cut);
}

/// One part of the played-time text: a whole number of at least two digits, rounded half
/// away from zero.
std::string twoDigits(double value) {
  if (!std::isfinite(value)) {
    return "00";
  }
  // The explicit round comes first because the format alone would round an exact half to the even
  // neighbour: 2.5 would print as "02", while this prints "03".
  return fmt::format("{:02.0f}", std::round(value));
}

}  // namespace

// ---- start-up ----

void MM_manager::start() {
  AudioListener::setVolume(engine(), 1);
  Prefs& store = prefs();
  // Written at every start, so the shop always opens in its usual layout.
  store.setInt(StoredKeys::TutotialComplete, 1);

  LevelSelection& list = OBLevelselection;
  // Gives every list entry a slot, empty for now, so slot i keeps matching entry i even when an
  // entry is skipped below. OpenLevel relies on this size for its range check.
  list.LoadingSlder.assign(list.LevelSelectionO.size(), Ref<Slider>());
  if (!store.hasKey(StoredKeys::TotalUnlockLevels)) {
    store.setInt(StoredKeys::TotalUnlockLevels, 1);
  }
  total_level_unlock = store.getInt(StoredKeys::TotalUnlockLevels);

  const AllMissionInfo* missions = list.info.get();
  if (missions == nullptr && !list.LevelSelectionO.empty()) {
    Log::warning(
        "{}: OBLevelselection.info names no mission catalogue; the mission list shows "
        "no names or tasks",
        where());
  }
  for (size_t i = 0; i < list.LevelSelectionO.size(); ++i) {
    SceneObject* entry = list.LevelSelectionO[i].get();
    if (entry == nullptr) {
      Log::warning(
          "{}: OBLevelselection.LevelSelectionO[{}] names no object; that mission is "
          "left as the scene has it",
          where(), i);
      // Skipping leaves the slot in LoadingSlder empty and writes no star key for this mission.
      continue;
    }
    if (missions != nullptr) {
      // The catalogue may be shorter than the mission list: entries past its end keep the text the
      // scene gave them. The task text below is bounded separately, by its own list.
      if (SceneObject* name = entry->findChild("LevelName");
          name && i < missions->MissionName.size()) {
        if (Text* t = name->component<Text>()) {
          t->text = Localization::Get(&object(), missions->MissionName[i]);
        }
      }
      if (SceneObject* task = entry->findChild("TargetTask");
          task && i < missions->MissionTask.size()) {
        if (Text* t = task->component<Text>()) {
          t->text = Localization::Get(&object(), missions->MissionTask[i]);
        }
      }
    }
    if (SceneObject* bar = entry->findChild("Slider")) {
      // The slot keeps the bar reachable after it is hidden here; OpenLevel shows it again when
      // the mission is chosen.
      list.LoadingSlder[i] = Ref<Slider>(bar->component<Slider>());
      bar->setActive(false);
    }

    const int index = static_cast<int>(i);
    const std::string starKey = StoredKeys::star(index);
    // The first-run star count is written for locked missions too, but it only shows once the
    // mission is unlocked.
    if (!store.hasKey(starKey)) {
      store.setInt(starKey, kFirstStars);
    }
    // The index counts from 0 and the stored total is a count: a total of 3 unlocks indices 0 to
    // 2, which are missions 1 to 3. A locked mission uses picture 0 whatever its stored stars.
    const bool unlocked = index < total_level_unlock;
    const int stars = unlocked ? store.getInt(starKey) : 0;
    if (SceneObject* picture = entry->findChild("Stars")) {
      Image* image = picture->component<Image>();
      // The sign is tested before the cast to size_t, and a count without a picture leaves the
      // scene's own image in place.
      if (stars < 0 || static_cast<size_t>(stars) >= list.Star.size()) {
        Log::warning("{}: mission {} shows {} stars, but OBLevelselection.Star has {} pictures",
                     where(), index + 1, stars, list.Star.size());
      } else if (image != nullptr) {
        image->sprite = list.Star[static_cast<size_t>(stars)];
      }
    }
    if (SceneObject* lock = entry->findChild("Lock")) {
      lock->setActive(!unlocked);
    }
  }

  store.setInt(StoredKeys::isGunBuyed(0), 1);
  // The record must be loaded before the labels below, which read from it and not from the store.
  PlayerPref::TotalDoller = store.getInt(StoredKeys::TotalDoller);
  PlayerPref::TotalMedal = store.getInt(StoredKeys::TotalMedal);
  TotalArmor = store.getInt(StoredKeys::TotalArmor);
  TotalGrenade = store.getInt(StoredKeys::TotalGarnade);
  // Guns 0 and 1 are always owned.
  store.setInt(StoredKeys::isGunBuyed(0), 1);
  store.setInt(StoredKeys::isGunBuyed(1), 1);

  setText(OBMenu.TxtCash, std::to_string(PlayerPref::TotalDoller));
  setText(OBQuest.TxtCash, std::to_string(PlayerPref::TotalDoller));
  setText(OBMenu.TxtMedal, std::to_string(PlayerPref::TotalMedal));
  setText(OBQuest.TxtMedal, std::to_string(PlayerPref::TotalMedal));

  // Both gun choices hang on the Primary key alone: when it is missing, gun 0 becomes primary and
  // gun 1 secondary together; when it exists, neither is touched.
  if (!store.hasKey(StoredKeys::Primary)) {
    store.setInt(StoredKeys::Primary, 0);
    store.setInt(StoredKeys::Secandary, 1);
  }
  PlayerPref::primarygun = store.getInt(StoredKeys::Primary);
  PlayerPref::secondarygun = store.getInt(StoredKeys::Secandary);
}

// ---- main menu ----

void MM_manager::exitGame() {
  engine().requestQuit();
}

void MM_manager::openurl(std::string url) {
  // The host line has no call that opens a page; the address is kept in the log.
  Log::info("{}: open {} in the browser", where(), url);
}

// Writes the labels at once, without counting, from the record as it stands. It does not re-read
// the store, so the record has to be current before the call.
void MM_manager::ResetDoler() {
  const std::string cash = std::to_string(PlayerPref::TotalDoller);
  const std::string medals = std::to_string(PlayerPref::TotalMedal);
  setText(OBMenu.TxtCash, cash);
  setText(OBMenu.TxtMedal, medals);
  setText(OBQuest.TxtCash, cash);
  setText(OBQuest.TxtMedal, medals);
  setText(OBStore.TxtCash, cash);
  setText(OBStore.TxtMedal, medals);
  setText(OBWeapon.TxtTotalDaller, cash);
  setText(OBWeapon.TxtTotalMedal, medals);
  setText(OBWeapon.TxtTotalArmor, std::to_string(PlayerPref::TotalArmor));
  setText(OBWeapon.TxtTotalGarnade, std::to_string(PlayerPref::TotalGrenade));
}

std::string MM_manager::playedTimeText(float seconds) {
  const double t = seconds;
  // Minutes are floored first, so the rounding in twoDigits cannot push them up: 90 s is 1.5
  // minutes and reads "01:30", not "02:30".
  return twoDigits(std::floor(t / 60)) + ":" + twoDigits(std::fmod(t, 60.0));
}

// Reads the store directly and leaves the balances in the record untouched.
void MM_manager::MenuToScore() {
  const Prefs& store = prefs();
  setText(OBScore.TxtKill, std::to_string(store.getInt(StoredKeys::TotalKillsAllMissions)));
  setText(OBScore.TxtHeadshot, std::to_string(store.getInt(StoredKeys::killsByArea("HeadShot"))));
  setText(OBScore.TxtMedal, std::to_string(store.getInt(StoredKeys::TotalMedal)));
  setText(OBScore.TxtCash, std::to_string(store.getInt(StoredKeys::TotalDoller)));
  setText(OBScore.TxtTotalTime, playedTimeText(store.getFloat(StoredKeys::TotalTimePlayed)));
}

void MM_manager::ShareLink(std::string body) {
  GameSdkOrvel::Instance(engine()).shareText(GameName, body);
}

void MM_manager::QuestTaskComplete(std::string item) {
  SceneObject* entry = engine().find(item);
  if (entry == nullptr) {
    Log::warning("{}: QuestTaskComplete: no quest entry at \"{}\"; nothing is paid", where(), item);
    return;
  }
  // The lookup by path ends here; all checks on the entry and the payment itself are in
  // claimQuest.
  claimQuest(*entry);
}

void MM_manager::claimQuest(SceneObject& item) {
  SceneObject* numberChild = item.findChild("No");
  SceneObject* rewardChild = item.findChild("Price");
  Slider* number = numberChild ? numberChild->component<Slider>() : nullptr;
  Slider* reward = rewardChild ? rewardChild->component<Slider>() : nullptr;
  // Both sliders are needed before anything is written, so an incomplete entry leaves the quest
  // unclaimed.
  if (number == nullptr || reward == nullptr) {
    Log::warning("{}: quest entry {} lacks its slider \"{}\"; nothing is paid", where(),
                 item.path(), number == nullptr ? "No" : "Price");
    return;
  }
  const int quest = wholePart(number->value());
  const int medals = wholePart(reward->value());
  Prefs& store = prefs();
  const std::string claimed = StoredKeys::taskCompleted(quest);
  if (store.getInt(claimed) == 1) {
    // A second tap on the same claim: it has been paid already.
    return;
  }
  // This check stands before the claimed flag is written, so a refused reward does not use up the
  // quest.
  if (medals < 0) {
    Log::warning("{}: quest {} of {} rewards {} medals; nothing is paid", where(), quest,
                 item.path(), medals);
    return;
  }
  store.setInt(claimed, 1);
  // Reloading makes the sum start from the stored medals, not from a record value that may be out
  // of date.
  reloadBalances();
  const int before = PlayerPref::TotalMedal;
  // The sum is made in 64 bits and capped, so a large reward stops at INT32_MAX instead of
  // overflowing into a negative balance.
  PlayerPref::TotalMedal =
      static_cast<int>(std::min<int64_t>(static_cast<int64_t>(before) + medals, INT32_MAX));
  store.setInt(StoredKeys::TotalMedal, PlayerPref::TotalMedal);
  // The medal label is left to the counting steps of questmadal; the cash label is set directly
  // below because the reload may have changed that balance.
  animation_number(before, PlayerPref::TotalMedal, "questmadal");
  setText(OBQuest.TxtCash, std::to_string(PlayerPref::TotalDoller));
  store.setInt(StoredKeys::questPercentage(quest), -10 * quest);
  // The count of open quests stops at zero: 3 becomes 2 and shows "02", while 0 stays "00".
  PlayerPref::TotalQuest = std::max(0, PlayerPref::TotalQuest - 1);
  setText(TextTotalQuest, fmt::format("{:02}", PlayerPref::TotalQuest));
}

void MM_manager::OpenLevel(int missionno) {
  const std::vector<Ref<Slider>>& bars = OBLevelselection.LoadingSlder;
  // Missions are numbered from 1, so 0 and negatives are refused before the cast. With 10 entries,
  // 1 to 10 pass, and mission 3 uses slot 2.
  if (missionno < 1 || static_cast<size_t>(missionno) > bars.size()) {
    Log::warning("{}: OpenLevel: mission {} is not on the mission list ({} entries)", where(),
                 missionno, bars.size());
    return;
  }
  PlayerPref::LevelNo = missionno;
  PlayerPref::MissionNo = missionno;
  PlayerPref::Menu_Loading = bars[static_cast<size_t>(missionno - 1)];
  // The slot is empty when the entry had no slider; the mission is still recorded as chosen, only
  // without a visible bar.
  if (Slider* bar = PlayerPref::Menu_Loading.get()) {
    bar->object().setActive(true);
  }
}

void MM_manager::MenutoShop() {
  setShown(OBMenu.Gun_modal, true);
}

void MM_manager::ShoptoMenu() {
  setShown(CurrentGun, false);
  setShown(OBMenu.Gun_modal, false);
  // Tutorial charges count down only the shop's own labels, so the main panel is brought up to
  // date on the way back.
  setText(OBMenu.TxtCash, std::to_string(PlayerPref::TotalDoller));
  setText(OBMenu.TxtMedal, std::to_string(PlayerPref::TotalMedal));
}

void MM_manager::ShoptoStores() {
  setShown(OBMenu.Gun_modal, false);
  setShown(CurrentGun, false);
}

// ---- the counting balance label ----

float MM_manager::countingSeconds(int change) {
  // Widening before taking the absolute value keeps the most negative int valid.
  const int64_t d = std::llabs(static_cast<int64_t>(change));
  // Small changes tick slowly enough to follow and large ones quickly. The rate applies to the
  // whole change, so the time is not steadily rising: 100 units take 1 s, 101 take about 0.5 s,
  // 200 take 1 s and 1000 take 2 s.
  double perUnit = 0.002;
  if (d <= 5) {
    perUnit = 0.1;
  } else if (d <= 10) {
    perUnit = 0.08;
  } else if (d <= 15) {
    perUnit = 0.05;
  } else if (d <= 50) {
    perUnit = 0.02;
  } else if (d <= 100) {
    perUnit = 0.01;
  } else if (d <= 200) {
    perUnit = 0.005;
  }
  return static_cast<float>(static_cast<double>(d) * perUnit);
}

void MM_manager::animation_number(int from_value, int to_value, const std::string& updatefunction) {
  // Only the start of the sound depends on the sound setting; stopsound stops it regardless.
  if (AudioSource* sound = counting.get(); sound != nullptr && PlayerPref::IsSoundOn) {
    sound->Play();
  }
  Tweens* tweens = engine().service<Tweens>();
  if (tweens == nullptr) {
    // No tween service: the label shows the end value at once.
    call(updatefunction, std::array<Value, 1>{static_cast<float>(to_value)});
    // Without a tween nothing would report the end, so the sound just started is stopped here.
    stopsound();
    return;
  }
  tweens->valueTo(object(), static_cast<float>(from_value), static_cast<float>(to_value),
                  countingSeconds(to_value - from_value), updatefunction, "stopsound");
}

void MM_manager::questmadal(float newvalue) {
  // Steps arrive as fractions and are cut toward zero, so the label shows whole medals while it
  // counts.
  setText(OBQuest.TxtMedal, std::to_string(wholePart(newvalue)));
  popLabel(kQuestMedalPop);
}

void MM_manager::shopCashAnaimation(float newvalue) {
  setText(OBWeapon.TxtTotalDaller, std::to_string(wholePart(newvalue)));
  popLabel(kShopCashPop);
}

void MM_manager::shopMedalAnaimation(float newvalue) {
  setText(OBWeapon.TxtTotalMedal, std::to_string(wholePart(newvalue)));
  popLabel(kShopMedalPop);
}

void MM_manager::stopsound() {
  if (AudioSource* sound = counting.get()) {
    sound->Stop();
  }
}

// ---- the tutorial overlay ----

void MM_manager::Tutorial_Gun1() {
  // The reload comes first because charge compares the price with the record, which must hold the
  // stored amount.
  reloadBalances();
  charge(PlayerPref::TotalDoller, StoredKeys::TotalDoller, kTutorialPrice, "shopCashAnaimation");
}

void MM_manager::Tutorial_Gun2() {
  reloadBalances();
  // The selectors change only after a successful charge; a short balance leaves them as they were.
  if (charge(PlayerPref::TotalMedal, StoredKeys::TotalMedal, kTutorialPrice,
             "shopMedalAnaimation")) {
    markSelectors(false, true);
  }
}

// ---- shared helpers ----

bool MM_manager::charge(int& balance, const std::string& key, int amount, const std::string& step) {
  // A negative amount is refused like a short balance, since subtracting it would add money. A
  // balance equal to the amount passes and ends at 0.
  if (amount < 0 || balance < amount) {
    showLackOfMoney();
    return false;
  }
  const int before = balance;
  // The reference points into the shared record, so this updates it directly. The store is written
  // before the counting starts, so the charge does not depend on the animation finishing. Example:
  // 250 less 100 stores 150, and the label counts from 250 to 150 in 1 s.
  balance -= amount;
  prefs().setInt(key, balance);
  animation_number(before, balance, step);
  return true;
}

void MM_manager::showLackOfMoney() {
  setShown(OBWeapon.LOfMondy, true);
}

void MM_manager::popLabel(const char* operation) {
  // Only when some component type pops labels: a menu without its panel transitions
  // counts without the pop.
  if (engine().registry().anyHasMethod(operation)) {
    // The registry check covers all component types, while the message goes to this object only.
    engine().send(object(), operation);
  }
}

void MM_manager::reloadBalances() {
  const Prefs& store = prefs();
  PlayerPref::TotalDoller = store.getInt(StoredKeys::TotalDoller);
  PlayerPref::TotalMedal = store.getInt(StoredKeys::TotalMedal);
}

std::string MM_manager::where() const {
  return "MM_manager on " + object().path();
}

const StateRecord& MM_manager::staticFields() {
  // Built once, on the first call. It holds the addresses of the static members, so it follows
  // their current values.
  static const StateRecord record{
      "MM_manager",
      {{"TotalGrenade", &TotalGrenade}, {"TotalArmor", &TotalArmor}, {"Gun_Num", &Gun_Num}}};
  return record;
}

Prefs& MM_manager::prefs() const {
  // Returns a writable store even though the method is const.
  return prefsOrMemory(engine(), object().path());
}

}  // namespace rl
