#include "menu/MM_Animation.h"

#include "menu/MM_Setting.h"
#include "menu/MM_manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiService.h"

namespace rl {

void MM_Animation::awake() {
  // The menu slides its panels itself; a panel switched on must not also slide in alone.
  if (UiService* ui = engine().service<UiService>()) {
    ui->setPanelAutoPlay(false);
  }
}

void MM_Animation::start() {
  // The settings panel is off until opened; its stored settings count from the start.
  if (Setting) {
    if (MM_Setting* settings = Setting->object().componentInChildren<MM_Setting>(true)) {
      settings->getReady();
    }
  }
  slideIn(MainMenu, "MainMenu");
  if (m_Canvas) {
    m_Canvas->raycasterEnabled = true;
  } else {
    Log::warning("MM_Animation on {}: no canvas, so the menu may not take taps", object().path());
  }
}

void MM_Animation::update() {
  sendBackPopUpsDue();
  const Input* input = engine().service<Input>();
  if (input == nullptr || !input->backPressed()) {
    return;
  }
  if (status == kLevelSelection) {
    LevelSelectionToMenu();
  } else if (status == kShop) {
    hideShopStage();
    ShopToMenu();
  } else if (status == kScore) {
    ScoreToMenu();
    showFire();
  } else if (status == kStore) {
    // The store's offers change the balances the main panel shows, as its Back button knows.
    if (MM_manager* menu = object().component<MM_manager>()) {
      menu->ResetDoler();
    }
    StoreToMenu();
    showFire();
  } else if (status == kQuest) {
    QuestToMenu();
    showFire();
  } else if (status == kSetting) {
    SettingToMenu();
    showFire();
  } else {
    return;  // the main panel: the game-wide back key handler has the press
  }
  backKeyFrame_ = engine().time().frameCount;
}

void MM_Animation::MenuToLevelSelection() {
  leaveMenuFor(LevelSelection, "LevelSelection", kLevelSelection);
}
void MM_Animation::LevelSelectionToMenu() {
  returnToMenu(LevelSelection, "LevelSelection");
}
void MM_Animation::MenuToShop() {
  leaveMenuFor(Shop, "Shop", kShop);
}
void MM_Animation::ShopToMenu() {
  returnToMenu(Shop, "Shop");
}
void MM_Animation::MenuToScore() {
  leaveMenuFor(Score, "Score", kScore);
}
void MM_Animation::ScoreToMenu() {
  returnToMenu(Score, "Score");
}
void MM_Animation::MenuToStore() {
  leaveMenuFor(Store, "Store", kStore);
}
void MM_Animation::StoreToMenu() {
  returnToMenu(Store, "Store");
}
void MM_Animation::ShopToStore() {
  slideOut(Shop, "Shop");
  slideIn(Store, "Store");
  status = kStore;
}
void MM_Animation::MenuToQuest() {
  leaveMenuFor(Quest, "Quest", kQuest);
}
void MM_Animation::QuestToMenu() {
  returnToMenu(Quest, "Quest");
}
void MM_Animation::MenuToSetting() {
  leaveMenuFor(Setting, "Setting", kSetting);
}
void MM_Animation::SettingToMenu() {
  returnToMenu(Setting, "Setting");
}

void MM_Animation::QuestMedalA() {
  popUp(QuestMedal, "QuestMedal", questMedalOut_);
}
void MM_Animation::ShopCashA() {
  popUp(ShopCash, "ShopCash", shopCashOut_);
}
void MM_Animation::ShopMedalA() {
  popUp(ShopMedal, "ShopMedal", shopMedalOut_);
}

// The counter calls a pop-up on every step of its count, so it stays up while the figure
// runs and goes once the count has rested for `popSeconds`.
void MM_Animation::popUp(const Ref<PanelSlide>& panel, const char* field, double& dueOut) {
  slideIn(panel, field);
  dueOut = engine().time().realtimeSinceStartup + popSeconds;
}

void MM_Animation::sendBackPopUpsDue() {
  const double now = engine().time().realtimeSinceStartup;
  const auto sendBack = [&](const Ref<PanelSlide>& panel, const char* field, double& dueOut) {
    if (dueOut >= 0 && now >= dueOut) {
      dueOut = -1;
      slideOut(panel, field);
    }
  };
  sendBack(QuestMedal, "QuestMedal", questMedalOut_);
  sendBack(ShopCash, "ShopCash", shopCashOut_);
  sendBack(ShopMedal, "ShopMedal", shopMedalOut_);
}

bool MM_Animation::holdsBackKey(const Engine& engine) {
  const MM_Animation* menu = engine.findComponent<MM_Animation>();
  if (menu == nullptr || !menu->isActiveAndEnabled()) {
    return false;
  }
  const bool onMainPanel = menu->status.empty() || menu->status == kMenu;
  // Within the frame the menu may already have led back to the main panel before the
  // game-wide handler reads the same press.
  return !onMainPanel || menu->backKeyFrame_ == engine.time().frameCount;
}

void MM_Animation::leaveMenuFor(const Ref<PanelSlide>& panel, const char* field,
                                const char* opened) {
  slideOut(MainMenu, "MainMenu");
  slideIn(panel, field);
  status = opened;
}

void MM_Animation::returnToMenu(const Ref<PanelSlide>& panel, const char* field) {
  slideIn(MainMenu, "MainMenu");
  slideOut(panel, field);
  status = kMenu;
}

void MM_Animation::slideIn(const Ref<PanelSlide>& panel, const char* field) {
  if (PanelSlide* slide = panelOrWarn(panel, field)) {
    slide->MoveIn();
  }
}

void MM_Animation::slideOut(const Ref<PanelSlide>& panel, const char* field) {
  if (PanelSlide* slide = panelOrWarn(panel, field)) {
    slide->MoveOut();
  }
}

PanelSlide* MM_Animation::panelOrWarn(const Ref<PanelSlide>& panel, const char* field) const {
  PanelSlide* slide = panel.get();
  if (slide == nullptr) {
    Log::warning("MM_Animation on {}: no {} panel to slide", object().path(), field);
  }
  return slide;
}

void MM_Animation::showFire() {
  if (Fire) {
    Fire->setActive(true);
  }
}

void MM_Animation::hideShopStage() {
  // The main menu beside it hides the shop's gun stage.
  if (MM_manager* menu = component<MM_manager>()) {
    menu->ShoptoMenu();
  } else {
    Log::warning("MM_Animation on {}: no MM_manager on its object to put the shop's stage away",
                 object().path());
  }
}

}  // namespace rl
