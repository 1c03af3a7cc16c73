/*
 * Tests of the store panel's offers, from the text bound to a button to the balance in the save
 * file. A tap makes the panel ask the host for a video or a purchase, the test plays the host's
 * answer, and a frame later the reward should be on the balance. Balances are checked in several
 * places: the open preferences, the file on disk, the PlayerPref statics and the labels. Three
 * parameterised suites cover whole offers, unreadable bindings and rewards already waiting, and
 * single tests cover the panel's start, removal, labels and offline look.
 */
#include "offers/BuyProdectIAP.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "menu/MM_manager.h"
#include "offers/GameSdkOrvel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/PlayerPref.h"
#include "state/StoredKeys.h"
#include "support/TempFolder.h"

namespace rl::test {
namespace {

using Calls = std::vector<std::string>;

/// The store panel built in code: "/Store" with its offers component, the two balance
/// labels and one video offer button, on the game booted with the simulated host asking
/// (the test answers for it), the host bridge up, and the save in a file of its own.
class StoreOffersTest : public ::testing::Test {
 public:
  StoreOffersTest() : engine(EngineConfig{LaunchOptions{}.dataRoot, 7}) {
    // PlayerPref and the network flag are static and outlive an engine, so they are reset before
    // the boot and again in the destructor. Otherwise one test's balances or offline state would
    // leak into the next.
    PlayerPref::resetToStartValues();
    MM_manager::networkReachable = true;
    LaunchOptions options;
    // The save goes to this test's own folder, the same one that onDisk() opens again.
    options.platform.saveDir = folder.path();
    options.platform.hostMode = "ask";
    bootstrap(engine, options);
    GameSdkOrvel::Instance(engine);  // the menu brings the bridge up as it starts

    SceneObject& panel = engine.createObject("Store");
    store = &panel.addComponent<BuyProdectIAP>();
    store->TxtDoller = &engine.createObject("TxtDoller", &panel).addComponent<Text>();
    store->TxtMedal = &engine.createObject("TxtMedal", &panel).addComponent<Text>();
    SceneObject& video = engine.createObject("VideoCash", &panel);
    // The picture gets a colour other than white and other than its icon's, so that the offline
    // test can tell whether each one gets its own colour back.
    video.addComponent<Image>().color = {0.9f, 0.6f, 0.2f, 1};
    video.addComponent<Button>();
    engine.createObject("icon", &video).addComponent<Image>().color = {1, 1, 1, 1};
    store->VideoOffers.emplace_back(&video);
  }
  ~StoreOffersTest() override {
    PlayerPref::resetToStartValues();
    MM_manager::networkReachable = true;
  }

  Prefs& prefs() { return *engine.service<Prefs>(); }
  Host& host() { return *engine.service<Host>(); }
  int stored(const std::string& key) { return prefs().getInt(key); }
  /// The save file as another run of the game would find it now.
  int onDisk(const std::string& key) {
    // A second storage on the same folder sees only what has been written out. A balance changed
    // in memory but never saved would pass stored() and fail here.
    PlatformOptions options;
    options.saveDir = folder.path();
    Prefs other(Prefs::openStorage(options));
    return other.getInt(key);
  }
  /// Balances as the save holds them before the panel starts.
  void startWith(int cash, int medals) {
    // The preferences and the statics hold the same balances, so both get the same start. The
    // frame at the end lets the panel start with them. Anything a test wants the panel to find at
    // its start must therefore be set before this call.
    prefs().setInt(StoredKeys::TotalDoller, cash);
    prefs().setInt(StoredKeys::TotalMedal, medals);
    PlayerPref::TotalDoller = cash;
    PlayerPref::TotalMedal = medals;
    engine.runFrames(1);
  }
  /// The host answers; the answer reaches the bridge at the next frame.
  void answer(const char* method, const char* argument = "") {
    host().answer(method, argument);
    engine.runFrames(1);
  }
  /// The player decides on the oldest question of the simulated host.
  void decide(bool accept) {
    host().desktop()->decide(accept);
    engine.runFrames(1);
  }
  Calls hostCalls() {
    Calls out;
    for (const HostCall& c : host().calls()) {
      // The initSdk call is left out, so the expected lists name just the calls that the taps lead
      // to, in order.
      if (c.method != "initSdk") {
        out.push_back(c.describe());
      }
    }
    return out;
  }
  // A reference whose label has been destroyed tests false, and the placeholder then makes a
  // readable failure instead of a null dereference.
  std::string label(const Ref<Text>& text) { return text ? text->text : "(gone)"; }

