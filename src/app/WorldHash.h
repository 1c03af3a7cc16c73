#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rl {

class Engine;

/// One part of the world's fingerprint: what it covers ("clocks", "object /GP_Manager",
/// "state PlayerPref", "prefs", "random") and its hash.
struct WorldHashPart {
  std::string what;
  uint64_t hash = 0;
};

/// A fingerprint of the running world, to check that two runs given the same seed and the
/// same input stay the same frame by frame (the determinism test; replays of recorded
/// play). It covers the clocks and the active scene, the random source's state, every
/// object (name, tag, layer, switches, local pose) with every component's fields as its
/// type's field list writes them, the game state record and the preference store.
///
/// Numbers go in bit for bit, so the smallest drift shows; everything is walked in an
/// order that depends only on what the world holds and in what order it was made (objects
/// from the top down as listed, fields as their lists name them, stored keys sorted),
/// never on addresses or hash-table order, so new object and component types need
/// nothing here.
class WorldHash {
 public:
  /// The whole world in one number.
  static uint64_t of(Engine& engine);
  /// The same, part by part in walking order, to name what two runs first differ in.
  static std::vector<WorldHashPart> parts(Engine& engine);
  /// The one number made from a list of parts, as `of` makes it.
  static uint64_t combine(const std::vector<WorldHashPart>& parts);
};

}  // namespace rl
