#pragma once

// How designer fields travel: read from scene JSON, written out for the playtest
// runner's `print field`, and copied (with reference remapping) when a tree is spawned.
// Supported field types: bool, int, float, double, std::string, enums (as numbers),
// Vec2/Vec3/Vec4, Quat (Euler degrees), Color, Value, Ref<T>, structs with a
// `fields(V&)` list, and std::vector of any of these (std::vector<bool> included).

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/MethodBinding.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace rl {

class SceneObject;
class Component;
class Engine;

/// Where a scene file is being read and what went wrong first; pending references and
/// bindings are resolved once every object of the file exists.
class ReadContext {
 public:
  struct PendingRef {
    std::string path;
    std::string where;                         // "object /A/B, field C.d" for messages
    std::function<bool(SceneObject*)> assign;  // false: target lacks the component
    std::string wanted;                        // component type the reference needs
  };
  struct PendingBinding {
    MethodBinding* binding;
    std::string where;
  };

  /// The engine the objects are read for: fields that name engine assets (sound clips)
  /// look them up in its services. Null when reading plain data that no engine owns.
  Engine* engine = nullptr;
  std::string file;
  std::string objectPath;
  std::string componentName;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  /// Records the first error: "FILE: object PATH, field COMPONENT.FIELD: MESSAGE".
  void fail(const std::string& message);
  void failHere(const std::string& message) { failAt(where(), message); }
  /// Records the first error at a place noted earlier by where() (a pending reference or
  /// binding), or at the file itself when `where` is empty.
  void failAt(const std::string& where, const std::string& message) {
    fail(where.empty() ? message : where + ": " + message);
  }
  /// "object PATH, field COMPONENT.FIELD", as far as they are set: outside any object (the
  /// top of a file) just "field FIELD", and empty at the file itself.
  std::string where() const;

  void pushField(const std::string& name) { fieldStack_.push_back(name); }
  void popField() { fieldStack_.pop_back(); }

  std::vector<PendingRef> refs;
  std::vector<PendingBinding> bindings;

 private:
  std::string error_;
  std::vector<std::string> fieldStack_;
};

/// Maps objects and components of a template tree to their copies.
using RefRemap = std::unordered_map<const Object*, Object*>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

struct NullFieldVisitor {
  template <class X>
  void operator()(const char*, X&) {}
};

template <class T>
concept HasFields = requires(T& t, NullFieldVisitor& v) {
  t.fields(v);
}
&&!std::is_base_of_v<Component, T>;

// ---- reading ----------------------------------------------------------------------

bool readJson(const Json& j, bool& out, ReadContext& ctx);
bool readJson(const Json& j, int& out, ReadContext& ctx);
bool readJson(const Json& j, float& out, ReadContext& ctx);
bool readJson(const Json& j, double& out, ReadContext& ctx);
bool readJson(const Json& j, std::string& out, ReadContext& ctx);
bool readJson(const Json& j, Vec2& out, ReadContext& ctx);
bool readJson(const Json& j, Vec3& out, ReadContext& ctx);
bool readJson(const Json& j, Vec4& out, ReadContext& ctx);
bool readJson(const Json& j, Quat& out, ReadContext& ctx);
bool readJson(const Json& j, Color& out, ReadContext& ctx);
bool readJson(const Json& j, Value& out, ReadContext& ctx);
bool readJson(const Json& j, MethodBinding& out, ReadContext& ctx);
/// A list of switches (std::vector<bool> packs its elements, so it has a reader of its own).
bool readJson(const Json& j, std::vector<bool>& out, ReadContext& ctx);

/// Queues a reference by object path; `assign` stores the found target.
void queueRef(const Json& j, ReadContext& ctx, std::string wanted,
              std::function<bool(SceneObject*)> assign, bool& ok);

template <class T>
requires std::is_enum_v<T>
bool readJson(const Json& j, T& out, ReadContext& ctx) {
  int v = 0;
  if (!readJson(j, v, ctx)) {
    return false;
  }
  out = static_cast<T>(v);
  return true;
}

template <class T>
bool readJsonRef(const Json& j, Ref<T>& out, ReadContext& ctx);

template <class T>
bool readJson(const Json& j, Ref<T>& out, ReadContext& ctx) {
  return readJsonRef(j, out, ctx);
}

template <class T>
bool readJson(const Json& j, std::vector<T>& out, ReadContext& ctx);

template <class T>
requires HasFields<T>
bool readJson(const Json& j, T& out, ReadContext& ctx);

/// Visitor that reads each listed field from a JSON object and notes unknown keys.
class JsonFieldReader {
 public:
  JsonFieldReader(const Json& object, ReadContext& ctx) : object_(object), ctx_(ctx) {}

  template <class X>
  void operator()(const char* name, X& field) {
    seen_.insert(name);
    if (ctx_.failed()) {
      return;
    }
    auto it = object_.find(name);
    if (it == object_.end()) {
      return;
    }
    ctx_.pushField(name);
    readJson(*it, field, ctx_);
    ctx_.popField();
  }

  /// Fails the read on the first key no field claimed.
  void checkUnknown();

 private:
  const Json& object_;
  ReadContext& ctx_;
  std::set<std::string, std::less<>> seen_;
};

template <class T>
bool readJson(const Json& j, std::vector<T>& out, ReadContext& ctx) {
  if (!j.is_array()) {
    ctx.failHere("expected a list");
    return false;
  }
  // Size first so that references queued for elements keep valid addresses.
  out.clear();
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // Built piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "[" + std::string.
    std::string index = "[";
    index += std::to_string(i);
    index += ']';
    ctx.pushField(index);
    const bool ok = readJson(j[i], out[i], ctx);
    ctx.popField();
    if (!ok) {
      return false;
    }
  }
  return true;
}

