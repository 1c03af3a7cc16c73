#pragma once

#include <functional>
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

  /// Scene bindings first, in their order, then code listeners in the order added. A
  /// listener added while the event runs hears the next one.
  void invoke(A... args) const {
    for (const MethodBinding& b : bindings) {
      if constexpr (sizeof...(A) == 1) {
        b.invoke(Value(args...));
      } else {
        b.invoke();
      }
    }
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
      l(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace rl
