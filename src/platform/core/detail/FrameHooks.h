#pragma once

#include <cstddef>
#include <vector>

namespace rl {

class Component;

namespace detail {

/// The per-frame hooks the engine keeps a list for, in the order of a component's
/// `hookIndex_` and a component type's `frameHooks`.
enum FrameHook : int { kFixedHook = 0, kUpdateHook = 1, kLateHook = 2 };
constexpr int kFrameHookCount = 3;

/// Components of live objects that run one per-frame hook, in the order they were made;
/// an entry is nulled when its component goes and the list is compacted between frames.
struct HookList {
  std::vector<Component*> items;
  bool hasHoles = false;
};

}  // namespace detail
}  // namespace rl
