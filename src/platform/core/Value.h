#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

namespace rl {

/// An argument of an operation called by name: nothing, a switch, a whole number, a
/// number or a text. Bindings in scene data, delayed calls, messages and the playtest
/// runner all pass these.
using Value = std::variant<std::monostate, bool, int, float, std::string>;
using Args = std::span<const Value>;

/// Reads a value as the given type. Numbers convert between int and float; a bool reads
/// as 0/1. Returns false when the value cannot serve as that type.
bool valueAs(const Value& v, bool& out);
bool valueAs(const Value& v, int& out);
bool valueAs(const Value& v, float& out);
bool valueAs(const Value& v, std::string& out);

/// Parses a runner or binding argument: "true"/"false", an integer, a number, or text.
Value parseValue(const std::string& text);
std::string valueToString(const Value& v);

}  // namespace rl
