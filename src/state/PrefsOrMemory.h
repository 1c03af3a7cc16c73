#pragma once

#include <string>

namespace rl {

class Engine;
class Prefs;

/// The engine's preference store. An engine without one (a tool or a test that installed
/// none) gets a store in memory for the rest of the run, said once in the log, naming the
/// object that asked first: the game goes on, but nothing it writes is kept.
Prefs& prefsOrMemory(const Engine& engine, const std::string& who);

}  // namespace rl
