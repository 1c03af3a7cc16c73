#pragma once

#include <memory>
#include <vector>

namespace rl {

class Engine;
class SceneObject;

/// Deep-copies an object tree: objects, transforms, components and their designer fields.
/// References that point inside the tree are remapped to the copy; references outside
/// keep their target. The copies are appended to `out` (parents first) and are not yet
/// alive; the root copy has no parent. Returns the root copy.
SceneObject* cloneTree(Engine& engine, const SceneObject& original,
                       std::vector<std::unique_ptr<SceneObject>>& out);

}  // namespace rl
