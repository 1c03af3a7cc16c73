// The navigation cache: the input is one stored bake as navcache/<hash>.navmesh holds it.
// An input that starts with the file's magic is the whole file; any other input is the tile
// data, stored under a header the game itself writes (so its checksum holds and the tile
// reaches Detour). Then a walled yard loads as a scene, the navigation service finds the
// file for the yard's geometry and reads it, and two soldiers walk round the wall while the
// game asks for paths and mesh points.
//
// With RIDGELINE_FUZZ_NAV_SEED=FOLDER set, the harness writes the yard's real bake to FOLDER,
// as tile data and as the whole file, and exits: that is how the seed corpus was made.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzWorld.h"
#include "platform/core/SceneManager.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/nav/Navigation.h"

namespace {

constexpr const char* kYard = R"({"name": "Yard", "objects": [
  {"name": "Floor", "position": [0, -0.1, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [20, 0.2, 20], "navigationStatic": true}}]},
  {"name": "Wall", "position": [0, 1, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [1, 2, 12], "navigationStatic": true}}]},
  {"name": "Soldier1", "position": [-5, 0, 0], "components": [{"type": "NavAgent"}]},
  {"name": "Soldier2", "position": [5, 0, 3], "components": [{"type": "NavAgent"}]}]})";
constexpr int kFrames = 20;

struct Yard {
  std::filesystem::path saveDir;
  uint64_t hash = 0;
};

/// Bakes the yard once, so the harness knows the name its cache file goes by.
Yard bakeYard() {
  Yard baked;
  baked.saveDir = rl::fuzz::scratchFolder() / "save";
  rl::fuzz::QuietLog quiet;
  rl::fuzz::GameWorld world(baked.saveDir);
  rl::Navigation& nav = *world.engine.service<rl::Navigation>();
  nav.options().cacheBakesSlowerThanMs = 0;
  if (!world.engine.scenes().loadSceneText("scenes/Yard.json", kYard) || !nav.lastBake().built) {
    std::abort();
  }
  baked.hash = nav.lastBake().inputHash;
  if (const char* seeds = std::getenv("RIDGELINE_FUZZ_NAV_SEED")) {
    const rl::NavMeshCache cache(nav.options().cacheFolder);
    const auto tile = cache.load(baked.hash);
    rl::fuzz::writeFile(
        std::filesystem::path(seeds) / "yard_tile.bin",
        std::string_view(reinterpret_cast<const char*>(tile->data()), tile->size()));
    std::filesystem::copy_file(cache.fileFor(baked.hash),
                               std::filesystem::path(seeds) / "yard_file.navmesh",
                               std::filesystem::copy_options::overwrite_existing);
    std::exit(0);
  }
  return baked;
}

Yard yard;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  yard = bakeYard();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = rl::fuzz::textOf(data, size);
  rl::fuzz::QuietLog quiet;
  rl::fuzz::GameWorld world(yard.saveDir);
  rl::Navigation& nav = *world.engine.service<rl::Navigation>();
  // A bad file is baked again; that bake must not replace the next input's file.
  nav.options().cacheBakesSlowerThanMs = 1e12;
  const rl::NavMeshCache cache(nav.options().cacheFolder);
  if (bytes.starts_with("RLNAVMSH")) {
    rl::fuzz::writeFile(cache.fileFor(yard.hash), bytes);
  } else {
    cache.store(yard.hash, std::vector<unsigned char>(data, data + size));
  }
  if (!world.engine.scenes().loadSceneText("scenes/Yard.json", kYard)) {
    return 0;
  }
  std::vector<rl::Vec3> corners;
  nav.findPath({-5, 0, 0}, {5, 0, 0}, corners);
  nav.samplePosition({0, 3, 7}, 5);
  world.engine.find("/Soldier1")->component<rl::NavAgent>()->SetDestination({5, 0, -2});
  world.engine.find("/Soldier2")->component<rl::NavAgent>()->SetDestination({-5, 0, 2});
  world.engine.runFrames(kFrames, 1.0f / 60.0f);
  return 0;
}
