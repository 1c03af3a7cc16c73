/*
 * Tests the menu's panel transitions, the back key on each panel and the balance pop-ups.
 * MenuPanelsTest builds the canvas, its panels and the manager object by hand; run() then sends a
 * transition to the manager by name and waits for the slides to arrive. The outcome is read from
 * the PanelSlide states, the menu's status text, the Fire object and the gun stage. Some tests add
 * the game-wide GameReturn handler and check that one back press counts for the menu or for the
 * handler, not both. withSettings has to be set before open(), which does the building.
 */
#include "menu/MM_Animation.h"

#include <ostream>
#include <string>
#include <vector>

#include "menu/MM_Setting.h"
#include "menu/MM_manager.h"
#include "menu/MenuPartsFixture.h"
#include "offers/GameReturn.h"
#include "platform/ui/UiService.h"

namespace rl::test {
namespace {

// The pop-ups are not in this list, so panelsIn() does not look at them. Each name is also the
// object's name under the canvas.
const std::vector<std::string> kPanels{"MainMenu", "LevelSelection", "Shop",   "Score",
                                       "Store",    "Quest",          "Setting"};

/// The menu's root with the transitions and the main menu beside them, its canvas with the
/// seven panels (the main one the only one switched on), the three pop-ups, the "Fire"
/// decoration (off) and the shop's gun stage.
class MenuPanelsTest : public MenuPartsFixture {
 protected:
  /// `withBackKeyHandler`: the game-wide back key handler comes up first, or after the menu.
  void open(bool mainPanelOn = true, int backKeyHandler = 0) {
    // The sign gives the order: below zero the handler is created before the menu, above zero
    // after it, and at zero there is none.
    if (backKeyHandler < 0) {
      addBackKeyHandler();
    }
    SceneObject& canvasObject = make("MenuCanvas");
    canvas = &canvasObject.addComponent<Canvas>();
    // Off at first, so that the start test can see the menu switch it on.
    canvas->raycasterEnabled = false;
    for (const std::string& name : kPanels) {
      makePanel(name, canvasObject, name == "MainMenu" && mainPanelOn);
    }
    for (const char* name : {"QuestMedal", "ShopCash", "ShopMedal"}) {
      makePanel(name, canvasObject, false);
    }
    if (withSettings) {
      // Waits, as its panel is off.
      SceneObject& settingsPanel = panel("Setting").object();
      settings = &settingsPanel.addComponent<MM_Setting>();
      soundSwitch = &makeSwitch("Sound", true, &settingsPanel);
      settings->sound = soundSwitch;
    }
    fire = &make("Fire", &canvasObject);
    // Off at first, so a back press that shows it can be told from one that leaves it.
    fire->setActive(false);
    stage = &make("ShopStage");
    gun = &make("Gun3", stage);

    SceneObject& root = make("MenuManager");
    // Added by its registered type, as scene data adds it.
    auto& mainMenu =
        static_cast<MM_manager&>(root.addComponent(*engine.registry().find("MM_manager")));
    mainMenu.OBMenu.Gun_modal = stage;
    mainMenu.CurrentGun = gun;
    menu = &root.addComponent<MM_Animation>();
    menu->m_Canvas = canvas;
    menu->MainMenu = &panel("MainMenu");
    menu->LevelSelection = &panel("LevelSelection");
    menu->Shop = &panel("Shop");
    menu->Score = &panel("Score");
    menu->Store = &panel("Store");
    menu->Quest = &panel("Quest");
    menu->Setting = &panel("Setting");
    menu->QuestMedal = &panel("QuestMedal");
    menu->ShopCash = &panel("ShopCash");
    menu->ShopMedal = &panel("ShopMedal");
    menu->Fire = fire;
    if (backKeyHandler > 0) {
      addBackKeyHandler();
    }
    // These frames include the menu's start, so the main panel is in when open() returns.
    settle();
  }
  void addBackKeyHandler() { backKey = &make("GameReturn").addComponent<GameReturn>(); }

  /// Long enough for every slide to arrive.
  void settle() { frames(60); }
  // A failed ASSERT_GE leaves only run(), not the test that called it.
  void run(const char* operation) {
    // The main menu answers some of the same names (it fills the statistics panel).
    ASSERT_GE(engine.send(*engine.find("/MenuManager"), operation), 1) << operation;
    settle();
  }

  PanelSlide& panel(const std::string& name) {
    return *engine.find("/MenuCanvas/" + name)->component<PanelSlide>();
  }
  /// The panels fully in, by name.
  std::vector<std::string> panelsIn() {
    std::vector<std::string> out;
    for (const std::string& name : kPanels) {
      PanelSlide& p = panel(name);
      if (p.state() == PanelSlide::State::In && p.object().activeSelf()) {
        out.push_back(name);
      } else {
        // A panel that is not fully in must be fully out and switched off, so one caught halfway
        // fails here instead of going unlisted.
        EXPECT_EQ(p.state(), PanelSlide::State::Out) << name;
        EXPECT_FALSE(p.object().activeSelf()) << name;
      }
    }
    return out;
  }

