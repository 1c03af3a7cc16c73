/*
 * Tests the level and vehicle selection screen by building it by hand, calling its button methods
 * and reading back what it shows. LevelPagesTest wires a LevelSelection to its labels, locks,
 * pictures and sliders, and open() runs the frame in which the screen starts. The page and the
 * vehicle on show are static members, while coins, unlocked levels and ownership live in the
 * preferences, so a test that needs particular values sets them before open(). Parameterised tests
 * cover page turns, purchases and vehicle steps.
 */
#include "menu/LevelSelection.h"

#include <ostream>
#include <string>
#include <vector>

#include "menu/MenuPartsFixture.h"
#include "platform/audio/AudioListener.h"

namespace rl::test {
namespace {

// Page p shows levels 10p + 1 to 10p + 10, so page 1 starts at level 11.
constexpr int kPageSize = 10;

/// The level pages: ten label slots with their locks, and three vehicles priced 0, 100 and
/// 250 coins, their price pictures "price0".."price5" and "owned" last.
class LevelPagesTest : public MenuPartsFixture {
 protected:
  // Static members outlive the screen; zeroing them before and after keeps one test's page and
  // vehicle out of the next.
  LevelPagesTest() {
    LevelSelection::portion_no = 0;
    LevelSelection::carmodel = 0;
  }
  ~LevelPagesTest() override {
    LevelSelection::portion_no = 0;
    LevelSelection::carmodel = 0;
  }

  /// Builds the screen and runs its first frame.
  void open() {
    SceneObject& root = make("LevelSelection");
    pages = &root.addComponent<LevelSelection>();
    for (int i = 0; i < kPageSize; ++i) {
      SceneObject& label = make("Level" + std::to_string(i), &root);
      pages->Text_levelno.emplace_back(&label.addComponent<Text>());
      // The lock hangs under its label, and at the start a locked level has its label off and its
      // lock on, so the checks read each object's own switch.
      pages->lock_.emplace_back(&make("Lock", &label));
    }
    pages->level_slider = &make("Pages", &root).addComponent<Slider>();
    for (int i = 0; i < 3; ++i) {
      pages->Cars.emplace_back(&make("Car" + std::to_string(i), &root));
    }
    pages->car_name_img = &make("CarName", &root).addComponent<Image>();
    pages->car_name_sprite = {"name0", "name1", "name2"};
    pages->car_price_img = &make("CarPrice", &root).addComponent<Image>();
    pages->car_price_sprite = {"price0", "price1", "price2", "price3", "price4", "price5", "owned"};
    pages->car_price = {0, 100, 250};
    pages->btn_play_car = &make("Play", &root).addComponent<Image>();
    pages->btn_buy_car = &make("Buy", &root).addComponent<Image>();
    // The two pairs run in opposite order: an owned vehicle shows entry 0 of the play pair and
    // entry 1 of the buy pair, and one for sale shows the other two.
    pages->btn_play_car_img = {"play", "play_off"};
    pages->btn_buy_car_img = {"buy_off", "buy"};
    pages->power = {3, 5, 8};
    pages->speed = {4, 6, 7};
    pages->defence = {2, 9, 5};
    for (Ref<Slider>* slider : {&pages->sliderPower, &pages->sliderspeed, &pages->sliderdefence}) {
      Slider& s = make("Rating", &root).addComponent<Slider>();
      s.setRange(0, 10);
      *slider = &s;
    }
    pages->locks = &make("CarLock", &root);
    pages->Total_coins = &make("Coins", &root).addComponent<Text>();
    pages->toggle_sound = &make("SoundSwitch", &root).addComponent<Toggle>();
    // Everything above has to be wired by now, as the screen's start uses it in this frame.
    frames(1);
  }

  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const Ref<Text>& label : pages->Text_levelno) {
      out.push_back(label->text);
    }
    return out;
  }
  std::vector<bool> labelsShown() {
    std::vector<bool> out;
    for (const Ref<Text>& label : pages->Text_levelno) {
      out.push_back(label->object().activeSelf());
    }
    return out;
  }
  std::vector<bool> locksShown() {
    std::vector<bool> out;
    for (const Ref<SceneObject>& lock : pages->lock_) {
      out.push_back(lock->activeSelf());
    }
    return out;
  }
  /// The level numbers of page `page`.
  static std::vector<std::string> labelsOfPage(int page) {
    std::vector<std::string> out;
    for (int i = 0; i < kPageSize; ++i) {
      out.push_back(std::to_string(kPageSize * page + i + 1));
    }
    return out;
  }
  // Counts levels from zero across pages: on page 1 with 14 unlocked, slots 0 to 3 are levels 10
  // to 13 and open, and slots 4 to 9 are locked.
  static std::vector<bool> lockedOnPage(int page, int unlocked) {
    std::vector<bool> out;
    for (int i = 0; i < kPageSize; ++i) {
      out.push_back(kPageSize * page + i >= unlocked);
    }
    return out;
  }
  // Takes its argument by value, so the flip leaves the caller's list alone.
  static std::vector<bool> negate(std::vector<bool> v) {
    v.flip();
    return v;
  }

