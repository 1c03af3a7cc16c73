#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/RecycledBlocks.h"

namespace rl {

class Component;
class SequenceScheduler;

/// What a suspended sequence waits for.
enum class WaitKind : uint8_t { Start, GameTime, RealTime, NextFrame, NextPhysicsStep, Done };

/// One running sequence as the scheduler tracks it. `leaf` is the innermost coroutine
/// (a sequence may await another).
struct SequenceRecord {
  std::coroutine_handle<> leaf;
  std::coroutine_handle<> root;
  Component* owner = nullptr;
  uint64_t id = 0;
  WaitKind kind = WaitKind::Start;
  double wakeAt = 0;        // game or real seconds, by kind
  uint64_t afterFrame = 0;  // never resumes in the frame it suspended
  uint64_t afterStep = 0;
  bool stopped = false;

  // Records come and go with every sequence; their memory is reused.
  static void* operator new(std::size_t size) { return recycledAllocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { recycledFree(block, size); }
};

/// A timed sequence: a coroutine owned by a component and resumed by the engine once
/// per frame (or physics step) when what it waits for has come. Write one as a member
/// function returning Sequence and start it with Component::startSequence.
class Sequence {
 public:
  struct promise_type {
    SequenceRecord* record = nullptr;
    SequenceScheduler* scheduler = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting parent, if any

    // A sequence's frame is reused by the next of its size (shots start several).
    static void* operator new(std::size_t size) { return recycledAllocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      recycledFree(frame, size);
    }

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation) {
          p.record->leaf = p.continuation;
          return p.continuation;
        }
        p.record->kind = WaitKind::Done;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence inside another runs it to its end before going on.
  bool await_ready() const noexcept { return !handle_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.continuation = parent;
    child.record = parent.promise().record;
    child.scheduler = parent.promise().scheduler;
    child.record->leaf = handle_;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (handle_) {
      handle_.destroy();
    }
    handle_ = {};
  }
  Handle handle_;
};

/// Awaitable: resume after `seconds` of game time (stands still at time scale 0).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: resume after `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: resume in the next frame.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: resume after the next physics step.
struct WaitNextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) {
  return {seconds};
}
inline WaitRealSeconds waitReal(float seconds) {
  return {seconds};
}
inline WaitNextFrame nextFrame() {
  return {};
}
inline WaitNextPhysicsStep nextPhysicsStep() {
  return {};
}

}  // namespace rl