  bool withSettings = false;
  MM_Setting* settings = nullptr;
  Toggle* soundSwitch = nullptr;
  MM_Animation* menu = nullptr;
  GameReturn* backKey = nullptr;
  Canvas* canvas = nullptr;
  SceneObject* fire = nullptr;
  SceneObject* stage = nullptr;
  SceneObject* gun = nullptr;
};

TEST_F(MenuPanelsTest, StartSlidesTheMainPanelInWithTheCanvasTakingTapsAndTheKitsAutoPlayOff) {
  // The main panel begins switched off here, so it can only be in because the start slid it in.
  open(false);
  EXPECT_EQ(panelsIn(), std::vector<std::string>{"MainMenu"});
  EXPECT_TRUE(canvas->raycasterEnabled);
  EXPECT_FALSE(engine.service<UiService>()->panelAutoPlay());
  EXPECT_EQ(menu->status, "Menu");
}

/// A transition, the one that leads to where it starts from, and its outcome.
struct Transition {
  const char* operation;
  const char* before;  // null: from the main panel as the menu starts
  const char* panelIn;
  const char* status;
  friend void PrintTo(const Transition& c, std::ostream* os) { *os << c.operation; }
};

class TransitionTest : public MenuPanelsTest, public ::testing::WithParamInterface<Transition> {};

TEST_P(TransitionTest, SlidesOnePanelOutAndTheNextInAndNamesTheOpenPanel) {
  const Transition& c = GetParam();
  open();
  if (c.before != nullptr) {
    run(c.before);
  }
  run(c.operation);
  EXPECT_EQ(panelsIn(), std::vector<std::string>{c.panelIn});
  EXPECT_EQ(menu->status, c.status);
}

// The status texts are compared exactly, and two differ in case from their panel's name:
// "Levelselection" and "setting".
INSTANTIATE_TEST_SUITE_P(
    Panels, TransitionTest,
    ::testing::Values(
        Transition{"MenuToLevelSelection", nullptr, "LevelSelection", "Levelselection"},
        Transition{"MenuToShop", nullptr, "Shop", "Shop"},
        Transition{"MenuToScore", nullptr, "Score", "Score"},
        Transition{"MenuToStore", nullptr, "Store", "Store"},
        Transition{"MenuToQuest", nullptr, "Quest", "Quest"},
        Transition{"MenuToSetting", nullptr, "Setting", "setting"},
        Transition{"LevelSelectionToMenu", "MenuToLevelSelection", "MainMenu", "Menu"},
        Transition{"ShopToMenu", "MenuToShop", "MainMenu", "Menu"},
        Transition{"ScoreToMenu", "MenuToScore", "MainMenu", "Menu"},
        Transition{"StoreToMenu", "MenuToStore", "MainMenu", "Menu"},
        Transition{"QuestToMenu", "MenuToQuest", "MainMenu", "Menu"},
        Transition{"SettingToMenu", "MenuToSetting", "MainMenu", "Menu"},
        Transition{"ShopToStore", "MenuToShop", "Store", "Store"}),
    [](const auto& info) { return std::string(info.param.operation); });

/// The back key on a panel reached through `path`.
struct BackKey {
  const char* name;
  std::vector<const char*> path;
  bool showsFire;
  bool hidesStage;
  friend void PrintTo(const BackKey& c, std::ostream* os) { *os << c.name; }
};

class BackKeyOnPanelTest : public MenuPanelsTest, public ::testing::WithParamInterface<BackKey> {};

TEST_P(BackKeyOnPanelTest, LeadsBackToTheMainPanel) {
  const BackKey& c = GetParam();
  open();
  for (const char* operation : c.path) {
    run(operation);
  }
  // Switched on for each case, so that only a panel whose back key hides the stage ends with it
  // off.
  stage->setActive(true);
  tapBack();
  settle();
  EXPECT_EQ(panelsIn(), std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(menu->status, "Menu");
  EXPECT_EQ(fire->activeSelf(), c.showsFire);
  EXPECT_EQ(stage->activeSelf(), !c.hidesStage);
  EXPECT_EQ(gun->activeSelf(), !c.hidesStage);
  EXPECT_FALSE(engine.quitRequested());
}

// Only the back key from the shop hides the stage. Going from shop to store and then back lands on
// the main panel, not the shop, and counts as leaving the store: Fire shown, stage left on.
INSTANTIATE_TEST_SUITE_P(
    Panels, BackKeyOnPanelTest,
    ::testing::Values(BackKey{"MainPanel", {}, false, false},
                      BackKey{"LevelSelection", {"MenuToLevelSelection"}, false, false},
                      BackKey{"Shop", {"MenuToShop"}, false, true},
                      BackKey{"Score", {"MenuToScore"}, true, false},
                      BackKey{"Store", {"MenuToStore"}, true, false},
                      BackKey{"Quest", {"MenuToQuest"}, true, false},
                      BackKey{"Setting", {"MenuToSetting"}, true, false},
                      BackKey{"StoreFromShop", {"MenuToShop", "ShopToStore"}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

/// How the back key is pressed, and whether the game-wide handler comes up before the menu.
struct BackPress {
  const char* name;
  bool click;  // down and up before one frame; otherwise held over a frame
  int handler;
  friend void PrintTo(const BackPress& c, std::ostream* os) { *os << c.name; }
};

class BackKeyAndQuitTest : public MenuPanelsTest, public ::testing::WithParamInterface<BackPress> {
 protected:
  // The held form spans two frames before the release, so a handler that reacted to the key being
  // down in each frame would count one press twice.
  void press() {
    Input& input = *engine.service<Input>();
    if (GetParam().click) {
      input.tapKey(Key::Escape);
      frames(1);
    } else {
      input.pressKey(Key::Escape);
      frames(2);
      input.releaseKey(Key::Escape);
      frames(1);
    }
  }
};

TEST_P(BackKeyAndQuitTest, APressThatLeavesAPanelIsNoStepTowardsQuitting) {
  // Both creation orders are covered, as the outcome must not depend on which of the two came up
  // first.
  open(true, GetParam().handler);
  run("MenuToShop");

  press();
  EXPECT_EQ(menu->status, "Menu");
  EXPECT_FALSE(backKey->isColos) << "the press that left the shop asked to quit";

  // On the main panel the first press only sets isColos, and the next one quits.
  press();
  EXPECT_TRUE(backKey->isColos) << "on the main panel the game-wide handler has the press";
  EXPECT_FALSE(engine.quitRequested());
  press();
  EXPECT_TRUE(engine.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Presses, BackKeyAndQuitTest,
                         ::testing::Values(BackPress{"ClickHandlerFirst", true, -1},
                                           BackPress{"ClickHandlerAfter", true, 1},
                                           BackPress{"HeldHandlerFirst", false, -1},
                                           BackPress{"HeldHandlerAfter", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuPanelsTest, TheStoredSettingsCountFromTheMenusStartThoughTheirPanelIsClosed) {
  // Stored before open(), because the menu's start is where they must take effect.
  prefs().setInt(StoredKeys::Sound, 0);
  prefs().setInt(StoredKeys::AutoShoot, 0);
  withSettings = true;
  open();
  // Its panel is off, so MM_Setting has not started, yet the stored values must already be in
  // PlayerPref and on the switch.
  ASSERT_FALSE(settings->started());

  EXPECT_FALSE(PlayerPref::IsSoundOn);
  EXPECT_FALSE(PlayerPref::AutoFire);
  EXPECT_FALSE(soundSwitch->isOn());

  run("MenuToSetting");
  ASSERT_TRUE(settings->started());
  // The switch is readied while the panel is closed, and the component starts later, on opening; a
  // second listener added then would handle each press twice.
  EXPECT_EQ(soundSwitch->onValueChanged.listenerCount(), 1u) << "readied once";
  soundSwitch->press();
  EXPECT_TRUE(PlayerPref::IsSoundOn);
  EXPECT_EQ(prefs().getInt(StoredKeys::Sound), 1);
}

TEST_F(MenuPanelsTest, ABalancePopUpStaysWhileItsCountRunsAndGoesOnceItRests) {
  open();
  SceneObject& manager = *engine.find("/MenuManager");
  for (const char* operation : {"QuestMedalA", "ShopCashA", "ShopMedalA"}) {
    // Exactly one component answers these names, unlike the transitions, some of which the main
    // menu answers too.
    ASSERT_EQ(engine.send(manager, operation), 1) << operation;
  }
  frames(30);
  for (const char* name : {"QuestMedal", "ShopCash", "ShopMedal"}) {
    EXPECT_EQ(panel(name).state(), PanelSlide::State::In) << name;
  }

  // The cash keeps counting, one step a frame, for longer than a pop-up rests.
  for (int step = 0; step < 60; ++step) {
    // Sending again each frame keeps the cash pop-up in, while the other two, not sent again,
    // start to leave within these 60 frames.
    engine.send(manager, "ShopCashA");
    frames(1);
  }
  EXPECT_EQ(panel("ShopCash").state(), PanelSlide::State::In);
  for (const char* name : {"QuestMedal", "ShopMedal"}) {
    // Not being In is all that is asked, as a pop-up may still be sliding out here.
    EXPECT_NE(panel(name).state(), PanelSlide::State::In) << name << " rested and went";
  }

  settle();
  for (const char* name : {"QuestMedal", "ShopCash", "ShopMedal"}) {
    EXPECT_EQ(panel(name).state(), PanelSlide::State::Out) << name;
  }
}

TEST_F(MenuPanelsTest, AMissingPanelIsNamedAndTheOthersStillMove) {
  open();
  // Only the link is cut; the Quest object stays under the canvas, so panelsIn() can still look it
  // up.
  menu->Quest = nullptr;
  run("MenuToQuest");
  EXPECT_TRUE(log.contains("MM_Animation on /MenuManager: no Quest panel to slide"));
  EXPECT_EQ(menu->status, "Quest");
  // The main panel has left and nothing came in its place.
  EXPECT_TRUE(panelsIn().empty());
}

}  // namespace
}  // namespace rl::test
