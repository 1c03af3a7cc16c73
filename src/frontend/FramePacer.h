#pragma once

#include <chrono>

namespace rl {

/// Spaces frames for a frame cap: after each frame it says how long to wait so that
/// frames start at most `cap` times a second. A frame that ran late starts the next
/// period from now rather than rushing to catch up. Pure arithmetic on the times it is
/// given, so it is tested without a clock.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// `cap` frames per second at most; 0 or less: no cap, never waits.
  explicit FramePacer(int cap = 60);

  int cap() const { return cap_; }
  void setCap(int cap);

  /// Call when a frame is done at `now`; returns how long to wait before the next one.
  Clock::duration frameDone(Clock::time_point now);

 private:
  int cap_ = 0;
  Clock::duration period_{0};
  Clock::time_point nextStart_{};
  bool started_ = false;
};

}  // namespace rl