  // Declared before the engine, so it is built first and destroyed last: the save folder is still
  // there while the engine shuts down.
  TempFolder folder{"store-offers"};
  Engine engine;
  // Not owned, since the engine owns the component. A test that destroys the panel must clear this
  // pointer.
  BuyProdectIAP* store = nullptr;
  LogCapture log;
};

/// A run of the panel from balances of 1000 cash and 20 medals: what the player taps and
/// the host answers, and what the balances are after.
struct OfferCase {
  // Becomes part of the test's name, so it must be unique in its suite and free of spaces and
  // punctuation.
  const char* name;
  // The steps run from outside the fixture class, which is why the fixture's members are public.
  std::function<void(StoreOffersTest&, BuyProdectIAP&)> play;
  Calls hostCalls;
  int cash;
  int medals;
  // Log lines at warning level or above, so an error counts here as well.
  int warnings;
};

class StoreOfferCaseTest : public StoreOffersTest,
                           public ::testing::WithParamInterface<OfferCase> {};

TEST_P(StoreOfferCaseTest, PaysWhatItsOwnRequestAskedOnceAndWritesIt) {
  const OfferCase& c = GetParam();
  startWith(1000, 20);
  // Cleared after the panel has started, so the warning count covers the case's own steps and not
  // the set-up.
  log.clear();
  c.play(*this, *store);
  EXPECT_EQ(hostCalls(), c.hostCalls);
  EXPECT_EQ(stored(StoredKeys::TotalDoller), c.cash);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), c.medals);
  EXPECT_EQ(onDisk(StoredKeys::TotalDoller), c.cash) << "written to the save at once";
  EXPECT_EQ(onDisk(StoredKeys::TotalMedal), c.medals);
  EXPECT_EQ(PlayerPref::TotalDoller, c.cash);
  EXPECT_EQ(PlayerPref::TotalMedal, c.medals);
  EXPECT_EQ(stored(StoredKeys::RewardCash), 0) << "nothing left waiting";
  EXPECT_EQ(stored(StoredKeys::RewardMedal), 0);
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), c.warnings);
  // The labels are redrawn in a frame, so one must run before their text is compared with the new
  // balances.
  engine.runFrames(1);
  EXPECT_EQ(label(store->TxtDoller), std::to_string(c.cash));
  EXPECT_EQ(label(store->TxtMedal), std::to_string(c.medals));
}

using T = StoreOffersTest;
using P = BuyProdectIAP;

