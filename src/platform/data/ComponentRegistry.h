#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ComponentType.h"

namespace rl {

/// Component types by name, as scene data names them.
class ComponentRegistry {
 public:
  template <class T>
  void add() {
    add(componentType<T>());
  }
  void add(const ComponentType& type) { types_[type.name] = &type; }

  const ComponentType* find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
  }
  /// True when any registered type has an operation of this name.
  bool anyHasMethod(std::string_view method) const {
    for (const auto& [name, type] : types_) {
      if (type->method(method) != nullptr) {
        return true;
      }
    }
    return false;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) {
      out.push_back(name);
    }
    return out;
  }

 private:
  std::map<std::string, const ComponentType*, std::less<>> types_;
};

}  // namespace rl