template <class T>
requires HasFields<T>
bool readJson(const Json& j, T& out, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.failHere("expected an object");
    return false;
  }
  JsonFieldReader reader(j, ctx);
  out.fields(reader);
  reader.checkUnknown();
  return !ctx.failed();
}

// ---- writing -----------------------------------------------------------------------

/// Absolute path of an object ("/A/B"), used when a reference is printed.
std::string objectPathOf(const Object* target);

inline Json writeJson(bool v) {
  return v;
}
inline Json writeJson(int v) {
  return v;
}
inline Json writeJson(float v) {
  return v;
}
inline Json writeJson(double v) {
  return v;
}
inline Json writeJson(const std::string& v) {
  return v;
}
inline Json writeJson(const Vec2& v) {
  return Json::array({v.x, v.y});
}
inline Json writeJson(const Vec3& v) {
  return Json::array({v.x, v.y, v.z});
}
inline Json writeJson(const Vec4& v) {
  return Json::array({v.x, v.y, v.z, v.w});
}
Json writeJson(const Quat& v);
inline Json writeJson(const Color& c) {
  return Json::array({c.r, c.g, c.b, c.a});
}
Json writeJson(const Value& v);
template <class T>
requires std::is_enum_v<T> Json writeJson(const T& v) {
  return static_cast<int>(v);
}
template <class T>
Json writeJson(const Ref<T>& r) {
  T* t = r.get();
  return t == nullptr ? Json(nullptr) : Json(objectPathOf(t));
}
template <class T>
Json writeJson(const std::vector<T>& v);
template <class T>
requires HasFields<T> Json writeJson(const T& v);

/// Visitor that writes every listed field into a JSON object.
class JsonFieldWriter {
 public:
  template <class X>
  void operator()(const char* name, X& field) {
    out[name] = writeJson(field);
  }
  Json out = Json::object();
};

template <class T>
Json writeJson(const std::vector<T>& v) {
  Json a = Json::array();
  for (const auto& e : v) {
    a.push_back(writeJson(e));
  }
  return a;
}

template <class T>
requires HasFields<T> Json writeJson(const T& v) {
  JsonFieldWriter w;
  const_cast<T&>(v).fields(w);
  return w.out;
}

// ---- copying -----------------------------------------------------------------------

template <class X>
void remapRefs(X&, const RefRemap&) {}
template <class T>
void remapRefs(Ref<T>& r, const RefRemap& remap) {
  if (T* t = r.get()) {
    auto it = remap.find(t);
    if (it != remap.end()) {
      r = Ref<T>(static_cast<T*>(it->second));
    }
  }
}
inline void remapRefs(std::vector<bool>&, const RefRemap&) {}
template <class T>
void remapRefs(std::vector<T>& v, const RefRemap& remap) {
  for (auto& e : v) {
    remapRefs(e, remap);
  }
}
struct RefRemapVisitor {
  const RefRemap& remap;
  template <class X>
  void operator()(const char*, X& field) {
    remapRefs(field, remap);
  }
};
template <class T>
requires HasFields<T>
void remapRefs(T& v, const RefRemap& remap) {
  RefRemapVisitor visitor{remap};
  v.fields(visitor);
}

/// Records the address of every listed field, in order.
struct AddressCollector {
  std::vector<void*>& addresses;
  template <class X>
  void operator()(const char*, X& field) {
    addresses.push_back(&field);
  }
};

/// Assigns each listed field from the collected addresses of another instance of the
/// same type, then remaps references into the copied tree.
struct FieldCopier {
  const std::vector<void*>& addresses;
  size_t next;
  const RefRemap& remap;
  template <class X>
  void operator()(const char*, X& field) {
    field = *static_cast<const X*>(addresses[next++]);
    remapRefs(field, remap);
  }
};

}  // namespace rl
