#pragma once

namespace rl {

/// Keys the game reads directly rather than through a named control. Escape is the
/// desktop's back key; on a phone the system back button arrives as Escape too.
enum class Key { Escape };

inline constexpr int kKeyCount = 1;

}  // namespace rl
