#pragma once

#include "platform/PlatformOptions.h"

namespace rl {

class Engine;

// Each engine service installs itself: registers its component types and adds its
// service to the engine. Called in frame order by installPlatform.
void installInput(Engine& engine, const PlatformOptions& options);
void installHost(Engine& engine, const PlatformOptions& options);
void installPrefs(Engine& engine, const PlatformOptions& options);
void installResources(Engine& engine, const PlatformOptions& options);
void installPhysics(Engine& engine, const PlatformOptions& options);
void installNavigation(Engine& engine, const PlatformOptions& options);
/// Registers the Terrain component (ground the window draws); no service of its own.
void installTerrain(Engine& engine, const PlatformOptions& options);
void installRender(Engine& engine, const PlatformOptions& options);
void installAudio(Engine& engine, const PlatformOptions& options);
void installAnimation(Engine& engine, const PlatformOptions& options);
void installUi(Engine& engine, const PlatformOptions& options);
void installMinimap(Engine& engine, const PlatformOptions& options);
void installPool(Engine& engine, const PlatformOptions& options);

/// Every service above, in frame order.
void installPlatform(Engine& engine, const PlatformOptions& options);

}  // namespace rl
