#include "platform/nav/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace rl {

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// Bump when the bake or the file layout changes: old files then simply stop matching.
constexpr uint32_t kFormatVersion = 1;
constexpr std::array<char, 8> kMagic = {'R', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
// Tile data larger than this is not a navigation mesh of ours.
constexpr uint64_t kMaxDataSize = 512ull * 1024 * 1024;

struct FileHeader {
  std::array<char, 8> magic;
  uint32_t version;
  uint32_t reserved;
  uint64_t hash;
  uint64_t dataSize;
  uint64_t checksum;
};

uint64_t fnv1a(uint64_t h, const void* bytes, size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= kFnvPrime;
  }
  return h;
}

template <class T>
uint64_t fnv1aValue(uint64_t h, const T& value) {
  return fnv1a(h, &value, sizeof(value));
}

uint64_t align4(uint64_t n) {
  return (n + 3) & ~uint64_t{3};
}

/// Why tile data cannot be handed to Detour, or null when it can: Detour trusts the counts
/// in the tile header, so they must describe exactly the bytes there are, and every
/// polygon corner must be one of the tile's vertices.
const char* tileProblem(const std::vector<unsigned char>& data) {
  if (data.size() < sizeof(dtMeshHeader)) {
    return "tile shorter than its header";
  }
  dtMeshHeader header;
  std::memcpy(&header, data.data(), sizeof(header));
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
    return "not a navigation tile of this version";
  }
  const int counts[] = {header.polyCount,       header.vertCount,       header.maxLinkCount,
                        header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                        header.bvNodeCount,     header.offMeshConCount};
  for (int n : counts) {
    if (n < 0) {
      return "tile counts out of range";
    }
  }
  auto section = [](uint64_t size, int count) {
    return align4(size * static_cast<uint64_t>(count));
  };
  const uint64_t polysAt =
      align4(sizeof(dtMeshHeader)) + section(sizeof(float) * 3, header.vertCount);
  const uint64_t expected = polysAt + section(sizeof(dtPoly), header.polyCount) +
                            section(sizeof(dtLink), header.maxLinkCount) +
                            section(sizeof(dtPolyDetail), header.detailMeshCount) +
                            section(sizeof(float) * 3, header.detailVertCount) +
                            section(4, header.detailTriCount) +
                            section(sizeof(dtBVNode), header.bvNodeCount) +
                            section(sizeof(dtOffMeshConnection), header.offMeshConCount);
  if (expected != data.size()) {
    return "tile sections do not add up to its size";
  }
  for (int i = 0; i < header.polyCount; ++i) {
    dtPoly poly;
    std::memcpy(&poly, data.data() + polysAt + sizeof(dtPoly) * static_cast<uint64_t>(i),
                sizeof(poly));
    if (poly.vertCount > DT_VERTS_PER_POLYGON) {
      return "tile polygon with too many corners";
    }
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= header.vertCount) {
        return "tile polygon corner out of range";
      }
    }
  }
  return nullptr;
}

}  // namespace

uint64_t navMeshInputHash(const NavMeshInput& input, const NavMeshSettings& settings) {
  uint64_t h = fnv1aValue(kFnvOffset, kFormatVersion);
  const uint64_t nverts = input.vertices.size();
  const uint64_t nindices = input.indices.size();
  h = fnv1aValue(h, nverts);
  h = fnv1a(h, input.vertices.data(), input.vertices.size() * sizeof(Vec3));
  h = fnv1aValue(h, nindices);
  h = fnv1a(h, input.indices.data(), input.indices.size() * sizeof(int));
  for (float v : {settings.agentRadius, settings.agentHeight, settings.agentClimb,
                  settings.agentSlope, settings.cellSize, settings.cellHeight}) {
    h = fnv1aValue(h, v);
  }
  return h;
}

std::filesystem::path NavMeshCache::fileFor(uint64_t hash) const {
  return folder_ / fmt::format("{:016x}.navmesh", hash);
}

std::optional<std::vector<unsigned char>> NavMeshCache::load(uint64_t hash) const {
  const std::filesystem::path file = fileFor(hash);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    return std::nullopt;
  }

  auto reject = [&](std::string_view why) -> std::optional<std::vector<unsigned char>> {
    Log::warning("navigation cache {}: {}; baking again", file.string(), why);
    std::filesystem::remove(file, ec);
    return std::nullopt;
  };

  std::ifstream in(file, std::ios::binary);
  FileHeader header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof(header))) {
    return reject("shorter than its header");
  }
  if (header.magic != kMagic) {
    return reject("not a navigation mesh file");
  }
  if (header.version != kFormatVersion) {
    return reject("made by another version of the game");
  }
  if (header.hash != hash) {
    return reject("made for other level geometry");
  }
  const uint64_t fileSize = std::filesystem::file_size(file, ec);
  if (ec || header.dataSize == 0 || header.dataSize > kMaxDataSize ||
      fileSize != sizeof(header) + header.dataSize) {
    return reject("size does not match its header");
  }
  std::vector<unsigned char> data(static_cast<size_t>(header.dataSize));
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    return reject("could not be read");
  }
  if (fnv1a(kFnvOffset, data.data(), data.size()) != header.checksum) {
    return reject("contents damaged (checksum mismatch)");
  }
  if (const char* problem = tileProblem(data)) {
    return reject(problem);
  }
  return data;
}

bool NavMeshCache::store(uint64_t hash, const std::vector<unsigned char>& data) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    Log::warning("navigation cache {}: cannot create the folder: {}", folder_.string(),
                 ec.message());
    return false;
  }
  const std::filesystem::path file = fileFor(hash);
  std::filesystem::path temp = file;
  temp += ".tmp";
  FileHeader header{kMagic, kFormatVersion, 0,
                    hash,   data.size(),    fnv1a(kFnvOffset, data.data(), data.size())};
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out.flush()) {
      Log::warning("navigation cache {}: cannot write the file", temp.string());
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::warning("navigation cache {}: cannot store the file: {}", file.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

void NavMeshCache::discard(uint64_t hash) const {
  std::error_code ec;
  std::filesystem::remove(fileFor(hash), ec);
}

}  // namespace rl