// The start is always 1000 cash and 20 medals unless a case sets its own, so each expected pair is
// that start plus what was paid. Some cases answer through decide(), which settles a question the
// simulated host has open. Others use answer(), which can also send replies that match no
// question.
INSTANTIATE_TEST_SUITE_P(
    Offers, StoreOfferCaseTest,
    ::testing::Values(OfferCase{"VideoForCash",
                                [](T& t, P& s) {
                                  // The text is the amount to pay: 1000 + 200 gives 1200. The host
                                  // is asked for a video without being told the amount, so the
                                  // game itself must remember it until the answer.
                                  s.VideoItemCash("200");
                                  t.decide(true);
                                },
                                {"showRewardVideo()"},
                                1200,
                                20,
                                0},
                      OfferCase{"VideoForMedals",
                                [](T& t, P& s) {
                                  s.VideoItemMedal("5");
                                  t.answer("SdkCallVideoSuccess");
                                },
                                {"showRewardVideo()"},
                                1000,
                                25,
                                0},
                      OfferCase{"PurchaseForMedals",
                                [](T& t, P& s) {
                                  // A purchase binding is "amount,goods id". Here 50 medals are
                                  // paid on top of 20, while the host is told only the goods id 2.
                                  s.BuyItemMedal("50,2");
                                  t.decide(true);
                                },
                                {"payGoods(2)"},
                                1000,
                                70,
                                0},
                      OfferCase{"PurchaseForCashIgnoresFurtherParts",
                                [](T& t, P& s) {
                                  // Blanks around a part are dropped and anything after the second
                                  // part is ignored, so this reads as 500 cash for goods 4.
                                  s.BuyItemCash(" 500 , 4 ,best value");
                                  t.answer("SdkCallPaySuccess", "4");
                                },
                                {"payGoods(4)"},
                                1500,
                                20,
                                0},
                      OfferCase{"AVideoArgumentsGoodsIdIsIgnored",
                                [](T& t, P& s) {
                                  // A video has no goods, so the 9 reaches neither the host nor
                                  // the log, and 300 is paid as usual.
                                  s.VideoItemCash("300,9");
                                  t.answer("SdkCallVideoSuccess");
                                },
                                {"showRewardVideo()"},
                                1300,
                                20,
                                0},
                      OfferCase{"ASecondVideoBeforeTheAnswerPaysOnlyTheSecond",
                                [](T& t, P& s) {
                                  // Only one video request waits at a time. The second replaces
                                  // the first, so the first answer pays 7 medals (20 + 7 = 27),
                                  // the 100 cash is never paid, and the second answer finds
                                  // nothing waiting and is logged as a warning.
                                  s.VideoItemCash("100");
                                  s.VideoItemMedal("7");
                                  t.answer("SdkCallVideoSuccess");
                                  t.answer("SdkCallVideoSuccess");
                                },
                                {"showRewardVideo()", "showRewardVideo()"},
                                1000,
                                27,
                                1},
                      OfferCase{"ADoubleTapInOneFrameAsksTheHostOnce",
                                [](T& t, P& s) {
                                  // No frame runs between these taps, and a repeat of the same
                                  // binding in one frame is dropped silently. The purchase and the
                                  // video do not replace each other: both are asked, and the two
                                  // decisions settle them in the order they were asked, for 500
                                  // cash and 5 medals.
                                  s.BuyItemCash("500,3");
                                  s.BuyItemCash("500,3");
                                  s.VideoItemMedal("5");
                                  s.VideoItemMedal("5");
                                  t.decide(true);
                                  t.decide(true);
                                },
                                {"payGoods(3)", "showRewardVideo()"},
                                1500,
                                25,
                                0},
                      OfferCase{"ASecondAnswerToAVideoPaysNothing",
                                [](T& t, P& s) {
                                  s.VideoItemCash("100");
                                  // The first answer uses up the request and pays 100. The second
                                  // has no request left to match, so it costs one warning and pays
                                  // nothing.
                                  t.answer("SdkCallVideoSuccess");
                                  t.answer("SdkCallVideoSuccess");
                                },
                                {"showRewardVideo()"},
                                1100,
                                20,
                                1},
                      OfferCase{"ASecondAnswerToAPurchasePaysNothing",
                                [](T& t, P& s) {
                                  s.BuyItemCash("500,3");
                                  // Even the right goods id pays just once per request, so a
                                  // repeated answer cannot turn 1500 into 2000.
                                  t.answer("SdkCallPaySuccess", "3");
                                  t.answer("SdkCallPaySuccess", "3");
                                },
                                {"payGoods(3)"},
                                1500,
                                20,
                                1},
                      OfferCase{"AVideoAnswerNobodyAskedForPaysNothing",
                                [](T& t, P&) { t.answer("SdkCallVideoSuccess"); },
                                {},
                                1000,
                                20,
                                1},
                      OfferCase{"APurchaseAnswerNobodyAskedForPaysNothing",
                                [](T& t, P&) { t.answer("SdkCallPaySuccess", "2"); },
                                {},
                                1000,
                                20,
                                1},
                      OfferCase{"AVideoClosedEarlyPaysNothing",
                                [](T& t, P& s) {
                                  s.VideoItemCash("100");
                                  // Refusing is a normal outcome, so it ends without a warning.
                                  t.decide(false);
                                },
                                {"showRewardVideo()"},
                                1000,
                                20,
                                0},
                      OfferCase{"ACancelledPurchasePaysNothing",
                                [](T& t, P& s) {
                                  s.BuyItemMedal("50,2");
                                  t.decide(false);
                                },
                                {"payGoods(2)"},
                                1000,
                                20,
                                0},
                      OfferCase{"AnAnswerForOtherGoodsPaysNothingAndTheAskedOneStillWaits",
                                [](T& t, P& s) {
                                  s.BuyItemMedal("50,2");
                                  // Goods 6 does not match the waiting goods 2. That answer is
                                  // warned about but must not use up the request, because the next
                                  // one still has to pay its 50 medals.
                                  t.answer("SdkCallPaySuccess", "6");
                                  t.answer("SdkCallPaySuccess", "2");
                                },
                                {"payGoods(2)"},
                                1000,
                                70,
                                1},
                      OfferCase{"ALateAnswerToAReplacedPurchasePaysNothing",
                                [](T& t, P& s) {
                                  // As with videos, a new purchase takes the place of the one
                                  // waiting. The answer for goods 1 is then compared with goods 3,
                                  // so neither the 100 nor the 2000 is paid.
                                  s.BuyItemCash("100,1");
                                  s.BuyItemCash("2000,3");
                                  t.answer("SdkCallPaySuccess", "1");
                                },
                                {"payGoods(1)", "payGoods(3)"},
                                1000,
                                20,
                                1},
                      OfferCase{"ABadBindingLeavesTheWaitingVideoAlone",
                                [](T& t, P& s) {
                                  s.VideoItemCash("100");
                                  // The text is checked before anything is stored or asked. The
                                  // bad binding logs its warning, adds no call to the host and
                                  // leaves the 100 from the line above waiting to be paid.
                                  s.VideoItemCash("lots");
                                  t.answer("SdkCallVideoSuccess");
                                },
                                {"showRewardVideo()"},
                                1100,
                                20,
                                1},
                      OfferCase{"TheBalanceStopsAtTheLargestNumber",
                                [](T& t, P& s) {
                                  // Sets its own start in place of 1000 and 20. Cash is 10 short
                                  // of the largest int, so adding 100 must stop there instead of
                                  // wrapping to a negative balance. Medals are already at the
                                  // limit and must stay there.
                                  t.startWith(INT_MAX - 10, INT_MAX);
                                  s.VideoItemCash("100");
                                  t.answer("SdkCallVideoSuccess");
                                  // The largest int is itself a valid amount, while the bad
                                  // bindings below include the number one above it, which is
                                  // refused.
                                  s.BuyItemMedal("2147483647,5");
                                  t.answer("SdkCallPaySuccess", "5");
                                },
                                {"showRewardVideo()", "payGoods(5)"},
                                INT_MAX,
                                INT_MAX,
                                0}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

/// A binding whose text the offer cannot read.
struct BadBinding {
  const char* name;
  // The offer to call, as a pointer to member, so one test body can drive all four.
  void (BuyProdectIAP::*operation)(std::string);
  // The same operation spelled out, because its name has to appear in the log line.
  const char* method;
  const char* argument;
  // A piece of the log line that says which part of the binding was refused.
  const char* fault;
};

class StoreBadBindingTest : public StoreOffersTest,
                            public ::testing::WithParamInterface<BadBinding> {};

TEST_P(StoreBadBindingTest, IsOneLineNamingTheBindingAndAsksAndPaysNothing) {
  const BadBinding& c = GetParam();
  startWith(1000, 20);
  log.clear();
  (store->*c.operation)(c.argument);
  EXPECT_EQ(hostCalls(), Calls{});
  // Counts lines of every level, not just warnings. It is an ASSERT because the next line takes
  // the front of the list, which must not be empty.
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string& line = log.lines().front().text;
  // The line must quote the argument as it was bound and give the panel's path, for example
  // BuyProdectIAP.VideoItemCash("lots") on /Store, so the faulty button can be found in the scene
  // data.
  EXPECT_NE(line.find(fmt::format("BuyProdectIAP.{}(\"{}\") on /Store", c.method, c.argument)),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(c.fault), std::string::npos) << line;
  // Whatever the host says now, nothing is paid.
  answer("SdkCallVideoSuccess");
  // Both answers come after the log check, because an answer that matches no request logs a
  // warning of its own and would spoil the count of one line.
  answer("SdkCallPaySuccess", "2");
  EXPECT_EQ(stored(StoredKeys::TotalDoller), 1000);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 20);
}

// A part must be a whole number from its first character to its last: signs that make it negative,
// fractions, trailing letters and values past the int range are all refused. 2147483648 is one
// more than an int can hold. A purchase without a second part gets a different fault from one
// whose second part cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Bindings, StoreBadBindingTest,
    ::testing::Values(
        BadBinding{"Word", &P::VideoItemCash, "VideoItemCash", "lots", "amount \"lots\""},
        BadBinding{"Empty", &P::VideoItemMedal, "VideoItemMedal", "", "amount \"\""},
        BadBinding{"Negative", &P::VideoItemCash, "VideoItemCash", "-100", "amount \"-100\""},
        BadBinding{"Fraction", &P::VideoItemMedal, "VideoItemMedal", "2.5", "amount \"2.5\""},
        BadBinding{"TrailingText", &P::VideoItemCash, "VideoItemCash", "100cash",
                   "amount \"100cash\""},
        BadBinding{"Overflowing", &P::VideoItemCash, "VideoItemCash", "2147483648",
                   "amount \"2147483648\""},
        BadBinding{"PurchaseWithoutGoods", &P::BuyItemCash, "BuyItemCash", "500", "no goods id"},
        BadBinding{"PurchaseWithEmptyGoods", &P::BuyItemMedal, "BuyItemMedal", "50,",
                   "goods id \"\""},
        BadBinding{"PurchaseWithWordGoods", &P::BuyItemMedal, "BuyItemMedal", "50,two",
                   "goods id \"two\""},
        BadBinding{"PurchaseWithNegativeGoods", &P::BuyItemCash, "BuyItemCash", "500,-2",
                   "goods id \"-2\""},
        BadBinding{"PurchaseWithOverflowingGoods", &P::BuyItemCash, "BuyItemCash",
                   "500,99999999999", "goods id \"99999999999\""},
        BadBinding{"PurchaseWithBadAmount", &P::BuyItemMedal, "BuyItemMedal", "x,2",
                   "amount \"x\""}),
    [](const ::testing::TestParamInfo<BadBinding>& info) { return info.param.name; });

