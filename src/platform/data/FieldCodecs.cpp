/*
 * Converts between JSON scene data and field values, checking the type and shape of what it reads.
 * Each reader returns false on a mismatch and reports it to the shared ReadContext, whose stack of
 * field names tells where the fault lies. References to objects and method bindings are only
 * collected here, in the context's refs and bindings lists, to be resolved after reading.
 */
#include "platform/data/FieldCodecs.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/data/ComponentType.h"

namespace rl {

// Only the first message is kept, since later failures often follow from it.
void ReadContext::fail(const std::string& message) {
  if (error_.empty()) {
    error_ = file + ": " + message;
  }
}

// Builds the place named in messages. Object path /Top, component Mover and the stack points, [2],
// x give "object /Top, field Mover.points[2].x": index parts attach without a dot.
std::string ReadContext::where() const {
  std::string w = objectPath.empty() ? "" : "object " + objectPath;
  if (!fieldStack_.empty() || !componentName.empty()) {
    w += w.empty() ? "field " : ", field ";
    if (!componentName.empty()) {
      w += componentName + ".";
    }
    for (size_t i = 0; i < fieldStack_.size(); ++i) {
      const std::string& part = fieldStack_[i];
      if (i > 0 && part.front() != '[') {
        w += ".";
      }
      w += part;
    }
  }
  return w;
}

// Has to run after the field list has visited the reader, because any key not in seen_ by then
// counts as unknown. It stops at the first such key.
void JsonFieldReader::checkUnknown() {
  // After a failure the field list may not have been read in full, so unvisited keys would prove
  // nothing.
  if (ctx_.failed()) {
    return;
  }
  for (const auto& [key, value] : object_.items()) {
    if (!seen_.contains(key)) {
      // Pushed only so that the message names the offending key.
      ctx_.pushField(key);
      ctx_.failHere("unknown field");
      ctx_.popField();
      return;
    }
  }
}

namespace {

// Demands exactly count numbers. Values are stored as they are checked, so a bad element leaves
// the earlier ones already written to out.
bool readFloats(const Json& j, float* out, size_t count, ReadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != count) {
    ctx.failHere(std::string("expected ") + what);
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) {
      ctx.failHere(std::string("expected ") + what);
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

bool readJson(const Json& j, bool& out, ReadContext& ctx) {
  if (!j.is_boolean()) {
    ctx.failHere("expected true or false");
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool readJson(const Json& j, std::vector<bool>& out, ReadContext& ctx) {
  if (!j.is_array()) {
    ctx.failHere("expected a list");
    return false;
  }
  out.assign(j.size(), false);
  for (size_t i = 0; i < j.size(); ++i) {
    std::string index = "[";
    index += std::to_string(i);
    index += ']';
    ctx.pushField(index);
    // Elements of a bool vector are packed bits that cannot bind to a bool reference, so each one
    // is read into a local first.
    bool value = false;
    const bool ok = readJson(j[i], value, ctx);
    ctx.popField();
    if (!ok) {
      return false;
    }
    out[i] = value;
  }
  return true;
}

bool readJson(const Json& j, int& out, ReadContext& ctx) {
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) {
      ctx.failHere("whole number out of range");
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  // A whole number written with a decimal point is accepted: 3.0 reads as 3, while 3.5 is refused.
  // The magnitude test comes before the cast, which is undefined for values an int cannot hold.
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::floor(d) == d && std::abs(d) < 2147483647.0) {
      out = static_cast<int>(d);
      return true;
    }
  }
  ctx.failHere("expected a whole number");
  return false;
}

bool readJson(const Json& j, float& out, ReadContext& ctx) {
  // Whole numbers pass as well, so 2 is as good as 2.0 in a number field.
  if (!j.is_number()) {
    ctx.failHere("expected a number");
    return false;
  }
  out = j.get<float>();
  return true;
}

bool readJson(const Json& j, double& out, ReadContext& ctx) {
  if (!j.is_number()) {
    ctx.failHere("expected a number");
    return false;
  }
  out = j.get<double>();
  return true;
}

bool readJson(const Json& j, std::string& out, ReadContext& ctx) {
  if (!j.is_string()) {
    ctx.failHere("expected text");
    return false;
  }
  out = j.get<std::string>();
  return true;
}

bool readJson(const Json& j, Vec2& out, ReadContext& ctx) {
  // The components are filled through a pointer to x, so they must lie next to each other in
  // declaration order; the same holds for the larger vectors.
  return readFloats(j, &out.x, 2, ctx, "[x, y]");
}
bool readJson(const Json& j, Vec3& out, ReadContext& ctx) {
  return readFloats(j, &out.x, 3, ctx, "[x, y, z]");
}
bool readJson(const Json& j, Vec4& out, ReadContext& ctx) {
  return readFloats(j, &out.x, 4, ctx, "[x, y, z, w]");
}

// Rotations are stored as Euler angles in degrees and converted here; out keeps its old value when
// reading fails.
bool readJson(const Json& j, Quat& out, ReadContext& ctx) {
  Vec3 euler;
  if (!readFloats(j, &euler.x, 3, ctx, "Euler angles [x, y, z] in degrees")) {
    return false;
  }
  out = quatFromEuler(euler);
  return true;
}

bool readJson(const Json& j, Color& out, ReadContext& ctx) {
  // Alpha stays 1 when only three numbers are given, so [1, 0.5, 0] reads as an opaque colour.
  // Reading into a local leaves out untouched on failure.
  float c[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (!readFloats(j, c, 3, ctx, "a colour [r, g, b] or [r, g, b, a]")) {
      return false;
    }
  } else if (!readFloats(j, c, 4, ctx, "a colour [r, g, b] or [r, g, b, a]")) {
    return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool readJson(const Json& j, Value& out, ReadContext& ctx) {
  if (j.is_null()) {
    out = std::monostate{};
  } else if (j.is_boolean()) {
    out = j.get<bool>();
  } else if (j.is_number_integer()) {
    out = j.get<int>();
  } else if (j.is_number()) {
    out = j.get<float>();
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else {
    ctx.failHere("expected a switch, number or text");
    return false;
  }
  return true;
}

bool readJson(const Json& j, MethodBinding& out, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.failHere("expected a binding {\"target\", \"component\", \"method\", \"args\"}");
    return false;
  }
  JsonFieldReader reader(j, ctx);
  out.fields(reader);
  reader.checkUnknown();
  if (ctx.failed()) {
    return false;
  }
  // The address of out is kept, so the binding must stay where it is until the list has been used.
  // The place is recorded now because the field stack will have moved on by then.
  ctx.bindings.push_back({&out, ctx.where()});
  return true;
}

// Queues a reference by path instead of looking it up, since the object named may not have been
// read yet. Here ok means only that the text was accepted; whether the object exists and fits is
// decided when assign is called.
void queueRef(const Json& j, ReadContext& ctx, std::string wanted,
              std::function<bool(SceneObject*)> assign, bool& ok) {
  if (!j.is_string()) {
    ctx.failHere("expected an object path such as \"/Top/Child\"");
    ok = false;
    return;
  }
  ctx.refs.push_back({j.get<std::string>(), ctx.where(), std::move(assign),
                      wanted.empty() ? "object" : std::move(wanted)});
  ok = true;
}

// A component is written as the path of its object; reading it back picks the component by the
// field's type. Null gives an empty path, because dynamic_cast passes null through.
std::string objectPathOf(const Object* target) {
  if (const auto* o = dynamic_cast<const SceneObject*>(target)) {
    return o->path();
  }
  if (const auto* c = dynamic_cast<const Component*>(target)) {
    return c->object().path();
  }
  return "";
}

Json writeJson(const Quat& v) {
  // Mirrors the reader, which expects Euler angles rather than the four quaternion components.
  return writeJson(eulerFromQuat(v));
}

Json writeJson(const Value& v) {
  struct W {
    // An empty value becomes JSON null, which the reader turns back into an empty value.
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool b) const { return b; }
    Json operator()(int i) const { return i; }
    Json operator()(float f) const { return f; }
    Json operator()(const std::string& s) const { return s; }
  };
  return std::visit(W{}, v);
}

}  // namespace rl
