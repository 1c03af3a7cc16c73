#include "app/Runner.h"

namespace rl {

void appendInputCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  (void)commands;
  (void)probes;
}

}  // namespace rl
