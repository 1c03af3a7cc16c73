/*
 * Builds the fingerprint as a list of named hashes, then folds that list into one number. `parts`
 * takes the clocks, the random state, the object trees from each root down, the player state and
 * the stored preferences, in that order, and `of` passes the list to `combine`. Values are fed in
 * a fixed sequence, so fingerprints can be compared only between runs that use the same sequence
 * of adds.
 */
#include "app/WorldHash.h"

#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldHasher.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/PlayerPref.h"
#include "state/PlayerPrefFields.h"

namespace rl {
namespace {

/// Shared by every fingerprint of the run: stamps are unique across engines, so a hash
/// kept here never stands for another mesh. Emptied now and then so a run that keeps
/// remaking meshes does not keep every old state.
FieldHasher::AssetMemo& assetMemo() {
  static FieldHasher::AssetMemo memo;
  constexpr size_t kMostRemembered = 1 << 16;
  // Checked whenever an object asks for the memo, before its fields are hashed. The memo may hold
  // 65536 entries; one more empties it at the next request. The memo object itself stays in place,
  // so pointers to it remain good.
  if (memo.byStamp.size() > kMostRemembered) {
    memo.byStamp.clear();
  }
  return memo;
}

/// `path` is the object's own, built on the way down rather than asked of every object.
void addObject(const SceneObject& object, const std::string& path,
               std::vector<WorldHashPart>& out) {
  FieldHasher h(&assetMemo());
  h.add(object.name());
  h.add(object.tag());
  h.add(object.layer());
  h.add(object.activeSelf());
  h.add(object.activeInHierarchy());
  h.add(object.keepAcrossScenes());
  const Transform& t = object.transform();
  h.add(t.localPosition());
  h.add(t.localRotation());
  h.add(t.localScale());
  // The child count makes a parent's own hash change when a child is added or removed, although
  // children get parts of their own.
  h.add(static_cast<uint64_t>(t.children().size()));
  h.add(static_cast<uint64_t>(object.allComponents().size()));
  for (const auto& component : object.allComponents()) {
    const ComponentType& type = component->type();
    h.add(type.name);
    h.add(component->enabled());
    type.hashFields(*component, h);
  }
  // Pushed before the children are walked, so a parent comes ahead of them in the list: "object
  // /A", then "object /A/B". Siblings of the same name share a path and differ only by position.
  out.push_back({"object " + path, h.value()});
  for (const Transform* child : t.children()) {
    addObject(child->object(), path + "/" + child->object().name(), out);
  }
}

void addRecord(const StateRecord& record, FieldHasher& h) {
  h.add(record.name);
  for (const StateField& field : record.fields) {
    h.add(field.name);
    // The variant holds pointers to the live fields, so the value behind the pointer is hashed,
    // never the address. The pointers must not be null.
    std::visit([&h](const auto* value) { h.add(*value); }, field.value);
  }
}

}  // namespace

std::vector<WorldHashPart> WorldHash::parts(Engine& engine) {
  std::vector<WorldHashPart> out;

  FieldHasher clocks;
  const Time& time = engine.time();
  clocks.add(static_cast<uint64_t>(time.frameCount));
  clocks.add(time.time);
  clocks.add(time.realtimeSinceStartup);
  clocks.add(time.timeSinceLevelLoad);
  clocks.add(time.deltaTime);
  clocks.add(time.unscaledDeltaTime);
  clocks.add(time.timeScale);
  clocks.add(time.fixedDeltaTime);
  clocks.add(engine.scenes().activeScene().name);
  out.push_back({"clocks", clocks.value()});

  FieldHasher random;
  random.add(engine.random().state());
  out.push_back({"random", random.value()});

  for (const SceneObject* root : engine.roots()) {
    addObject(*root, "/" + root->name(), out);
  }

  FieldHasher state;
  addRecord(playerPrefFields(), state);
  addRecord(playerPrefQuestFields(), state);
  // The record's object references are not in its field lists.
  state.add(PlayerPref::CurrentGun);
  state.add(PlayerPref::Menu_Loading);
  out.push_back({"state PlayerPref", state.value()});

  FieldHasher store;
  // Without a preference service the part is still listed, with the hash of an empty store.
  if (const Prefs* prefs = engine.service<Prefs>()) {
    for (const std::string& key : prefs->keys()) {
      store.add(key);
      const PrefValue& value = *prefs->find(key);
      // The index of the held type goes in first, so equal-looking values of different types are
      // told apart.
      store.add(static_cast<uint64_t>(value.index()));
      std::visit([&store](const auto& v) { store.add(v); }, value);
    }
  }
  out.push_back({"prefs", store.value()});
  return out;
}

uint64_t WorldHash::combine(const std::vector<WorldHashPart>& parts) {
  FieldHasher h;
  h.add(static_cast<uint64_t>(parts.size()));
  for (const WorldHashPart& part : parts) {
    h.add(part.what);
    h.add(part.hash);
  }
  return h.value();
}

uint64_t WorldHash::of(Engine& engine) {
  return combine(parts(engine));
}

}  // namespace rl
