/*
 * Finds a material's named numbers by scanning a short list from the front. setFloat overwrites
 * the first match and appends only when there is none, so its own calls never add a second entry
 * of the same name.
 */
#include "platform/render/Material.h"

namespace rl {

bool Material::hasFloat(std::string_view property) const {
  for (const auto& p : floats) {
    if (p.name == property) {
      return true;
    }
  }
  return false;
}

float Material::getFloat(std::string_view property, float fallback) const {
  for (const auto& p : floats) {
    if (p.name == property) {
      return p.value;
    }
  }
  return fallback;
}

void Material::setFloat(std::string_view property, float value) {
  for (auto& p : floats) {
    if (p.name == property) {
      p.value = value;
      return;
    }
  }
  floats.push_back({std::string(property), value});
}

}  // namespace rl
