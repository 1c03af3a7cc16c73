#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/nav/NavMeshBaker.h"
#include "platform/nav/NavMeshSettings.h"

namespace rl {

/// FNV-1a 64 of the bake input: every vertex, every index and every setting, so a cached
/// mesh is reused only for exactly the geometry and character it was baked for.
uint64_t navMeshInputHash(const NavMeshInput& input, const NavMeshSettings& settings);

/// Baked navigation meshes kept on disk between runs, one file per input hash
/// ("<hash>.navmesh"), so a slow bake is paid once per level and machine.
/// A file is a small header (magic, format version, hash, size, checksum) and the tile
/// data; one that fails any check is logged, deleted and reported as missing.
class NavMeshCache {
 public:
  explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path fileFor(uint64_t hash) const;

  /// The stored tile data for this input, or nothing (no file, or a bad one, logged).
  std::optional<std::vector<unsigned char>> load(uint64_t hash) const;
  /// Stores tile data; written to a temporary file and renamed, so a crash mid-write never
  /// leaves a half file under the real name. False (logged) when the folder is unusable.
  bool store(uint64_t hash, const std::vector<unsigned char>& data) const;
  /// Deletes a stored file that turned out unusable after loading.
  void discard(uint64_t hash) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace rl
