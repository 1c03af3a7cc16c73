/*
 * Turns a plain name into one JSON file under a folder and reads it whole. The name is checked
 * before a path is built from it, then the file is opened, read and parsed; a step that fails logs
 * one warning and ends the read.
 */
#include "platform/anim/NamedJsonFile.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace rl {
namespace {

// Names become file names: plain names only, nothing that leaves the folder.
bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  for (char c : name) {
    // The colon is refused too because on Windows it can introduce a drive or a stream.
    if (c == '/' || c == '\\' || c == ':' || c == '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool readNamedJsonFile(const std::filesystem::path& folder, std::string_view kind,
                       std::string_view name, Json& out, std::string& fileName) {
  if (!isPlainName(name)) {
    Log::warning("{} \"{}\": not a plain name; refused", kind, name);
    return false;
  }
  const auto file = folder / fmt::format("{}.json", name);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::warning("{} \"{}\": {} cannot be read", kind, name, file.string());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  if (!parseJson(text.str(), out, why)) {
    Log::warning("{} {}: {}", kind, file.string(), why);
    return false;
  }
  // Set only after parsing succeeds, so a failed read leaves the caller's fileName as it was.
  fileName = file.string();
  return true;
}

}  // namespace rl
