#pragma once

#include <optional>
#include <string_view>

namespace rl {

/// How the simulated desktop host answers requests that need the player's consent
/// (rewarded videos, purchases, shares).
enum class HostMode {
  /// Every request succeeds at once (next frame).
  AutoSuccess,
  /// Every request fails: videos and purchases go unanswered, shares report failure.
  AutoFail,
  /// Requests wait for the player (a window in the front end, `host` lines in scripts).
  Ask,
};

/// "auto-success", "auto-fail", "ask".
std::optional<HostMode> parseHostMode(std::string_view text);
std::string_view hostModeName(HostMode mode);

}  // namespace rl
