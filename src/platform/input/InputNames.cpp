/*
 * Turns control names into array indices through one hash table per name list, built on the first
 * lookup and reused afterwards.
 */
#include "platform/input/InputNames.h"

#include <unordered_map>

namespace rl::InputNames {
namespace {

template <size_t N>
std::unordered_map<std::string_view, int> indexOf(const std::string_view (&names)[N]) {
  // The keys are views of the constant name arrays, so they stay valid for as long as the static
  // tables do.
  std::unordered_map<std::string_view, int> out;
  for (size_t i = 0; i < N; ++i) {
    out.emplace(names[i], static_cast<int>(i));
  }
  return out;
}

int find(const std::unordered_map<std::string_view, int>& table, std::string_view name) {
  auto it = table.find(name);
  return it == table.end() ? -1 : it->second;
}

}  // namespace

int buttonIndex(std::string_view name) {
  static const auto table = indexOf(kButtons);
  return find(table, name);
}

int axisIndex(std::string_view name) {
  static const auto table = indexOf(kAxes);
  return find(table, name);
}

}  // namespace rl::InputNames
