#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/MethodBinding.h"
#include "platform/core/Value.h"

namespace rl {

/// What a widget reports to when it is used: operations bound in scene data
/// ({"target", "component", "method", "args"}) and listeners added in code. A binding
/// without arguments of its own receives the widget's value (a slider's number, a
/// toggle's state) when its operation takes one.
template <class... A>
class UiEvent {
 public:
  static_assert(sizeof...(A) <= 1, "a widget reports at most one value");
  using Listener = std::function<void(A...)>;

  /// From scene data.
  std::vector<MethodBinding> bindings;

  void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  /// Removes the listeners added in code; scene bindings stay.
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  UiEvent() = default;
  // A copy (a widget cloned from a template) reports on its own: it shares no life with
  // the event it was copied from.
  UiEvent(const UiEvent& other) : bindings(other.bindings), listeners_(other.listeners_) {}
  UiEvent& operator=(const UiEvent& other) {
    bindings = other.bindings;
    listeners_ = other.listeners_;
    return *this;
  }
  ~UiEvent() { *alive_ = false; }

  /// Scene bindings first, in their order, then code listeners in the order added. A
  /// listener added while the event runs hears the next one. When an operation takes the
  /// widget away (a button that loads another scene), the event stops there.
  void invoke(A... args) const {
    const std::shared_ptr<bool> alive = alive_;
    for (size_t i = 0; i < bindings.size(); ++i) {
      if constexpr (sizeof...(A) == 1) {
        bindings[i].invoke(Value(args...));
      } else {
        bindings[i].invoke();
      }
      if (!*alive) {
        return;
      }
    }
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
      l(args...);
      if (!*alive) {
        return;
      }
    }
  }

 private:
  std::vector<Listener> listeners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rl
