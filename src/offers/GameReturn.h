#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rl {

/// The back key for the whole run of the program: a first press shows a short toast
/// asking for a second one, and a second press within 3 s quits the game.
class GameReturn : public Component {
 public:
  static constexpr const char* kTypeName = "GameReturn";
  /// Seconds of real time a second press has to quit.
  static constexpr float kQuitWindow = 3.0f;
  /// The toast's text, a string-table key.
  static constexpr const char* kToastText = "再次点击返回退出游戏";

  /// True while a second back press would quit.
  bool isColos = false;

  template <class V>
  void fields(V& v) {
    v("isColos", isColos);
  }
  template <class M>
  static void methods(M& m) {
    m("SetColos", &GameReturn::SetColos);
  }

  /// The handler of `engine`, if one has come up.
  static GameReturn* instance(const Engine& engine);

  void awake() override;
  void update() override;

  /// The quit window has passed: the next press only asks again.
  void SetColos();

 private:
  static inline Ref<GameReturn> _ins;

  void quitGame();
  void askForSecondPress();
  void showToast(const std::string& message);
  Sequence closeQuitWindowLater();

  uint64_t windowSequence_ = 0;
};

}  // namespace rl
