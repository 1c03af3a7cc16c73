/*
 * Copies a tree in two passes. The first walks it breadth first, making bare objects and
 * components and noting in a map which copy stands for which original. The second copies the
 * fields, so a reference to an object met late in the walk still finds its copy.
 */
#include "platform/data/ObjectCloner.h"

#include "platform/core/Engine.h"

namespace rl {

SceneObject* cloneTree(Engine& engine, const SceneObject& original,
                       std::vector<std::unique_ptr<SceneObject>>& out) {
  RefRemap remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // out may already hold other trees, so the root copy is found by index.
  const size_t first = out.size();

  // Objects and empty components, parents before children.
  struct Item {
    const SceneObject* from;
    SceneObject* parentCopy;
  };
  std::vector<Item> todo{{&original, nullptr}};
  for (size_t i = 0; i < todo.size(); ++i) {
    const SceneObject& from = *todo[i].from;
    out.push_back(std::make_unique<SceneObject>(engine, from.name()));
    SceneObject& copy = *out.back();
    copy.setTag(from.tag());
    copy.setLayer(from.layer());
    copy.setActive(from.activeSelf());
    if (todo[i].parentCopy != nullptr) {
      copy.transform().setParent(&todo[i].parentCopy->transform(), false);
    }
    copy.transform().setLocalPosition(from.transform().localPosition());
    copy.transform().setLocalRotation(from.transform().localRotation());
    copy.transform().setLocalScale(from.transform().localScale());
    remap[&from] = &copy;
    for (const auto& c : from.allComponents()) {
      Component& made = copy.addComponent(c->type());
      made.setEnabled(c->enabled());
      remap[c.get()] = &made;
      pairs.emplace_back(c.get(), &made);
    }
    for (Transform* child : from.transform().children()) {
      todo.push_back({&child->object(), &copy});
    }
  }

  // Designer fields, once every copy exists to be pointed at.
  for (auto& [from, to] : pairs) {
    from->type().copyFields(*from, *to, remap);
  }
  return out[first].get();
}

}  // namespace rl
