/*
 * Keeps named component calls in one flat list and makes those whose game time has come through
 * Component::call. Cancelling only marks an entry; run drops the marked ones after its calls are
 * made, so the positions it works from stay valid.
 */
#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace rl {

void DelayedCalls::add(Component& owner, std::string_view method, double at, float repeat) {
  calls_.push_back({&owner, std::string(method), at, repeat, false});
}

void DelayedCalls::cancel(const Component& owner, std::string_view method) {
  for (Call& c : calls_) {
    if (c.owner == &owner && c.method == method) {
      c.cancelled = true;
    }
  }
}

void DelayedCalls::cancelAll(const Component& owner) {
  for (Call& c : calls_) {
    if (c.owner == &owner) {
      c.cancelled = true;
    }
  }
}

bool DelayedCalls::isPending(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == &owner && c.method == method;
  });
}

size_t DelayedCalls::pendingCount() const {
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void DelayedCalls::run(const Time& time) {
  // Calls due now, earliest first; calls added while these run wait for a later frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (!calls_[i].cancelled && calls_[i].at <= time.time) {
      due.push_back(i);
    }
  }
  // The sort is stable, so calls due at the same time run in the order they were added.
  std::stable_sort(due.begin(), due.end(),
                   [&](size_t a, size_t b) { return calls_[a].at < calls_[b].at; });
  for (size_t i : due) {
    if (calls_[i].cancelled) {
      continue;  // cancelled by an earlier call this frame
    }
    Component* owner = calls_[i].owner;
    // The name is copied because the operation may add calls and so move the list's storage.
    std::string method = calls_[i].method;
    // Rescheduling before the call lets the operation cancel its own repeats. The step counts from
    // the due time: due at 2.0 with repeat 0.5, a call run at 2.1 is next due at 2.5.
    if (calls_[i].repeat > 0) {
      calls_[i].at += calls_[i].repeat;
    } else {
      calls_[i].cancelled = true;
    }
    owner->call(method);
  }
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
      calls_.end());
}

}  // namespace rl
