#include "menu/MM_Setting.h"

namespace rl {

void MM_Setting::start() {}
void MM_Setting::Sound(bool value) {
  static_cast<void>(value);
}
void MM_Setting::Music(bool value) {
  static_cast<void>(value);
}
void MM_Setting::Quality(bool value) {
  static_cast<void>(value);
}
void MM_Setting::Auto_shoot(bool value) {
  static_cast<void>(value);
}
void MM_Setting::ValueChangeCheck() {}
void MM_Setting::defaultsetting() {}

}  // namespace rl
