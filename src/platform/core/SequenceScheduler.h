#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace rl {

/// Runs the timed sequences of all components. Resumes each whose wait has come, once
/// per frame (game and real waits, next frame) or after each physics step.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  ~SequenceScheduler();

  /// Registers and runs the sequence up to its first wait. Returns its id (0 when the
  /// sequence ended at once).
  uint64_t start(Component& owner, Sequence sequence);
  void stop(uint64_t id);
  void stopAll(const Component& owner);
  bool isRunning(uint64_t id) const;
  size_t runningCount() const;

  /// Resumes frame-driven waits (game time, real time, next frame).
  void runFrame();
  /// Resumes sequences waiting for a physics step.
  void runPhysicsStep();

  const Time& time() const { return time_; }
  uint64_t physicsSteps() const { return physicsSteps_; }

 private:
  void resume(SequenceRecord& r);
  void sweep();

  const Time& time_;
  std::vector<std::unique_ptr<SequenceRecord>> records_;
  uint64_t nextId_ = 1;
  uint64_t physicsSteps_ = 0;
  bool dirty_ = false;
};

}  // namespace rl
