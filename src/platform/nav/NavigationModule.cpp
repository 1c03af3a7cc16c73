#include <cstdlib>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"

namespace rl {

namespace {

/// Where slow navigation bakes are kept: next to the save when it has a folder, else in
/// the user's cache folder ($XDG_CACHE_HOME or ~/.cache). A save kept in memory (tests)
/// keeps no cache either.
std::filesystem::path navCacheFolder(const PlatformOptions& options) {
  if (!options.saveDir.empty()) {
    return options.saveDir / "navcache";
  }
  if (options.memorySave) {
    return {};
  }
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "ridgeline-ops" / "navcache";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".cache" / "ridgeline-ops" / "navcache";
  }
  return {};
}

}  // namespace

void installNavigation(Engine& engine, const PlatformOptions& options) {
  engine.registry().add<NavAgent>();
  NavigationOptions navigation;
  navigation.cacheFolder = navCacheFolder(options);
  engine.addService<Navigation>(std::move(navigation));
}

}  // namespace rl