  LevelSelection* pages = nullptr;
};

/// A page turn from a starting page with some missions unlocked (-1: the key is absent).
struct PageTurn {
  const char* name;
  int startPage;
  int unlocked;
  bool next;
  int pageAfter;
  // Googletest finds this by name lookup and prints the case's name instead of its bytes.
  friend void PrintTo(const PageTurn& c, std::ostream* os) { *os << c.name; }
};

class PageTurnTest : public LevelPagesTest, public ::testing::WithParamInterface<PageTurn> {};

TEST_P(PageTurnTest, ShowsTheNumbersAndLocksOfThePageAndLeavesTheLabelsAsStartShowedThem) {
  const PageTurn& c = GetParam();
  // At -1 nothing is written, and the start itself has to store 1 as the number of unlocked
  // levels.
  if (c.unlocked >= 0) {
    prefs().setInt(StoredKeys::TotalUnlockLevels, c.unlocked);
  }
  const int unlocked = c.unlocked >= 0 ? c.unlocked : 1;
  LevelSelection::portion_no = c.startPage;
  open();
  EXPECT_EQ(pages->total_level_unlock, unlocked);
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalUnlockLevels), unlocked);
  EXPECT_EQ(labels(), labelsOfPage(c.startPage));
  EXPECT_EQ(locksShown(), lockedOnPage(c.startPage, unlocked));
  const std::vector<bool> shownAtStart = negate(lockedOnPage(c.startPage, unlocked));
  EXPECT_EQ(labelsShown(), shownAtStart);

  if (c.next) {
    pages->Btn_Next_level();
  } else {
    pages->Btn_Back_level();
  }
  EXPECT_EQ(LevelSelection::portion_no, c.pageAfter);
  // The slider moves a tenth per page, so page 9 stands at 0.9.
  EXPECT_FLOAT_EQ(pages->level_slider->value(), 0.1f * static_cast<float>(c.pageAfter));
  EXPECT_EQ(labels(), labelsOfPage(c.pageAfter));
  EXPECT_EQ(locksShown(), lockedOnPage(c.pageAfter, unlocked));
  // A turn changes texts and locks but not which labels are on: with 14 unlocked all ten stay on
  // for page 1, though six of its slots are locked.
  EXPECT_EQ(labelsShown(), shownAtStart);
}

