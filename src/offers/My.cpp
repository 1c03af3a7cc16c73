/*
 * Each button handler looks up the engine's GameSdkOrvel when pressed and forwards to one call.
 */
#include "offers/My.h"

#include "offers/GameSdkOrvel.h"

namespace rl {

void My::OnGameMEnu() {
  GameSdkOrvel::Instance(engine()).openGameMenu();
}

void My::OnGengDuo() {
  GameSdkOrvel::Instance(engine()).openMoreGames();
}

void My::OnGood() {
  GameSdkOrvel::Instance(engine()).openReteGame();
}

}  // namespace rl
