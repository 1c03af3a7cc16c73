#include "platform/nav/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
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

/// Reads the `index`th record of type T from a section of the tile starting at `offset`.
template <class T>
T recordAt(const std::vector<unsigned char>& data, uint64_t offset, uint64_t index) {
  T record;
  std::memcpy(&record, data.data() + offset + sizeof(T) * index, sizeof(T));
  return record;
}

/// Why tile data cannot be handed to Detour, or empty when it can. Detour trusts the tile
/// completely: the counts in its header must describe exactly the bytes there are, and
/// every index inside it (polygon corners and neighbours, links, detail meshes and their
/// triangles, bounding-volume nodes, off-mesh connections) must stay within its section,
/// or a query or an agent joining the crowd reads past the tile.
std::string tileProblem(const std::vector<unsigned char>& data) {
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
  // Detour threads its free list through the links, starting with the last one.
  if (header.maxLinkCount == 0) {
    return "tile without links";
  }
  auto section = [](uint64_t size, int count) {
    return align4(size * static_cast<uint64_t>(count));
  };
  const uint64_t polysAt =
      align4(sizeof(dtMeshHeader)) + section(sizeof(float) * 3, header.vertCount);
  const uint64_t linksAt = polysAt + section(sizeof(dtPoly), header.polyCount);
  const uint64_t detailMeshesAt = linksAt + section(sizeof(dtLink), header.maxLinkCount);
  const uint64_t detailVertsAt =
      detailMeshesAt + section(sizeof(dtPolyDetail), header.detailMeshCount);
  const uint64_t detailTrisAt = detailVertsAt + section(sizeof(float) * 3, header.detailVertCount);
  const uint64_t bvNodesAt = detailTrisAt + section(4, header.detailTriCount);
  const uint64_t offMeshAt = bvNodesAt + section(sizeof(dtBVNode), header.bvNodeCount);
  const uint64_t expected =
      offMeshAt + section(sizeof(dtOffMeshConnection), header.offMeshConCount);
  if (expected != data.size()) {
    return "tile sections do not add up to its size";
  }

  // Every corner lies inside the tile's box (a real bake puts them there): one far outside
  // it, or not a number, sends Detour's height and nearest-point searches off the tile.
  constexpr float kBoundsSlack = 1.0f;
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(header.bmin[k]) || !std::isfinite(header.bmax[k]) ||
        header.bmin[k] > header.bmax[k]) {
      return "tile bounds are not a box";
    }
  }
  auto outside = [&](uint64_t at, int count) {
    for (int i = 0; i < count; ++i) {
      const auto v = recordAt<std::array<float, 3>>(data, at, static_cast<uint64_t>(i));
      for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(v[k]) || v[k] < header.bmin[k] - kBoundsSlack ||
            v[k] > header.bmax[k] + kBoundsSlack) {
          return i;
        }
      }
    }
    return -1;
  };
  if (const int v = outside(align4(sizeof(dtMeshHeader)), header.vertCount); v >= 0) {
    return fmt::format("tile vertex {} lies outside the tile", v);
  }
  if (const int v = outside(detailVertsAt, header.detailVertCount); v >= 0) {
    return fmt::format("tile detail vertex {} lies outside the tile", v);
  }

  // Polygons below offMeshBase are ground, the rest one per off-mesh connection.
  const int groundCount = header.offMeshBase;
  if (groundCount < 0 || groundCount > header.polyCount ||
      header.polyCount - groundCount != header.offMeshConCount) {
    return fmt::format("tile off-mesh polygons start at {} of {} for {} off-mesh connections",
                       header.offMeshBase, header.polyCount, header.offMeshConCount);
  }
  if (header.detailMeshCount < groundCount) {
    return fmt::format("tile has {} detail meshes for {} polygons", header.detailMeshCount,
                       groundCount);
  }
  auto inLinks = [&](unsigned int link) {
    return link == DT_NULL_LINK || link < static_cast<unsigned int>(header.maxLinkCount);
  };
  for (int i = 0; i < header.polyCount; ++i) {
    const auto poly = recordAt<dtPoly>(data, polysAt, static_cast<uint64_t>(i));
    const bool ground = i < groundCount;
    const int wantedType = ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION;
    if (poly.getType() != wantedType) {
      return fmt::format("tile polygon {} is of the wrong kind", i);
    }
    if (ground ? poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON
               : poly.vertCount != 2) {
      return fmt::format("tile polygon {} has {} corners", i, poly.vertCount);
    }
    if (!inLinks(poly.firstLink)) {
      return fmt::format("tile polygon {} starts at link {} of {}", i, poly.firstLink,
                         header.maxLinkCount);
    }
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= header.vertCount) {
        return fmt::format("tile polygon {} corner {} is vertex {} of {}", i, k, poly.verts[k],
                           header.vertCount);
      }
      // 0 is no neighbour; an outside link names a side of the tile, not a polygon.
      const unsigned short nei = poly.neis[k];
      if (nei != 0 && (nei & DT_EXT_LINK) == 0 && nei > header.polyCount) {
        return fmt::format("tile polygon {} neighbour {} is polygon {} of {}", i, k, nei - 1,
                           header.polyCount);
      }
    }
  }
  for (int i = 0; i < header.maxLinkCount; ++i) {
    const auto link = recordAt<dtLink>(data, linksAt, static_cast<uint64_t>(i));
    if (!inLinks(link.next)) {
      return fmt::format("tile link {} goes on to link {} of {}", i, link.next,
                         header.maxLinkCount);
    }
  }
  for (int i = 0; i < header.detailMeshCount; ++i) {
    const auto detail = recordAt<dtPolyDetail>(data, detailMeshesAt, static_cast<uint64_t>(i));
    if (uint64_t{detail.vertBase} + detail.vertCount >
            static_cast<uint64_t>(header.detailVertCount) ||
        uint64_t{detail.triBase} + detail.triCount > static_cast<uint64_t>(header.detailTriCount)) {
      return fmt::format(
          "tile detail mesh {} reaches past the detail vertices ({}) or triangles ({})", i,
          header.detailVertCount, header.detailTriCount);
    }
    if (i >= groundCount) {
      continue;
    }
    // A ground polygon's heights come from its detail triangles: a detail mesh without
    // any leaves the nearest-point search with no edge to stand on.
    if (detail.triCount == 0) {
      return fmt::format("tile detail mesh {} has no triangles", i);
    }
    // A triangle corner is one of the polygon's corners, then one of the detail vertices.
    const auto poly = recordAt<dtPoly>(data, polysAt, static_cast<uint64_t>(i));
    const int corners = poly.vertCount + detail.vertCount;
    for (int t = 0; t < detail.triCount; ++t) {
      const uint64_t at = detailTrisAt + (uint64_t{detail.triBase} + t) * 4;
      for (int k = 0; k < 3; ++k) {
        if (data[at + k] >= corners) {
          return fmt::format("tile detail mesh {} triangle {} corner {} is {} of {}", i, t, k,
                             data[at + k], corners);
        }
      }
      // Three different corners: the nearest-point search walks a triangle's edges from its
      // lower corner to its higher one, and a triangle of one repeated corner has none.
      if (data[at] == data[at + 1] || data[at + 1] == data[at + 2] || data[at] == data[at + 2]) {
        return fmt::format("tile detail mesh {} triangle {} repeats a corner", i, t);
      }
    }
  }
  for (int i = 0; i < header.bvNodeCount; ++i) {
    const auto node = recordAt<dtBVNode>(data, bvNodesAt, static_cast<uint64_t>(i));
    // A leaf names a polygon; any other node holds how far ahead its subtree ends, which
    // is at most the end of the tree.
    if (node.i >= 0 && node.i >= header.polyCount) {
      return fmt::format("tile bounding-volume node {} names polygon {} of {}", i, node.i,
                         header.polyCount);
    }
    if (node.i < 0 && -static_cast<int64_t>(node.i) > header.bvNodeCount - i) {
      return fmt::format("tile bounding-volume node {} skips {} nodes, past the last of {}", i,
                         -static_cast<int64_t>(node.i), header.bvNodeCount);
    }
  }
  for (int i = 0; i < header.offMeshConCount; ++i) {
    const auto con = recordAt<dtOffMeshConnection>(data, offMeshAt, static_cast<uint64_t>(i));
    if (con.poly < groundCount || con.poly >= header.polyCount) {
      return fmt::format("tile off-mesh connection {} names polygon {}, not one of {}..{}", i,
                         con.poly, groundCount, header.polyCount - 1);
    }
  }
  return {};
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
  if (const std::string problem = tileProblem(data); !problem.empty()) {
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
