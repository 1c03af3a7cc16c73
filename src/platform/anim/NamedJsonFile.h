#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace rl {

/// Reads `folder/NAME.json` for data that scene data names by a plain name (animation
/// clips, animator controllers). A name that would leave the folder, a file that cannot be
/// read or text that does not parse gives one warning naming `kind`, the name or file and
/// what was wrong, and false. On success `fileName` is the file read, for later lines.
bool readNamedJsonFile(const std::filesystem::path& folder, std::string_view kind,
                       std::string_view name, Json& out, std::string& fileName);

}  // namespace rl
