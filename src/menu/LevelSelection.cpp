#include "menu/LevelSelection.h"

namespace rl {

void LevelSelection::start() {}
void LevelSelection::update() {}
void LevelSelection::Btn_Next_level() {}
void LevelSelection::Btn_Back_level() {}
void LevelSelection::Btn_car_next() {}
void LevelSelection::Btn_car_back() {}
void LevelSelection::Btn_buy() {}
void LevelSelection::soundonoff() {}

}  // namespace rl
