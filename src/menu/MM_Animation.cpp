#include "menu/MM_Animation.h"

namespace rl {

void MM_Animation::awake() {}
void MM_Animation::start() {}
void MM_Animation::update() {}
void MM_Animation::MenuToLevelSelection() {}
void MM_Animation::LevelSelectionToMenu() {}
void MM_Animation::MenuToShop() {}
void MM_Animation::ShopToMenu() {}
void MM_Animation::MenuToScore() {}
void MM_Animation::ScoreToMenu() {}
void MM_Animation::MenuToStore() {}
void MM_Animation::StoreToMenu() {}
void MM_Animation::ShopToStore() {}
void MM_Animation::MenuToQuest() {}
void MM_Animation::QuestToMenu() {}
void MM_Animation::MenuToSetting() {}
void MM_Animation::SettingToMenu() {}
void MM_Animation::QuestMedalA() {}
void MM_Animation::ShopCashA() {}
void MM_Animation::ShopMedalA() {}
bool MM_Animation::holdsBackKey(const Engine& engine) {
  static_cast<void>(engine);
  return false;
}
void MM_Animation::leaveMenuFor(PanelSlide* panel, const char* opened) {
  static_cast<void>(panel);
  static_cast<void>(opened);
}
void MM_Animation::returnToMenu(PanelSlide* panel) {
  static_cast<void>(panel);
}
void MM_Animation::slideIn(PanelSlide* panel) {
  static_cast<void>(panel);
}
void MM_Animation::slideOut(PanelSlide* panel) {
  static_cast<void>(panel);
}

}  // namespace rl
