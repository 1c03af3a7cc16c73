#pragma once

#include <filesystem>

namespace rl {

class Engine;
class GameWindow;

/// Adds the layers a player needs over the 3-D world, in order: the settings panel's
/// capture of a key to bind (which sees events first while a row waits for one), the interface with
/// the host's screens (which sees events first, so it takes the clicks that land on it), then the
/// keyboard, mouse and pads, with the binding table from the data and the player's own table in
/// `saveDir` (empty: the default save folder), then the sound. An interface that cannot be readied
/// is named in one warning and the game plays on without it; so is a missing sound device, and the
/// game plays on silent.
void addPlayLayers(GameWindow& window, Engine& engine, const std::filesystem::path& saveDir);

}  // namespace rl
