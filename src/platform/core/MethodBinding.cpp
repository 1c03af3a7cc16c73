/*
 * Runs a bound operation by name: it resolves the target, then either switches the object itself
 * or finds the component and passes on the result of its call. Each failed lookup here logs a
 * warning and returns false.
 */
#include "platform/core/MethodBinding.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentType.h"

namespace rl {

bool MethodBinding::invoke(const Value& extra) const {
  SceneObject* o = target.get();
  if (o == nullptr) {
    Log::warning("binding {}.{}: its target object is gone", component, method);
    return false;
  }
  if (targetsObjectItself()) {
    const Value& on = args.empty() ? extra : args.front();
    if (!std::holds_alternative<bool>(on)) {
      Log::warning("binding {}.{} on {}: needs a switch (true or false)", component, method,
                   o->path());
      return false;
    }
    o->setActive(std::get<bool>(on));
    return true;
  }
  Component* c = o->component(component);
  if (c == nullptr) {
    Log::warning("binding {}.{}: {} has no {}", component, method, o->path(), component);
    return false;
  }
  if (args.empty() && !std::holds_alternative<std::monostate>(extra)) {
    // `extra` goes only to a one-argument method; otherwise it is dropped, so a slider can also
    // drive a method without arguments.
    const MethodInfo* info = c->type().method(method);
    if (info != nullptr && info->arity == 1) {
      return c->call(method, Args(&extra, 1));
    }
  }
  return c->call(method, args);
}

}  // namespace rl
