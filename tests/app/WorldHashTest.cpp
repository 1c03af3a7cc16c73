/*
 * Checks that a world's hash follows from its contents alone and that a change shows up in the
 * part it belongs to. Worlds are built by the same steps, each in its own engine, and compared
 * with a reference: WorldHash::of gives one number for the whole, while WorldHash::parts lets a
 * failure name the piece that differs. PlayerPref is static and so shared by every engine in the
 * process, which is why its health is saved first and put back between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "app/WorldHash.h"
#include "platform/PlatformModules.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "state/PlayerPref.h"
#include "support/Recorder.h"

namespace rl::test {
namespace {

/// A small world built the same way in any engine: a camp with a tent that points back at
/// it, a store with one key.
struct SmallWorld {
  SmallWorld() {
    PlatformOptions options;
    options.memorySave = true;
    installPrefs(engine, options);
    engine.registry().add<Recorder>();
    SceneObject& camp = engine.createObject("Camp");
    SceneObject& tent = engine.createObject("Tent", &camp);
    tent.transform().setLocalPosition({1, 0, 2});
    Recorder& record = tent.addComponent<Recorder>();
    record.amount = 0.5f;
    record.other = Ref<SceneObject>(&camp);
    engine.createObject("Well").addComponent<Recorder>().label = "well";
    engine.service<Prefs>()->setInt("Cash", 40);
  }
  Recorder& tent() { return *engine.find("/Camp/Tent")->component<Recorder>(); }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 3}};
};

/// The first part that differs between two lists of parts, or "" when none does.
std::string firstDifference(const std::vector<WorldHashPart>& a,
                            const std::vector<WorldHashPart>& b) {
  // Parts are compared by position, so a missing or extra part in the middle is reported under the
  // name found in the first list.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i].what != b[i].what || a[i].hash != b[i].hash) {
      return a[i].what;
    }
  }
  return a.size() == b.size() ? "" : "(number of parts)";
}

TEST(WorldHash, TheSameWorldHashesAlikeInAnyEngineAndEveryChangeShowsInItsPart) {
  const int health = PlayerPref::Health;
  SmallWorld reference;
  const std::vector<WorldHashPart> before = WorldHash::parts(reference.engine);
  {
    SmallWorld same;
    EXPECT_EQ(WorldHash::of(same.engine), WorldHash::of(reference.engine))
        << firstDifference(WorldHash::parts(same.engine), before);
  }

  struct Case {
    const char* change;
    std::function<void(SmallWorld&)> make;
    const char* part;
  };
  // The changes are kept tiny on purpose. The stored value stays 40 but turns from an int into a
  // float, so the hash has to take in the type as well as the number.
  const Case cases[] = {
      {"a field by the smallest step",
       [](SmallWorld& w) { w.tent().amount = std::nextafter(0.5f, 1.0f); }, "object /Camp/Tent"},
      {"a reference's target",
       [](SmallWorld& w) { w.tent().other = Ref<SceneObject>(w.engine.find("/Well")); },
       "object /Camp/Tent"},
      {"a position",
       [](SmallWorld& w) {
         w.engine.find("/Well")->transform().setLocalPosition({0, 1e-6f, 0});
       },
       "object /Well"},
      {"a switch", [](SmallWorld& w) { w.engine.find("/Well")->setActive(false); }, "object /Well"},
      {"a stored value", [](SmallWorld& w) { w.engine.service<Prefs>()->setFloat("Cash", 40); },
       "prefs"},
      {"the state record", [](SmallWorld&) { ++PlayerPref::Health; }, "state PlayerPref"},
      {"one draw of the random source", [](SmallWorld& w) { w.engine.random().value(); }, "random"},
      {"a frame", [](SmallWorld& w) { w.engine.frame(); }, "clocks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    PlayerPref::Health = health;
    SmallWorld changed;
    c.make(changed);
    // Since the first difference is returned, this also proves that the parts listed before the
    // expected one are unchanged.
    EXPECT_EQ(firstDifference(WorldHash::parts(changed.engine), before), c.part);
    EXPECT_NE(WorldHash::of(changed.engine), WorldHash::combine(before));
  }
  PlayerPref::Health = health;
}

}  // namespace
}  // namespace rl::test
