#include "offers/ExtraItemADs.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/ui/PanelSlide.h"
#include "state/PlayerPref.h"

namespace rl {

void ExtraItemADs::healthPick_in() {
  showNotice(healthEquiped, AudioSwipe, "healthPick_out", noticeSeconds);
}
void ExtraItemADs::healthPick_out() {
  hideNotice(healthEquiped);
}

void ExtraItemADs::ammoPick_in() {
  showNotice(AmmoEquiped, AudioSwipe, "ammoPick_out", noticeSeconds);
}
void ExtraItemADs::ammoPick_out() {
  hideNotice(AmmoEquiped);
}

void ExtraItemADs::armorPick_in() {
  showNotice(armorEquiped, AudioSwipe, "armorPick_out", noticeSeconds);
}
void ExtraItemADs::armorPick_out() {
  hideNotice(armorEquiped);
}

void ExtraItemADs::healthfull_in() {
  showNotice(healthFull, AudioSwipe, "healthFull_out", noticeSeconds);
}
void ExtraItemADs::healthFull_out() {
  hideNotice(healthFull);
}

void ExtraItemADs::headshoot_in() {
  showNotice(HeadShoot, AudioHeadShoot, "headshoot_out", headShotSeconds);
}
void ExtraItemADs::headshoot_out() {
  hideNotice(HeadShoot);
}

void ExtraItemADs::MagazineFull_in() {
  showNotice(MagazineFull, AudioSwipe, "MagazineFull_out", noticeSeconds);
}
void ExtraItemADs::MagazineFull_out() {
  hideNotice(MagazineFull);
}

void ExtraItemADs::FreeGrenade_in() {
  showNotice(FreeGrenade, AudioSwipe, "FreeGrenade_out", noticeSeconds);
}
void ExtraItemADs::FreeGrenade_out() {
  hideNotice(FreeGrenade);
}

void ExtraItemADs::MinesNearby_in() {
  showNotice(TextMinesNearby, AudioSwipe, "Minesnearby_out", noticeSeconds);
}
void ExtraItemADs::Minesnearby_out() {
  hideNotice(TextMinesNearby);
}

void ExtraItemADs::ExtraTextShow_in() {
  showNotice(TextExtraWarning, AudioSwipe, "ExtraTextShow_out", noticeSeconds);
}
void ExtraItemADs::ExtraTextShow_out() {
  hideNotice(TextExtraWarning);
}

void ExtraItemADs::EnjoyingWindwoAnimate_in() {
  Log::info("enjoying window");
}

void ExtraItemADs::showNotice(const Ref<PanelSlide>& panel, const Ref<AudioSource>& sound,
                              const char* hideMethod, float seconds) {
  if (sound && PlayerPref::IsSoundOn) {
    sound->Play();
  }
  if (panel) {
    panel->MoveIn();
  }
  // A notice shown again before it has gone gets a hide of its own.
  callLater(hideMethod, seconds);
}

void ExtraItemADs::hideNotice(const Ref<PanelSlide>& panel) {
  if (panel) {
    panel->MoveOut();
  }
}

}  // namespace rl