// LastPageBack expects page 9, which ties the cases to a last page of 10. Turns past either end
// stay put rather than wrap.
INSTANTIATE_TEST_SUITE_P(Pages, PageTurnTest,
                         ::testing::Values(PageTurn{"ThreeUnlockedNext", 0, 3, true, 1},
                                           PageTurn{"FirstPageBackStays", 0, 3, false, 0},
                                           PageTurn{"LastPageNextStays", LevelSelection::kLastPage,
                                                    3, true, LevelSelection::kLastPage},
                                           PageTurn{"LastPageBack", LevelSelection::kLastPage, 3,
                                                    false, 9},
                                           PageTurn{"UnlockedIntoTheNextPage", 0, 14, true, 1},
                                           PageTurn{"FirstRunOneUnlocked", 1, -1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Coins held for vehicle 1, which costs 100.
struct Purchase {
  int coins;
  bool buys;
  friend void PrintTo(const Purchase& c, std::ostream* os) { *os << c.coins << " coins"; }
};

class VehiclePurchaseTest : public LevelPagesTest,
                            public ::testing::WithParamInterface<Purchase> {};

TEST_P(VehiclePurchaseTest, OnlyMoreCoinsThanThePriceBuyAndAnOwnedVehicleIsNotChargedAgain) {
  const Purchase& c = GetParam();
  prefs().setInt(StoredKeys::TotalCoin, c.coins);
  LevelSelection::carmodel = 1;
  open();
  ASSERT_FALSE(pages->is_car_buyed);
  EXPECT_EQ(pages->Total_coins->text, std::to_string(c.coins));

  // The second tap must change nothing. The 350 case is the telling one: 250 coins are left,
  // enough to pay 100 again, while 101 leaves only 1.
  for (int tap = 0; tap < 2; ++tap) {
    pages->Btn_buy();
    const int left = c.buys ? c.coins - 100 : c.coins;
    EXPECT_EQ(prefs().getInt(StoredKeys::TotalCoin), left) << "tap " << tap;
    EXPECT_EQ(pages->Total_coins->text, std::to_string(left)) << "tap " << tap;
  }
  EXPECT_EQ(pages->is_car_buyed, c.buys);
  EXPECT_EQ(prefs().getInt(StoredKeys::isCarBuyed(1)), c.buys ? 1 : 0);
  if (c.buys) {
    EXPECT_EQ(pages->car_price_img->sprite, "owned");
    EXPECT_EQ(pages->btn_play_car->sprite, "play");
    EXPECT_EQ(pages->btn_buy_car->sprite, "buy");
    EXPECT_FALSE(pages->locks->activeSelf());
  } else {
    EXPECT_EQ(pages->car_price_img->sprite, "price1");
    EXPECT_EQ(pages->btn_play_car->sprite, "play_off");
    EXPECT_EQ(pages->btn_buy_car->sprite, "buy_off");
  }
}

// 100 is the edge: coins equal to the price are refused, and one more buys and leaves 1.
INSTANTIATE_TEST_SUITE_P(Coins, VehiclePurchaseTest,
                         ::testing::Values(Purchase{0, false}, Purchase{100, false},
                                           Purchase{101, true}, Purchase{350, true}));

TEST_F(LevelPagesTest, ABadPriceSellsNothingAndSaysWhy) {
  prefs().setInt(StoredKeys::TotalCoin, 50);
  LevelSelection::carmodel = 2;
  open();
  // Replaced after the start, so only the purchases below meet the bad table.
  pages->car_price = {0, -500};  // vehicle 2 has no price, and a price below zero
  pages->Btn_buy();
  LevelSelection::carmodel = 1;
  // The vehicle is changed directly, with no step to refresh the ownership flag, so the flag is
  // set by hand.
  pages->is_car_buyed = false;
  // 50 is more than -500, so a plain comparison would let the sale through, and subtracting the
  // price would raise the coins to 550.
  pages->Btn_buy();
  EXPECT_EQ(prefs().getInt(StoredKeys::TotalCoin), 50);
  EXPECT_FALSE(prefs().hasKey(StoredKeys::isCarBuyed(2)));
  EXPECT_TRUE(log.contains("vehicle 2 has no entry in car_price"));
  EXPECT_TRUE(log.contains("car_price[1] is -500, below zero"));
}

/// A step through the vehicles: which one is on show after it and what it shows.
struct VehicleStep {
  const char* name;
  int from;
  bool next;
  int to;
  const char* pricePicture;
  bool owned;
  friend void PrintTo(const VehicleStep& c, std::ostream* os) { *os << c.name; }
};

class VehicleStepTest : public LevelPagesTest, public ::testing::WithParamInterface<VehicleStep> {};

TEST_P(VehicleStepTest, WrapsRoundAndShowsTheVehiclesPicturesRatingsAndLock) {
  const VehicleStep& c = GetParam();
  LevelSelection::carmodel = c.from;
  open();
  if (c.next) {
    pages->Btn_car_next();
  } else {
    pages->Btn_car_back();
  }
  EXPECT_EQ(LevelSelection::carmodel, c.to);
  EXPECT_EQ(pages->car_name_img->sprite, "name" + std::to_string(c.to));
  EXPECT_EQ(pages->car_price_img->sprite, c.pricePicture);
  EXPECT_EQ(pages->is_car_buyed, c.owned);
  EXPECT_EQ(pages->locks->activeSelf(), !c.owned);
  EXPECT_EQ(pages->btn_play_car->sprite, c.owned ? "play" : "play_off");
  // A vehicle's three ratings differ from each other, so a value sent to the wrong slider is
  // noticed.
  EXPECT_EQ(pages->sliderPower->value(), static_cast<float>(pages->power[c.to]));
  EXPECT_EQ(pages->sliderspeed->value(), static_cast<float>(pages->speed[c.to]));
  EXPECT_EQ(pages->sliderdefence->value(), static_cast<float>(pages->defence[c.to]));
}

// Both ways onto vehicle 0 find it owned but expect different pictures: "owned" after stepping
// forward, "price0" after stepping back.
INSTANTIATE_TEST_SUITE_P(
    Steps, VehicleStepTest,
    ::testing::Values(VehicleStep{"BackFromTheFirstIsTheLast", 0, false, 2, "price2", false},
                      VehicleStep{"NextFromTheLastIsTheFirst", 2, true, 0, "owned", true},
                      VehicleStep{"BackOntoTheFirst", 1, false, 0, "price0", true},
                      VehicleStep{"NextOntoOneForSale", 0, true, 1, "price1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPagesTest, TheFirstVehicleIsOwnedFromTheStart) {
  // This test stores nothing beforehand, so the ownership of vehicle 0 has to be written by the
  // start.
  open();
  EXPECT_EQ(prefs().getInt(StoredKeys::isCarBuyed(0)), 1);
  EXPECT_TRUE(pages->is_car_buyed);
  EXPECT_EQ(pages->car_price_img->sprite, "price0");
  EXPECT_EQ(pages->Total_coins->text, "0");
}

TEST_F(LevelPagesTest, TheSoundSwitchSetsTheMasterVolume) {
  open();
  // Moved without notifying, so the volume can come only from the direct call below.
  pages->toggle_sound->setIsOnWithoutNotify(false);
  pages->soundonoff();
  EXPECT_EQ(AudioListener::volume(engine), 0.0f);
  pages->toggle_sound->setIsOnWithoutNotify(true);
  pages->soundonoff();
  EXPECT_EQ(AudioListener::volume(engine), 1.0f);
}

TEST_F(LevelPagesTest, TheBackKeyQuits) {
  open();
  // Makes sure the request seen below comes from the back key and not from the start.
  ASSERT_FALSE(engine.quitRequested());
  tapBack();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace rl::test
