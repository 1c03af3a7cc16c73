#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodecs.h"
#include "platform/data/FieldHasher.h"

namespace rl {

/// One operation callable by name: 0 or 1 argument.
struct MethodInfo {
  std::string name;
  int arity = 0;
  std::function<bool(Component&, Args)> invoke;
};

/// Everything the engine knows about a component type, built once per type from its
/// `fields` and `methods` lists.
struct ComponentType {
  std::string name;
  std::unique_ptr<Component> (*create)() = nullptr;
  void (*readFields)(Component&, JsonFieldReader&) = nullptr;
  void (*writeFields)(Component&, JsonFieldWriter&) = nullptr;
  /// Folds every field into a fingerprint of the world.
  void (*hashFields)(Component&, FieldHasher&) = nullptr;
  /// Copies designer fields from one instance to another, remapping references that
  /// point inside a copied tree.
  void (*copyFields)(const Component& from, Component& to, const RefRemap& remap) = nullptr;
  /// The named number field of a component of this type, null when it has none (clips
  /// animate such fields through it).
  float* (*floatField)(Component&, std::string_view name) = nullptr;
  std::map<std::string, MethodInfo, std::less<>> methods;
  /// Which per-frame hooks the type overrides (fixedUpdate, update, lateUpdate); the frame
  /// loop walks only the components that have something to do in each.
  bool frameHooks[3] = {true, true, true};

  const MethodInfo* method(std::string_view name) const {
    auto it = methods.find(name);
    return it == methods.end() ? nullptr : &it->second;
  }
};

/// Collects a component type's operations; passed to `T::methods`.
template <class T>
class MethodTable {
 public:
  explicit MethodTable(ComponentType& type) : type_(type) {}

  template <class C>
  void operator()(const char* name, void (C::*fn)()) {
    add(name, 0, [fn](Component& c, Args) {
      (static_cast<T&>(c).*fn)();
      return true;
    });
  }
  template <class C, class A>
  void operator()(const char* name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    std::string n = name;
    add(name, 1, [fn, n](Component& c, Args args) {
      Arg value{};
      if (args.size() != 1 || !valueAs(args[0], value)) {
        Log::warning("operation {}.{} needs one {} argument", T::kTypeName, n, argName<Arg>());
        return false;
      }
      (static_cast<T&>(c).*fn)(value);
      return true;
    });
  }

 private:
  template <class Arg>
  static const char* argName() {
    if constexpr (std::is_same_v<Arg, bool>) {
      return "bool";
    }
    if constexpr (std::is_same_v<Arg, int>) {
      return "int";
    }
    if constexpr (std::is_same_v<Arg, float>) {
      return "number";
    }
    return "text";
  }
  void add(const char* name, int arity, std::function<bool(Component&, Args)> fn) {
    type_.methods[name] = MethodInfo{name, arity, std::move(fn)};
  }
  ComponentType& type_;
};

/// Finds a float field by name in a field list.
struct FloatFieldFinder {
  std::string_view name;
  float* found = nullptr;
  template <class X>
  void operator()(const char* fieldName, X& field) {
    if constexpr (std::is_same_v<X, float>) {
      if (found == nullptr && name == fieldName) {
        found = &field;
      }
    }
  }
};

/// True unless T certainly inherits the empty hook of Component. `&T::hook` names
/// Component's own member when no class between overrides it; a hook T keeps private is
/// counted as overridden.
#define RIDGELINE_OVERRIDES_HOOK(T, hook)                                \
  [] {                                                                   \
    if constexpr (requires { &T::hook; }) {                              \
      return !std::is_same_v<decltype(&T::hook), void (Component::*)()>; \
    } else {                                                             \
      return true;                                                       \
    }                                                                    \
  }()

template <class T>
ComponentType makeComponentType() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from rl::Component");
  ComponentType type;
  type.name = T::kTypeName;
  type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  type.readFields = [](Component& c, JsonFieldReader& r) { static_cast<T&>(c).fields(r); };
  type.writeFields = [](Component& c, JsonFieldWriter& w) { static_cast<T&>(c).fields(w); };
  type.hashFields = [](Component& c, FieldHasher& h) { static_cast<T&>(c).fields(h); };
  type.copyFields = [](const Component& from, Component& to, const RefRemap& remap) {
    std::vector<void*> addresses;
    AddressCollector collect{addresses};
    const_cast<T&>(static_cast<const T&>(from)).fields(collect);
    FieldCopier copy{addresses, 0, remap};
    static_cast<T&>(to).fields(copy);
  };
  type.floatField = [](Component& c, std::string_view name) -> float* {
    FloatFieldFinder finder{name};
    static_cast<T&>(c).fields(finder);
    return finder.found;
  };
  MethodTable<T> table(type);
  T::methods(table);
  type.frameHooks[0] = RIDGELINE_OVERRIDES_HOOK(T, fixedUpdate);
  type.frameHooks[1] = RIDGELINE_OVERRIDES_HOOK(T, update);
  type.frameHooks[2] = RIDGELINE_OVERRIDES_HOOK(T, lateUpdate);
  return type;
}

/// The type record of T, made on first use.
template <class T>
const ComponentType& componentType() {
  static const ComponentType type = makeComponentType<T>();
  return type;
}

}  // namespace rl

#include "platform/core/SceneObject.h"

namespace rl {

template <class T>
constexpr const char* refTypeName() {
  if constexpr (requires { T::kTypeName; }) {
    return T::kTypeName;
  } else {
    return "component";
  }
}

template <class T>
bool readJsonRef(const Json& j, Ref<T>& out, ReadContext& ctx) {
  out.reset();
  if (j.is_null()) {
    return true;
  }
  bool ok = true;
  if constexpr (std::is_same_v<T, SceneObject>) {
    queueRef(
        j, ctx, "",
        [&out](SceneObject* o) {
          out = Ref<T>(o);
          return true;
        },
        ok);
  } else {
    queueRef(
        j, ctx, refTypeName<T>(),
        [&out](SceneObject* o) {
          T* c = o->component<T>();
          if (c == nullptr) {
            return false;
          }
          out = Ref<T>(c);
          return true;
        },
        ok);
  }
  return ok;
}

}  // namespace rl
