#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelSlide.h"

namespace rl {

class Engine;

/// Moves between the menu's panels, remembers which one is open and takes the back key on
/// the menu: from any panel but the main one it leads back to the main panel. It sits on the
/// menu's root object beside the main menu.
class MM_Animation : public Component {
 public:
  static constexpr const char* kTypeName = "MM_Animation";

  // The open panel, as `status` names it.
  static constexpr const char* kMenu = "Menu";
  static constexpr const char* kLevelSelection = "Levelselection";
  static constexpr const char* kShop = "Shop";
  static constexpr const char* kScore = "Score";
  static constexpr const char* kStore = "Store";
  static constexpr const char* kQuest = "Quest";
  static constexpr const char* kSetting = "setting";

  Ref<Canvas> m_Canvas;
  Ref<PanelSlide> MainMenu;
  Ref<PanelSlide> Store;
  Ref<PanelSlide> Shop;
  Ref<PanelSlide> Quest;
  Ref<PanelSlide> LevelSelection;
  Ref<PanelSlide> Score;
  Ref<PanelSlide> Setting;
  Ref<PanelSlide> QuestMedal;
  Ref<PanelSlide> ShopMedal;
  Ref<PanelSlide> ShopCash;
  /// Shown again when the back key leaves the statistics, store, quest or settings panel.
  Ref<SceneObject> Fire;
  /// The open panel.
  std::string status = kMenu;
  Ref<SceneObject> Exit_window;
  /// Seconds of real time a balance pop-up stays up after the counter's last step before
  /// it slides away again.
  float popSeconds = 0.6f;

  template <class V>
  void fields(V& v) {
    v("m_Canvas", m_Canvas);
    v("MainMenu", MainMenu);
    v("Store", Store);
    v("Shop", Shop);
    v("Quest", Quest);
    v("LevelSelection", LevelSelection);
    v("Score", Score);
    v("Setting", Setting);
    v("QuestMedal", QuestMedal);
    v("ShopMedal", ShopMedal);
    v("ShopCash", ShopCash);
    v("Fire", Fire);
    v("status", status);
    v("Exit_window", Exit_window);
    v("popSeconds", popSeconds);
  }

  template <class M>
  static void methods(M& m) {
    m("MenuToLevelSelection", &MM_Animation::MenuToLevelSelection);
    m("LevelSelectionToMenu", &MM_Animation::LevelSelectionToMenu);
    m("MenuToShop", &MM_Animation::MenuToShop);
    m("ShopToMenu", &MM_Animation::ShopToMenu);
    m("MenuToScore", &MM_Animation::MenuToScore);
    m("ScoreToMenu", &MM_Animation::ScoreToMenu);
    m("MenuToStore", &MM_Animation::MenuToStore);
    m("StoreToMenu", &MM_Animation::StoreToMenu);
    m("ShopToStore", &MM_Animation::ShopToStore);
    m("MenuToQuest", &MM_Animation::MenuToQuest);
    m("QuestToMenu", &MM_Animation::QuestToMenu);
    m("MenuToSetting", &MM_Animation::MenuToSetting);
    m("SettingToMenu", &MM_Animation::SettingToMenu);
    m("QuestMedalA", &MM_Animation::QuestMedalA);
    m("ShopCashA", &MM_Animation::ShopCashA);
    m("ShopMedalA", &MM_Animation::ShopMedalA);
  }

  /// The menu runs its own transitions: the kit's automatic play goes off.
  void awake() override;
  /// Readies the settings on the settings panel, then the main panel slides in and the
  /// canvas takes taps.
  void start() override;
  /// The back key, when let go, leads back from the open panel.
  void update() override;

  void MenuToLevelSelection();
  void LevelSelectionToMenu();
  void MenuToShop();
  void ShopToMenu();
  void MenuToScore();
  void ScoreToMenu();
  void MenuToStore();
  void StoreToMenu();
  void ShopToStore();
  void MenuToQuest();
  void QuestToMenu();
  void MenuToSetting();
  void SettingToMenu();
  /// Short pops of the balance labels while they count.
  void QuestMedalA();
  void ShopCashA();
  void ShopMedalA();

  /// True when this frame's back key belongs to the menu of `engine`: a panel other than
  /// the main one is open, or the menu has just led back from one. The game-wide back key
  /// handler leaves such a press alone.
  static bool holdsBackKey(const Engine& engine);

 private:
  /// The main panel goes, `panel` (the field named `field`) comes, and `opened` is open.
  void leaveMenuFor(const Ref<PanelSlide>& panel, const char* field, const char* opened);
  /// The main panel comes back, `panel` goes.
  void returnToMenu(const Ref<PanelSlide>& panel, const char* field);
  void slideIn(const Ref<PanelSlide>& panel, const char* field);
  /// A balance pop-up comes up (or stays up) and is due back out `popSeconds` from now.
  void popUp(const Ref<PanelSlide>& panel, const char* field, double& dueOut);
  void sendBackPopUpsDue();
  void slideOut(const Ref<PanelSlide>& panel, const char* field);
  PanelSlide* panelOrWarn(const Ref<PanelSlide>& panel, const char* field) const;
  void showFire();
  void hideShopStage();

  /// Frame in which the back key last led back to the main panel.
  uint64_t backKeyFrame_ = UINT64_MAX;
  // When each pop-up goes back out, on the real-time clock; below 0 while it is away.
  double questMedalOut_ = -1;
  double shopCashOut_ = -1;
  double shopMedalOut_ = -1;
};

}  // namespace rl
