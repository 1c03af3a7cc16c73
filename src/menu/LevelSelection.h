#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rl {

/// A paged mission chooser with a vehicle chooser beside it: level numbers page by page
/// with a lock badge on each level not yet unlocked, and vehicles bought with the screen's
/// own coin balance ("total_coin", apart from the game's cash and medals). The back key
/// quits the game while it is up.
class LevelSelection : public Component {
 public:
  static constexpr const char* kTypeName = "LevelSelection";
  /// The last page: pages run 0..kLastPage.
  static constexpr int kLastPage = 10;
  /// The price picture entry shown for a vehicle already owned.
  static constexpr size_t kOwnedPricePicture = 6;

  /// Level number labels of one page; their count is the page size.
  std::vector<Ref<Text>> Text_levelno;
  /// Lock badge of each label slot.
  std::vector<Ref<SceneObject>> lock_;
  /// Shows which page is up, a tenth per page.
  Ref<Slider> level_slider;
  /// One entry per vehicle; only their count matters.
  std::vector<Ref<SceneObject>> Cars;
  Ref<Image> car_name_img;
  /// Name picture per vehicle.
  std::vector<std::string> car_name_sprite;
  Ref<Image> car_price_img;
  /// Price picture per vehicle; entry 6 is shown for an owned vehicle.
  std::vector<std::string> car_price_sprite;
  Ref<Canvas> m_Canvas;
  /// Missions unlocked, read from the store at start.
  int total_level_unlock = 0;
  std::vector<Ref<SceneObject>> img_target_object;
  std::vector<Ref<SceneObject>> Level_target;
  /// Whether the vehicle on show is owned.
  bool is_car_buyed = false;
  /// Coin price per vehicle.
  std::vector<int> car_price;
  Ref<Image> btn_play_car;
  Ref<Image> btn_buy_car;
  /// Play button looks: entry 0 usable (an owned vehicle), entry 1 not.
  std::vector<std::string> btn_play_car_img;
  /// Buy button looks: entry 0 usable (a vehicle for sale), entry 1 not.
  std::vector<std::string> btn_buy_car_img;
  /// Vehicle ratings, one entry per vehicle.
  std::vector<int> power;
  std::vector<int> speed;
  std::vector<int> defence;
  Ref<Slider> sliderPower;
  Ref<Slider> sliderspeed;
  Ref<Slider> sliderdefence;
  /// Lock badge of the vehicle on show.
  Ref<SceneObject> locks;
  /// Coin balance label.
  Ref<Text> Total_coins;
  Ref<Toggle> toggle_sound;
  std::string music;
  Ref<Image> img;

  /// The page on show, kept for the whole run.
  static inline int portion_no = 0;
  /// The vehicle on show, kept for the whole run.
  static inline int carmodel = 0;

  template <class V>
  void fields(V& v) {
    v("Text_levelno", Text_levelno);
    v("lock_", lock_);
    v("level_slider", level_slider);
    v("Cars", Cars);
    v("car_name_img", car_name_img);
    v("car_name_sprite", car_name_sprite);
    v("car_price_img", car_price_img);
    v("car_price_sprite", car_price_sprite);
    v("m_Canvas", m_Canvas);
    v("total_level_unlock", total_level_unlock);
    v("img_target_object", img_target_object);
    v("Level_target", Level_target);
    v("is_car_buyed", is_car_buyed);
    v("car_price", car_price);
    v("btn_play_car", btn_play_car);
    v("btn_buy_car", btn_buy_car);
    v("btn_play_car_img", btn_play_car_img);
    v("btn_buy_car_img", btn_buy_car_img);
    v("power", power);
    v("speed", speed);
    v("defence", defence);
    v("sliderPower", sliderPower);
    v("sliderspeed", sliderspeed);
    v("sliderdefence", sliderdefence);
    v("locks", locks);
    v("Total_coins", Total_coins);
    v("toggle_sound", toggle_sound);
    v("music", music);
    v("img", img);
  }

  template <class M>
  static void methods(M& m) {
    m("Btn_Next_level", &LevelSelection::Btn_Next_level);
    m("Btn_Back_level", &LevelSelection::Btn_Back_level);
    m("Btn_car_next", &LevelSelection::Btn_car_next);
    m("Btn_car_back", &LevelSelection::Btn_car_back);
    m("Btn_buy", &LevelSelection::Btn_buy);
    m("soundonoff", &LevelSelection::soundonoff);
    m("Btn_m_play", &LevelSelection::Btn_m_play);
    m("Level_nmbr", &LevelSelection::Level_nmbr);
    m("btn_leveltomainmenu", &LevelSelection::btn_leveltomainmenu);
    m("btn_shoptomainmenu", &LevelSelection::btn_shoptomainmenu);
  }

  void start() override;
  /// The back key quits the game.
  void update() override;

  /// The next page, up to the last.
  void Btn_Next_level();
  /// The page before, down to the first.
  void Btn_Back_level();
  /// The next vehicle, round to the first after the last.
  void Btn_car_next();
  /// The vehicle before, round to the last before the first.
  void Btn_car_back();
  /// Buys the vehicle on show when the coins are more than its price.
  void Btn_buy();
  /// The master volume follows the sound switch.
  void soundonoff();
  void Btn_m_play() {}
  void Level_nmbr(int levelnmbr) { static_cast<void>(levelnmbr); }
  void btn_leveltomainmenu() {}
  void btn_shoptomainmenu() {}

 private:
  /// The slider, the labels' numbers and the locks of page `portion_no`.
  void showPage();
  void showLock(int slot, bool shown);
  /// The name, ratings, ownership and price of vehicle `carmodel`.
  void showVehicle(bool steppedBack);
  /// The play and buy buttons as `is_car_buyed` has them.
  void showButtons();
  void showRatings();
  void showCoins(int coins);
  void setPicture(const Ref<Image>& image, const std::vector<std::string>& pictures, size_t entry,
                  const char* field);
};

}  // namespace rl
