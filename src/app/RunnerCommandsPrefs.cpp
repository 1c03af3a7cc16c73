#include "app/Runner.h"

namespace rl {

void appendPrefsCommands(std::vector<RunnerCommand>& commands, std::vector<RunnerProbe>& probes) {
  (void)commands;
  (void)probes;
}

}  // namespace rl
