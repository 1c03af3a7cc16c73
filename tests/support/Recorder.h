#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/MethodBinding.h"
#include "platform/data/ComponentType.h"

namespace rl::test {

/// The journal every Recorder writes to: "Name.hook" per lifecycle call, in order.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

/// A component that writes each lifecycle hook it receives to the journal, and offers a
/// few operations by name for calls, messages and bindings.
class Recorder : public Component {
 public:
  static constexpr const char* kTypeName = "Recorder";

  std::string label = "r";
  int count = 0;
  float amount = 0;
  Ref<SceneObject> other;
  Ref<Recorder> peer;
  std::vector<MethodBinding> onFire;

  template <class V>
  void fields(V& v) {
    v("label", label);
    v("count", count);
    v("amount", amount);
    v("other", other);
    v("peer", peer);
    v("onFire", onFire);
  }
  template <class M>
  static void methods(M& m) {
    m("Bump", &Recorder::Bump);
    m("Add", &Recorder::Add);
    m("Fire", &Recorder::Fire);
  }

  void Bump() {
    ++count;
    note("Bump");
  }
  void Add(float value) { amount += value; }
  /// Calls every bound listener, passing `amount` to those without arguments of their own.
  void Fire() {
    for (const MethodBinding& b : onFire)
      b.invoke(Value(amount));
  }

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    if (journalUpdates)
      note("update");
  }
  void fixedUpdate() override { ++fixedUpdates; }
  void lateUpdate() override {
    if (journalUpdates)
      note("lateUpdate");
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

  int updates = 0;
  int fixedUpdates = 0;
  bool journalUpdates = false;

 private:
  void note(const char* hook) { journal().push_back(label + "." + hook); }
};

/// An engine with the test component types registered and an empty journal.
struct EngineFixture {
  explicit EngineFixture(std::string dataRoot = RIDGELINE_TEST_DATA)
      : engine(EngineConfig{std::move(dataRoot), 7}) {
    engine.registry().add<Recorder>();
    journal().clear();
  }
  Recorder& recorder(SceneObject& o, std::string label) {
    auto& r = o.addComponent<Recorder>();
    r.label = std::move(label);
    return r;
  }
  Engine engine;
};

}  // namespace rl::test
