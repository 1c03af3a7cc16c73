/*
 * Folds a reference into the hash by walking parents upward and then hashing the names downward.
 */
#include "platform/data/FieldHasher.h"

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace rl {

void FieldHasher::addPathOf(const Object* target) {
  const SceneObject* object = dynamic_cast<const SceneObject*>(target);
  if (const auto* component = dynamic_cast<const Component*>(target)) {
    object = &component->object();
  }
  if (object == nullptr) {
    tag('n');
    return;
  }
  chain_.clear();
  for (const SceneObject* o = object; o != nullptr; o = o->parent()) {
    chain_.push_back(o);
  }
  tag('p');
  // The length goes first, so a text hashed next cannot pass for one more name.
  u64(chain_.size());
  for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
    add((*it)->name());
  }
}

}  // namespace rl
