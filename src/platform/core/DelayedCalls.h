#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rl {

class Component;
struct Time;

/// Operations of components called by name after a delay of game time, optionally
/// repeating; cancelled by name or with their owner.
class DelayedCalls {
 public:
  void add(Component& owner, std::string_view method, double at, float repeat);
  void cancel(const Component& owner, std::string_view method);
  void cancelAll(const Component& owner);
  bool isPending(const Component& owner, std::string_view method) const;
  size_t pendingCount() const;

  /// Runs every call whose time has come, in the order they fall due.
  void run(const Time& time);

 private:
  struct Call {
    Component* owner;
    std::string method;
    double at;
    float repeat;
    bool cancelled;
  };
  std::vector<Call> calls_;
};

}  // namespace rl
