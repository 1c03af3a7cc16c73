/*
 * Drives timed sequences from heap-held records that say what each one waits for. An awaitable
 * writes its wait into the record as the coroutine suspends; runFrame and runPhysicsStep later
 * compare it with the clock or step count and resume the innermost coroutine. Stopping or ending a
 * sequence just marks its record, and sweep destroys the marked ones after a pass.
 */
#include "platform/core/SequenceScheduler.h"

#include <algorithm>

namespace rl {

// Suspending at game time 12.5 with 2 seconds gives wakeAt 14.5. afterFrame holds the wait over to
// a later frame even when seconds is 0.
void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRecord& r = *h.promise().record;
  const Time& t = h.promise().scheduler->time();
  r.kind = WaitKind::GameTime;
  r.wakeAt = t.time + seconds;
  r.afterFrame = t.frameCount;
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRecord& r = *h.promise().record;
  const Time& t = h.promise().scheduler->time();
  r.kind = WaitKind::RealTime;
  r.wakeAt = t.realtimeSinceStartup + seconds;
  r.afterFrame = t.frameCount;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRecord& r = *h.promise().record;
  r.kind = WaitKind::NextFrame;
  r.afterFrame = h.promise().scheduler->time().frameCount;
}

void WaitNextPhysicsStep::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRecord& r = *h.promise().record;
  r.kind = WaitKind::NextPhysicsStep;
  r.afterStep = h.promise().scheduler->physicsSteps();
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& r : records_) {
    if (r->root) {
      r->root.destroy();
    }
  }
}

// An empty sequence yields 0, an id no record has because numbering starts at 1. The record must
// be linked to the promise before the first resume, since the awaitables reach it and the clock
// through there.
uint64_t SequenceScheduler::start(Component& owner, Sequence sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) {
    return 0;
  }
  auto record = std::make_unique<SequenceRecord>();
  record->root = h;
  record->leaf = h;
  record->owner = &owner;
  record->id = nextId_++;
  h.promise().record = record.get();
  h.promise().scheduler = this;
  SequenceRecord& r = *record;
  records_.push_back(std::move(record));
  resume(r);
  return r.kind == WaitKind::Done ? 0 : r.id;
}

// When an awaited sequence ends, control passes to its parent within this same call, so Done means
// the root itself has ended.
void SequenceScheduler::resume(SequenceRecord& r) {
  r.leaf.resume();
  if (r.kind == WaitKind::Done) {
    r.stopped = true;
    dirty_ = true;
  }
}

// The frame is not destroyed here because the caller may be the very sequence being stopped; it
// then runs on to its next suspension.
void SequenceScheduler::stop(uint64_t id) {
  for (auto& r : records_) {
    if (r->id == id && !r->stopped) {
      r->stopped = true;
      dirty_ = true;
    }
  }
}

void SequenceScheduler::stopAll(const Component& owner) {
  for (auto& r : records_) {
    if (r->owner == &owner && !r->stopped) {
      r->stopped = true;
      dirty_ = true;
    }
  }
}

bool SequenceScheduler::isRunning(uint64_t id) const {
  for (const auto& r : records_) {
    if (r->id == id) {
      return !r->stopped;
    }
  }
  return false;
}

size_t SequenceScheduler::runningCount() const {
  return static_cast<size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->stopped; }));
}

void SequenceScheduler::runFrame() {
  // Sequences started while this pass runs have already run to their first wait.
  const size_t n = records_.size();
  const uint64_t frame = time_.frameCount;
  for (size_t i = 0; i < n; ++i) {
    // Records are held by pointer, so r stays valid when the resumed sequence starts another and
    // records_ grows.
    SequenceRecord& r = *records_[i];
    if (r.stopped || r.afterFrame >= frame) {
      continue;
    }
    bool due = false;
    switch (r.kind) {
      case WaitKind::GameTime:
        due = time_.time >= r.wakeAt;
        break;
      case WaitKind::RealTime:
        due = time_.realtimeSinceStartup >= r.wakeAt;
        break;
      case WaitKind::NextFrame:
        due = true;
        break;
      // Physics waits are left to runPhysicsStep.
      default:
        break;
    }
    if (due) {
      resume(r);
    }
  }
  sweep();
}

void SequenceScheduler::runPhysicsStep() {
  // Counted before resuming: a sequence that waits again during step 5 stores afterStep 5 and so
  // comes back in step 6.
  ++physicsSteps_;
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    SequenceRecord& r = *records_[i];
    if (!r.stopped && r.kind == WaitKind::NextPhysicsStep && r.afterStep < physicsSteps_) {
      resume(r);
    }
  }
  sweep();
}

void SequenceScheduler::sweep() {
  if (!dirty_) {
    return;
  }
  // Cleared before the frames go, so a stop made by their destructors marks the list for the next
  // sweep.
  dirty_ = false;
  // Destroying a frame may run destructors that stop other sequences; collect first.
  std::vector<std::unique_ptr<SequenceRecord>> finished;
  auto keep = std::stable_partition(records_.begin(), records_.end(),
                                    [](const auto& r) { return !r->stopped; });
  std::move(keep, records_.end(), std::back_inserter(finished));
  records_.erase(keep, records_.end());
  for (auto& r : finished) {
    // Destroying the root is enough: an awaited Sequence destroys its own frame in its destructor.
    if (r->root) {
      r->root.destroy();
    }
  }
}

}  // namespace rl
