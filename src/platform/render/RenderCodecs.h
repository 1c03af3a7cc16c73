#pragma once

// Scene-data form of the shared render resources held by components. A mesh or material
// written inline in a component's fields becomes a new resource; copies of the component
// made by spawning share the same one.

#include <memory>

#include "platform/data/FieldCodecs.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rl {

/// null, or {"vertices": [[x, y, z], …], "submeshes": [[i, j, k, …]], optional "name",
/// "normals", "uv", …}. Missing normals are computed; bounds always are.
bool readJson(const Json& j, std::shared_ptr<Mesh>& out, ReadContext& ctx);
Json writeJson(const std::shared_ptr<Mesh>& mesh);

/// null, or {"name", "color", "texture", "floats": [{"name", "value"}]}.
bool readJson(const Json& j, std::shared_ptr<Material>& out, ReadContext& ctx);
Json writeJson(const std::shared_ptr<Material>& material);

}  // namespace rl