/// `CashADs` / `MedalAdds` called on their own with a reward already waiting in the store.
struct WaitingReward {
  const char* name;
  bool cash;
  // Written straight into the preferences as a reward not yet added to the balance.
  int waiting;
  int balanceAfter;  // from 70
  int warnings;
};

class StoreWaitingRewardTest : public StoreOffersTest,
                               public ::testing::WithParamInterface<WaitingReward> {};

TEST_P(StoreWaitingRewardTest, AddsItOnceAndClearsIt) {
  const WaitingReward& c = GetParam();
  // Cash and medals follow the same rules under different keys, so one flag picks the balance key,
  // the reward key, the method and the label.
  const std::string& balanceKey = c.cash ? StoredKeys::TotalDoller : StoredKeys::TotalMedal;
  const std::string& rewardKey = c.cash ? StoredKeys::RewardCash : StoredKeys::RewardMedal;
  startWith(70, 70);
  log.clear();
  // Must come after startWith(), because the panel clears waiting rewards when it starts and the
  // call below would then find nothing.
  prefs().setInt(rewardKey, c.waiting);
  c.cash ? store->CashADs() : store->MedalAdds();
  EXPECT_EQ(stored(balanceKey), c.balanceAfter);
  // The reward must be cleared in the file too, or the next run of the game would find it waiting
  // again.
  EXPECT_EQ(onDisk(rewardKey), 0);
  // No frame has run since the call, so the call itself must have brought the label up to date.
  EXPECT_EQ(label(c.cash ? store->TxtDoller : store->TxtMedal), std::to_string(c.balanceAfter));
  c.cash ? store->CashADs() : store->MedalAdds();
  EXPECT_EQ(stored(balanceKey), c.balanceAfter) << "a second call finds nothing waiting";
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), c.warnings);
}

