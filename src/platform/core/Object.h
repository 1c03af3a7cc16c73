#pragma once

#include <memory>

#include "platform/core/Assert.h"

namespace rl {

class Object;

/// Shared liveness cell of an engine object. `target` is cleared when the object is
/// destroyed, so every `Ref` to it reads as null from then on.
struct Life {
  Object* target = nullptr;
};

/// Base of everything a `Ref` can point at: scene objects and components.
class Object {
 public:
  Object() : life_(std::make_shared<Life>(Life{this})) {}
  virtual ~Object() { life_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Life>& life() const { return life_; }
  /// True once destruction has been carried out (the object is about to be freed).
  bool isDead() const { return life_->target == nullptr; }

 protected:
  /// Cuts every Ref to this object; called when it is destroyed.
  void kill() { life_->target = nullptr; }

 private:
  std::shared_ptr<Life> life_;
};

/// A weak reference to a scene object or component. Reads as null once the target is
/// destroyed; never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : life_(target != nullptr ? target->life() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (!life_ || life_->target == nullptr) {
      return nullptr;
    }
    return static_cast<T*>(life_->target);
  }
  /// The target, which must be there: test the Ref first when it may have gone.
  T* operator->() const {
    T* target = get();
    RL_ASSERT(target != nullptr,
              "an empty Ref was dereferenced (its target is gone or was never set)");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { life_.reset(); }

 private:
  std::shared_ptr<Life> life_;
};

}  // namespace rl
