#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rl {

class SceneObject;

/// The mission's head-up display: counters, bars, crosshair and the groups of controls
/// the mission manager shows and hides.
struct GP_MainC {
  Ref<Text> TxtCash;
  Ref<Text> TxtMedal;
  Ref<Text> TxtHealth;
  Ref<Text> TxtBulletLeft;
  Ref<Text> TxtTime;
  Ref<Text> TxtKill;
  Ref<Text> TxtAmmo;
  Ref<Text> TxtGarnade;
  Ref<Text> TxtArmor;
  /// The armour timer bar (a filled image).
  Ref<Image> ImgArmor;
  Ref<Image> PowerBar;
  Ref<SceneObject> crossHair1;
  Ref<SceneObject> crossCentre;
  /// The in-mission menu buttons.
  Ref<SceneObject> Menu;
  /// The pause panel.
  Ref<SceneObject> Pause;
  Ref<SceneObject> Minimap;
  /// The touch controls.
  Ref<SceneObject> FPSMenu;
  /// Shown while an armour is on.
  Ref<SceneObject> GlowArmor;
  /// The health bar; its children "bar_simple" and "bar_glow" are the normal and low bars.
  Ref<SceneObject> powerbar;
  /// Offers an armour when the player has none.
  Ref<SceneObject> ArmorAds;
  /// The low-health warning.
  Ref<SceneObject> healthanimation;

  template <class V>
  void fields(V& v) {
    v("TxtCash", TxtCash);
    v("TxtMedal", TxtMedal);
    v("TxtHealth", TxtHealth);
    v("TxtBulletLeft", TxtBulletLeft);
    v("TxtTime", TxtTime);
    v("TxtKill", TxtKill);
    v("TxtAmmo", TxtAmmo);
    v("TxtGarnade", TxtGarnade);
    v("TxtArmor", TxtArmor);
    v("ImgArmor", ImgArmor);
    v("PowerBar", PowerBar);
    v("crossHair1", crossHair1);
    v("crossCentre", crossCentre);
    v("Menu", Menu);
    v("Pause", Pause);
    v("Minimap", Minimap);
    v("FPSMenu", FPSMenu);
    v("GlowArmor", GlowArmor);
    v("powerbar", powerbar);
    v("ArmorAds", ArmorAds);
    v("healthanimation", healthanimation);
  }
};

/// The sniper scope view: its overlay, the controls hidden while zoomed, the zoom slider
/// and the camera that draws the held gun.
struct Zoom {
  Ref<SceneObject> Zoomimage;
  Ref<SceneObject> MainMenu;
  Ref<SceneObject> Jump;
  Ref<SceneObject> garnade;
  Ref<SceneObject> Gun;
  Ref<SceneObject> MoveInput;
  Ref<Slider> ZoomSlider;
  Ref<Camera> WeaponCamera;

  template <class V>
  void fields(V& v) {
    v("Zoomimage", Zoomimage);
    v("MainMenu", MainMenu);
    v("Jump", Jump);
    v("garnade", garnade);
    v("Gun", Gun);
    v("MoveInput", MoveInput);
    v("ZoomSlider", ZoomSlider);
    v("WeaponCamera", WeaponCamera);
  }
};

/// The mission-complete panel.
struct GP_GameComplete {
  Ref<Text> TxtCash;
  Ref<Text> TxtQuest;
  Ref<Text> Hint;
  Ref<SceneObject> Gamecompleted;

  template <class V>
  void fields(V& v) {
    v("TxtCash", TxtCash);
    v("TxtQuest", TxtQuest);
    v("Hint", Hint);
    v("Gamecompleted", Gamecompleted);
  }
};

/// The pause panel and the mission music.
struct GP_GamePause {
  Ref<Text> hint;
  Ref<SceneObject> Pause;
  Ref<AudioSource> music;

  template <class V>
  void fields(V& v) {
    v("hint", hint);
    v("Pause", Pause);
    v("music", music);
  }
};

/// The game-over panel.
struct GP_GameOver {
  Ref<SceneObject> GameOver;
  Ref<Text> Cash;
  Ref<Text> Quest;
  Ref<Text> Hint;

  template <class V>
  void fields(V& v) {
    v("GameOver", GameOver);
    v("Cash", Cash);
    v("Quest", Quest);
    v("Hint", Hint);
  }
};

/// This mission's extra task: a timed task turns the clock into a countdown and adds
/// its units to what completes the mission.
struct GP_MissionInfo {
  /// Minutes allowed for the timed task.
  int TotalExtraItemTime = 0;
  bool IsExtraItemPick = false;
  /// Units of the extra task required.
  int TotalExtraItemPick = 0;

  template <class V>
  void fields(V& v) {
    v("TotalExtraItemTime", TotalExtraItemTime);
    v("IsExtraItemPick", IsExtraItemPick);
    v("TotalExtraItemPick", TotalExtraItemPick);
  }
};

}  // namespace rl
