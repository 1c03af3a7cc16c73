#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/PanelSlide.h"
#include "platform/ui/Text.h"

namespace rl {

/// The mission's short notices (health, ammunition or armour taken, health full,
/// magazine full, head shot, free grenade, mines nearby, the extra warning), each slid in
/// with a sound and slid out again a little later. Lives on "GP_Manager".
class ExtraItemADs : public Component {
 public:
  static constexpr const char* kTypeName = "ExtraItemADs";

  Ref<PanelSlide> AmmoEquiped;
  Ref<PanelSlide> armorEquiped;
  Ref<PanelSlide> healthEquiped;
  Ref<PanelSlide> healthFull;
  Ref<PanelSlide> HeadShoot;
  Ref<PanelSlide> MagazineFull;
  Ref<PanelSlide> FreeGrenade;
  Ref<PanelSlide> TextMinesNearby;
  Ref<PanelSlide> TextExtraWarning;
  Ref<AudioSource> AudioHeadShoot;
  Ref<AudioSource> AudioSwipe;
  /// The ammunition display.
  Ref<Text> TxtAmo;
  /// Seconds a notice stays in; the head-shot notice has its own, shorter time.
  float noticeSeconds = 3;
  float headShotSeconds = 2;

  template <class V>
  void fields(V& v) {
    v("AmmoEquiped", AmmoEquiped);
    v("armorEquiped", armorEquiped);
    v("healthEquiped", healthEquiped);
    v("healthFull", healthFull);
    v("HeadShoot", HeadShoot);
    v("MagazineFull", MagazineFull);
    v("FreeGrenade", FreeGrenade);
    v("TextMinesNearby", TextMinesNearby);
    v("TextExtraWarning", TextExtraWarning);
    v("AudioHeadShoot", AudioHeadShoot);
    v("AudioSwipe", AudioSwipe);
    v("TxtAmo", TxtAmo);
    v("noticeSeconds", noticeSeconds);
    v("headShotSeconds", headShotSeconds);
  }

  template <class M>
  static void methods(M& m) {
    m("healthPick_in", &ExtraItemADs::healthPick_in);
    m("healthPick_out", &ExtraItemADs::healthPick_out);
    m("ammoPick_in", &ExtraItemADs::ammoPick_in);
    m("ammoPick_out", &ExtraItemADs::ammoPick_out);
    m("armorPick_in", &ExtraItemADs::armorPick_in);
    m("armorPick_out", &ExtraItemADs::armorPick_out);
    m("healthfull_in", &ExtraItemADs::healthfull_in);
    m("healthFull_out", &ExtraItemADs::healthFull_out);
    m("headshoot_in", &ExtraItemADs::headshoot_in);
    m("headshoot_out", &ExtraItemADs::headshoot_out);
    m("MagazineFull_in", &ExtraItemADs::MagazineFull_in);
    m("MagazineFull_out", &ExtraItemADs::MagazineFull_out);
    m("FreeGrenade_in", &ExtraItemADs::FreeGrenade_in);
    m("FreeGrenade_out", &ExtraItemADs::FreeGrenade_out);
    m("MinesNearby_in", &ExtraItemADs::MinesNearby_in);
    m("Minesnearby_out", &ExtraItemADs::Minesnearby_out);
    m("ExtraTextShow_in", &ExtraItemADs::ExtraTextShow_in);
    m("ExtraTextShow_out", &ExtraItemADs::ExtraTextShow_out);
    m("EnjoyingWindwoAnimate_in", &ExtraItemADs::EnjoyingWindwoAnimate_in);
    m("EnjoyingWindwoAnimate_out", &ExtraItemADs::EnjoyingWindwoAnimate_out);
    m("RateusAnimate_in", &ExtraItemADs::RateusAnimate_in);
    m("RateusAnimate_out", &ExtraItemADs::RateusAnimate_out);
  }

  void healthPick_in();
  void healthPick_out();
  void ammoPick_in();
  void ammoPick_out();
  void armorPick_in();
  void armorPick_out();
  void healthfull_in();
  void healthFull_out();
  void headshoot_in();
  void headshoot_out();
  void MagazineFull_in();
  void MagazineFull_out();
  void FreeGrenade_in();
  void FreeGrenade_out();
  void MinesNearby_in();
  void Minesnearby_out();
  void ExtraTextShow_in();
  void ExtraTextShow_out();

  /// The rating prompt: only a line in the log.
  void EnjoyingWindwoAnimate_in();
  void EnjoyingWindwoAnimate_out() {}
  void RateusAnimate_in() {}
  void RateusAnimate_out() {}

 private:
  void showNotice(const Ref<PanelSlide>& panel, const Ref<AudioSource>& sound,
                  const char* hideMethod, float seconds);
  static void hideNotice(const Ref<PanelSlide>& panel);
};

}  // namespace rl