// A waiting 40 takes 70 to 110. A negative reward is not subtracted: the balance stays at 70, the
// reward is cleared and one warning is logged. The second call in the test adds no further
// warning, which shows that the bad value is gone.
INSTANTIATE_TEST_SUITE_P(Rewards, StoreWaitingRewardTest,
                         ::testing::Values(WaitingReward{"NoCash", true, 0, 70, 0},
                                           WaitingReward{"Cash", true, 40, 110, 0},
                                           WaitingReward{"NegativeCash", true, -50, 70, 1},
                                           WaitingReward{"NoMedals", false, 0, 70, 0},
                                           WaitingReward{"Medals", false, 5, 75, 0},
                                           WaitingReward{"NegativeMedals", false, -5, 70, 1}),
                         [](const ::testing::TestParamInfo<WaitingReward>& info) {
                           return info.param.name;
                         });

TEST_F(StoreOffersTest, StartClearsRewardsLeftWaitingWithoutPayingThem) {
  // Stored before startWith(), whose frame starts the panel, so these stand for rewards left over
  // from an earlier run.
  prefs().setInt(StoredKeys::RewardCash, 300);
  prefs().setInt(StoredKeys::RewardMedal, 9);
  startWith(10, 1);
  EXPECT_EQ(onDisk(StoredKeys::RewardCash), 0);
  EXPECT_EQ(onDisk(StoredKeys::RewardMedal), 0);
  // With the leftovers cleared these calls have nothing to add. Otherwise the balances would end
  // at 310 and 10 instead of 10 and 1.
  store->CashADs();
  store->MedalAdds();
  EXPECT_EQ(stored(StoredKeys::TotalDoller), 10);
  EXPECT_EQ(stored(StoredKeys::TotalMedal), 1);
}

