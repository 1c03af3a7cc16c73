#include "offers/GameReturn.h"

#include "menu/MM_Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "text/Localization.h"

namespace rl {

GameReturn* GameReturn::instance(const Engine& engine) {
  GameReturn* handler = _ins.get();
  if (handler == nullptr || &handler->engine() != &engine) {
    return nullptr;
  }
  return handler;
}

void GameReturn::awake() {
  // One handler for the whole run: a scene that brings another (the menu, loaded again)
  // loses its copy.
  GameReturn* first = _ins.get();
  if (first != nullptr && first != this && &first->engine() == &engine() &&
      !first->object().isDestroying()) {
    engine().destroy(object());
    return;
  }
  _ins = Ref<GameReturn>(this);
  object().setKeepAcrossScenes(true);
  if (object().parent() != nullptr) {
    Log::warning("GameReturn on {}: only a top-level object survives scene changes",
                 object().path());
  }
}

void GameReturn::update() {
  const Input* input = engine().service<Input>();
  if (input == nullptr || !input->getKeyDown(Key::Escape)) {
    return;
  }
  if (MM_Animation::holdsBackKey(engine())) {
    return;  // the menu leads back from an open panel; this press is not a step to quitting
  }
  if (isColos) {
    quitGame();
  } else {
    askForSecondPress();
  }
}

void GameReturn::SetColos() {
  isColos = false;
}

void GameReturn::quitGame() {
  Log::info("back key pressed twice: the game quits");
  engine().requestQuit();
}

void GameReturn::askForSecondPress() {
  isColos = true;
  showToast(Localization::Get(&object(), kToastText));
  // Real time: the window closes on time even while the game is paused (time scale 0).
  stopSequence(windowSequence_);
  windowSequence_ = startSequence(closeQuitWindowLater());
}

void GameReturn::showToast(const std::string& message) {
  // The host shows toasts; with no host there is nowhere to show one.
  if (Host* host = engine().service<Host>()) {
    host->call("showToastMsg", {message});
  }
}

Sequence GameReturn::closeQuitWindowLater() {
  co_await waitReal(kQuitWindow);
  SetColos();
}

}  // namespace rl
