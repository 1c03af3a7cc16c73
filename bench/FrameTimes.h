#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/Engine.h"

namespace rl {

/// Runs one engine frame per benchmark iteration and keeps each frame's wall time, so a
/// benchmark can report the typical and the bad frames (p50, p95) besides the mean.
class FrameTimes {
 public:
  void run(benchmark::State& state, Engine& engine, double frameSeconds) {
    micros_.reserve(1 << 16);
    for (auto _ : state) {
      const auto begin = std::chrono::steady_clock::now();
      engine.frame(frameSeconds);
      const auto end = std::chrono::steady_clock::now();
      micros_.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    std::sort(micros_.begin(), micros_.end());
  }

  /// The frame time (µs) below which `share` of the frames fell.
  double at(double share) const {
    if (micros_.empty()) {
      return 0;
    }
    return micros_[std::min(micros_.size() - 1, static_cast<size_t>(share * micros_.size()))];
  }

 private:
  std::vector<double> micros_;
};

}  // namespace rl