TEST_F(StoreOffersTest, AnAnswerAfterThePanelHasGoneStillPays) {
  startWith(40, 0);
  store->VideoItemCash("100");
  store->BuyItemMedal("30,1");
  // Both requests are still unanswered when the panel goes, so they must be kept somewhere that
  // outlives the component. The pointer is cleared because it would dangle, and the frame lets the
  // removal finish before the host answers.
  engine.destroy(store->object());
  store = nullptr;
  engine.runFrames(1);
  // The first decision settles the video, 40 + 100 = 140 cash, and the second the purchase, 0 + 30
  // medals. There are no labels left to update by then.
  decide(true);
  decide(true);
  EXPECT_EQ(onDisk(StoredKeys::TotalDoller), 140);
  EXPECT_EQ(onDisk(StoredKeys::TotalMedal), 30);
  EXPECT_EQ(PlayerPref::TotalDoller, 140);
}

TEST_F(StoreOffersTest, TheLabelsFollowTheBalancesAndAreLeftAloneWhileTheyRest) {
  startWith(12, 3);
  EXPECT_EQ(label(store->TxtDoller), "12");
  EXPECT_EQ(label(store->TxtMedal), "3");
  // A marker that no balance could produce: if the panel rewrote its label in each frame, the
  // marker would be gone after the next two.
  store->TxtDoller->text = "mark";
  engine.runFrames(2);
  EXPECT_EQ(label(store->TxtDoller), "mark") << "a balance that did not change is not redrawn";
  // Only the statics change here, while the preferences still hold 12 and 3. The labels must
  // therefore follow PlayerPref, not the stored values.
  PlayerPref::TotalDoller = 99;
  PlayerPref::TotalMedal = 4;
  engine.runFrames(1);
  EXPECT_EQ(label(store->TxtDoller), "99");
  EXPECT_EQ(label(store->TxtMedal), "4");
}

TEST_F(StoreOffersTest, VideoOffersAreDimmedWhileOfflineAndComeBackOnline) {
  SceneObject& video = *store->VideoOffers.front();
  MM_manager::networkReachable = false;
  // Switching the panel off and on makes it look at the network flag again. No frame runs before
  // the checks, so the offers must be dimmed during the activation itself.
  store->object().setActive(false);
  store->object().setActive(true);  // the store panel opens
  EXPECT_FALSE(video.component<Button>()->interactable());
  EXPECT_EQ(video.component<Image>()->color, store->ColorDark);
  // The icon on the button gets a colour of its own, different from the one used for the button's
  // picture, so both are checked.
  EXPECT_EQ(video.findChild("icon")->component<Image>()->color, store->ColorLowAlpha);

  MM_manager::networkReachable = true;
  store->object().setActive(false);
  store->object().setActive(true);
  EXPECT_TRUE(video.component<Button>()->interactable());
  // These are the colours given in the fixture's constructor. The panel must have kept each
  // picture's colour from before it was dimmed, since one fixed colour for all could not match
  // both the button and its icon.
  EXPECT_EQ(video.component<Image>()->color, (Color{0.9f, 0.6f, 0.2f, 1}));
  EXPECT_EQ(video.findChild("icon")->component<Image>()->color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace rl::test
