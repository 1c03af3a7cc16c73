#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/core/Json.h"

namespace rl {

/// `ridgeline-tools combine SCENE OBJECT`: loads a scene or template file of a data folder
/// through the engine as the game loads it, combines the meshes below OBJECT (a path from
/// the top of the file, "/Level/HouseLaneWest1") with a MeshCombiner and writes the result
/// back into the file: the combined mesh on OBJECT's MeshFilter, spelled out in its
/// object's own space, the materials on its MeshRenderer; the children lose only their
/// MeshFilter and MeshRenderer (colliders, tags and the rest stay) and a child left with
/// nothing at all goes. What was merged is written to `out`; a refusal is one line on
/// `err`, a non-zero result and the file as it was.
int runCombineCommand(const std::filesystem::path& sceneFile, const std::string& objectPath,
                      std::ostream& out, std::ostream& err);

/// `doc` as text laid out as `originalText` is (one line, one object per line, or spread
/// with its indent), so a rewritten file changes only where its content does.
std::string writeInLayoutOf(const Json& doc, const std::string& originalText);

/// The tool's command line: `combine SCENE OBJECT`, `--help`.
int runLevelTools(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace rl
