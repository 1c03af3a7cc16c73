/*
 * Gives a component access to its object and engine, and passes sequences and delayed calls on to
 * the engine's own lists with the component as owner. Operations are found by name in the
 * component's type information, so an unknown name is logged instead of called.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/detail/EngineCore.h"

namespace rl {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
Engine& Component::engine() const {
  return object_->engine();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  // Stored before the engine core is told, so isActiveAndEnabled already gives the new answer
  // during the notification. Setting the same value again returns above and notifies nobody.
  enabled_ = enabled;
  detail::coreOf(engine()).onComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_->activeInHierarchy();
}

uint64_t Component::startSequence(Sequence sequence) {
  if (!object_->activeInHierarchy() || isDead() || object_->isTemplate()) {
    Log::warning("{}: cannot start a sequence on inactive object {}", type_->name, object_->path());
    // 0 tells the caller that no sequence was started.
    return 0;
  }
  return engine().sequences().start(*this, std::move(sequence));
}

void Component::stopSequence(uint64_t id) {
  engine().sequences().stop(id);
}
void Component::stopAllSequences() {
  engine().sequences().stopAll(*this);
}

void Component::callLater(std::string_view method, float delay, float repeat) {
  // Checked when the call is requested, so a wrong name is reported here and not when the delay
  // runs out.
  if (type_->method(method) == nullptr) {
    Log::warning("{} on {}: no operation named \"{}\" to call later", type_->name, object_->path(),
                 method);
    return;
  }
  // The due time is absolute: a delay of 0.5 requested at time 12 is stored as 12.5.
  engine().delayedCalls().add(*this, method, engine().time().time + delay, repeat);
}

void Component::cancelCalls(std::string_view method) {
  engine().delayedCalls().cancel(*this, method);
}
void Component::cancelAllCalls() {
  engine().delayedCalls().cancelAll(*this);
}
bool Component::isCallPending(std::string_view method) const {
  return engine().delayedCalls().isPending(*this, method);
}

bool Component::call(std::string_view method, Args args) {
  const MethodInfo* info = type_->method(method);
  if (info == nullptr) {
    Log::warning("{} on {}: no operation named \"{}\"", type_->name, object_->path(), method);
    return false;
  }
  // Arguments given to an operation that takes none are dropped, so a caller can pass them without
  // knowing its arity.
  if (info->arity == 0) {
    return info->invoke(*this, {});
  }
  return info->invoke(*this, args);
}

}  // namespace rl
