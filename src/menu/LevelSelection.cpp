/*
 * Drives a paged level list and a vehicle shop from the preference store. start() reads the
 * unlocked count, coins and ownership and draws the first view; after that the page and vehicle
 * buttons step portion_no or carmodel and redraw through showPage() or showVehicle(). Both indexes
 * are static, so a new component opens where the last one stopped. is_car_buyed caches the
 * ownership of vehicle carmodel, so code that moves carmodel must refresh it before showButtons()
 * picks the looks.
 */
#include "menu/LevelSelection.h"

#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "state/StoredKeys.h"

namespace rl {

namespace {

constexpr size_t kUsableLook = 0;
constexpr size_t kUnusableLook = 1;

}  // namespace

void LevelSelection::start() {
  Prefs* prefs = engine().service<Prefs>();
  if (prefs == nullptr) {
    Log::warning("LevelSelection on {}: no preference store; the pages stay as they are",
                 object().path());
    return;
  }
  // A store without the key opens one level: the value is a count, so 1 unlocks level index 0
  // alone.
  if (!prefs->hasKey(StoredKeys::TotalUnlockLevels)) {
    prefs->setInt(StoredKeys::TotalUnlockLevels, 1);
  }
  total_level_unlock = prefs->getInt(StoredKeys::TotalUnlockLevels);

  const int pageSize = static_cast<int>(Text_levelno.size());
  for (int slot = 0; slot < pageSize; ++slot) {
    // Levels count from 0 and labels from 1. With 10 labels on page 2, slot 3 is level 23,
    // labelled 24, and it is open once total_level_unlock is 24 or more.
    const int level = pageSize * portion_no + slot;
    const bool unlocked = level < total_level_unlock;
    if (Text* label = Text_levelno[static_cast<size_t>(slot)].get()) {
      label->text = std::to_string(level + 1);
      label->object().setActive(unlocked);
    }
    showLock(slot, !unlocked);
  }

  // The first vehicle is always owned.
  prefs->setInt(StoredKeys::isCarBuyed(0), 1);
  is_car_buyed = prefs->getInt(StoredKeys::isCarBuyed(carmodel)) != 0;
  showButtons();
  setPicture(car_price_img, car_price_sprite, static_cast<size_t>(carmodel), "car_price_sprite");
  showCoins(prefs->getInt(StoredKeys::TotalCoin));
  showRatings();
}

void LevelSelection::update() {
  const Input* input = engine().service<Input>();
  if (input == nullptr || !input->getKeyDown(Key::Escape)) {
    return;
  }
  Log::info("back key on the level pages: the game quits");
  engine().requestQuit();
}

void LevelSelection::Btn_Next_level() {
  // Page 9 still goes on to 10; on page 10 the button only redraws.
  if (portion_no <= kLastPage - 1) {
    ++portion_no;
  }
  showPage();
}

void LevelSelection::Btn_Back_level() {
  if (portion_no >= 1) {
    --portion_no;
  }
  showPage();
}

void LevelSelection::Btn_car_next() {
  const int count = static_cast<int>(Cars.size());
  if (count == 0) {
    Log::warning("LevelSelection on {}: no Cars to choose from", object().path());
    return;
  }
  // With 5 vehicles, 4 wraps to 0. The test is >=, so an index left over from a longer list also
  // lands on 0.
  carmodel = carmodel + 1 >= count ? 0 : carmodel + 1;
  showVehicle(false);
}

void LevelSelection::Btn_car_back() {
  const int count = static_cast<int>(Cars.size());
  if (count == 0) {
    Log::warning("LevelSelection on {}: no Cars to choose from", object().path());
    return;
  }
  // With 5 vehicles, 0 goes to 4. An index past the end also goes to 4 instead of stepping down
  // while still out of range.
  carmodel = carmodel <= 0 || carmodel >= count ? count - 1 : carmodel - 1;
  showVehicle(true);
}

// The checks all come before the first write to the store, so a refused sale leaves balance and
// ownership as they were; only the coin label is refreshed.
void LevelSelection::Btn_buy() {
  Prefs* prefs = engine().service<Prefs>();
  if (prefs == nullptr) {
    return;
  }
  const int coins = prefs->getInt(StoredKeys::TotalCoin);
  showCoins(coins);
  const std::string ownedKey = StoredKeys::isCarBuyed(carmodel);
  if (is_car_buyed || prefs->getInt(ownedKey) != 0) {
    return;  // an owned vehicle is not bought again
  }
  if (carmodel < 0 || static_cast<size_t>(carmodel) >= car_price.size()) {
    Log::warning("LevelSelection on {}: vehicle {} has no entry in car_price; not sold",
                 object().path(), carmodel);
    return;
  }
  const int price = car_price[static_cast<size_t>(carmodel)];
  // A negative price would pass the coin check below and add to the balance: 100 coins at -50
  // would leave 150.
  if (price < 0) {
    Log::warning("LevelSelection on {}: car_price[{}] is {}, below zero; not sold", object().path(),
                 carmodel, price);
    return;
  }
  if (coins <= price) {
    return;  // the coins must be more than the price
  }
  const int left = coins - price;
  prefs->setInt(StoredKeys::TotalCoin, left);
  showCoins(left);
  is_car_buyed = true;
  setPicture(car_price_img, car_price_sprite, kOwnedPricePicture, "car_price_sprite");
  showButtons();
  if (locks) {
    locks->setActive(false);
  }
  prefs->setInt(ownedKey, 1);
}

void LevelSelection::soundonoff() {
  if (!toggle_sound) {
    Log::warning("LevelSelection on {}: no toggle_sound", object().path());
    return;
  }
  AudioListener::setVolume(engine(), toggle_sound->isOn() ? 1.0f : 0.0f);
}

void LevelSelection::showPage() {
  if (level_slider) {
    // Pages 0 to 10 give slider values 0 to 1, so page 3 gives 0.3.
    level_slider->setValue(static_cast<float>(portion_no) * 0.1f);
  }
  const int pageSize = static_cast<int>(Text_levelno.size());
  for (int slot = 0; slot < pageSize; ++slot) {
    const int level = pageSize * portion_no + slot;
    // Only the text changes: a label hidden at start stays hidden.
    if (Text* label = Text_levelno[static_cast<size_t>(slot)].get()) {
      label->text = std::to_string(level + 1);
    }
    showLock(slot, level >= total_level_unlock);
  }
}

void LevelSelection::showLock(int slot, bool shown) {
  if (static_cast<size_t>(slot) >= lock_.size()) {
    return;
  }
  if (SceneObject* badge = lock_[static_cast<size_t>(slot)].get()) {
    badge->setActive(shown);
  }
}

void LevelSelection::showVehicle(bool steppedBack) {
  setPicture(car_name_img, car_name_sprite, static_cast<size_t>(carmodel), "car_name_sprite");
  showRatings();
  const Prefs* prefs = engine().service<Prefs>();
  // Must come before showButtons() and the price picture, which both depend on it. Without a store
  // the vehicle counts as not owned.
  is_car_buyed = prefs != nullptr && prefs->getInt(StoredKeys::isCarBuyed(carmodel)) != 0;
  showButtons();
  if (is_car_buyed) {
    // An owned vehicle shows entry 6, except that stepping back onto vehicle 0 shows entry 0;
    // reaching vehicle 0 by wrapping forward gives 6.
    const size_t picture = steppedBack && carmodel == 0 ? 0 : kOwnedPricePicture;
    setPicture(car_price_img, car_price_sprite, picture, "car_price_sprite");
  } else {
    setPicture(car_price_img, car_price_sprite, static_cast<size_t>(carmodel), "car_price_sprite");
  }
  if (locks) {
    locks->setActive(!is_car_buyed);
  }
}

void LevelSelection::showButtons() {
  setPicture(btn_play_car, btn_play_car_img, is_car_buyed ? kUsableLook : kUnusableLook,
             "btn_play_car_img");
  setPicture(btn_buy_car, btn_buy_car_img, is_car_buyed ? kUnusableLook : kUsableLook,
             "btn_buy_car_img");
}

void LevelSelection::showRatings() {
  const auto show = [this](const Ref<Slider>& slider, const std::vector<int>& ratings,
                           const char* field) {
    if (!slider) {
      return;
    }
    // A negative carmodel turns into a huge size_t and fails this test too; either way the slider
    // keeps its last value.
    if (static_cast<size_t>(carmodel) >= ratings.size()) {
      Log::warning("LevelSelection on {}: vehicle {} has no entry in {}", object().path(), carmodel,
                   field);
      return;
    }
    slider->setValue(static_cast<float>(ratings[static_cast<size_t>(carmodel)]));
  };
  show(sliderPower, power, "power");
  show(sliderspeed, speed, "speed");
  show(sliderdefence, defence, "defence");
}

void LevelSelection::showCoins(int coins) {
  if (Total_coins) {
    Total_coins->text = std::to_string(coins);
  }
}

// A missing image is skipped quietly and a missing entry is logged with the old picture left up,
// so callers can pass an index without checking it against the list.
void LevelSelection::setPicture(const Ref<Image>& image, const std::vector<std::string>& pictures,
                                size_t entry, const char* field) {
  if (!image) {
    return;
  }
  if (entry >= pictures.size()) {
    Log::warning("LevelSelection on {}: {} has no entry {}", object().path(), field, entry);
    return;
  }
  image->sprite = pictures[entry];
}

}  // namespace rl
