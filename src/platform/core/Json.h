#pragma once

#include <nlohmann/json.hpp>

namespace rl {

/// Scene, template and settings data as read from JSON. Objects keep their keys in file
/// order in one flat list: scene objects have a handful of keys each, and a flat list is
/// parsed, searched and freed faster than a tree of nodes.
using Json = nlohmann::ordered_json;

}  // namespace rl
