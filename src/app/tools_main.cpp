// ridgeline-tools: level preparation. `ridgeline-tools combine SCENE OBJECT` merges the
// meshes below one object of a scene or template file into one mesh on that object.

#include <iostream>

#include "app/CombineCommand.h"

int main(int argc, char** argv) {
  return rl::runLevelTools(argc, argv, std::cout, std::cerr);
}
