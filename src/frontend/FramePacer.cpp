#include "frontend/FramePacer.h"

namespace rl {

FramePacer::FramePacer(int cap) {
  setCap(cap);
}

void FramePacer::setCap(int cap) {
  cap_ = cap > 0 ? cap : 0;
  period_ = cap_ > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / cap_
                     : Clock::duration{0};
  started_ = false;
}

FramePacer::Clock::duration FramePacer::frameDone(Clock::time_point now) {
  if (cap_ == 0) {
    return Clock::duration{0};
  }
  if (!started_) {
    started_ = true;
    nextStart_ = now;
  }
  nextStart_ += period_;
  if (nextStart_ <= now) {
    // Late: the next frame starts at once and the schedule restarts from it.
    nextStart_ = now;
    return Clock::duration{0};
  }
  return nextStart_ - now;
}

}  // namespace rl
