/*
 * Spawns the weapon, shell and bullet mark templates by name and checks the structure other code
 * relies on: named parts, layers, colliders, shadows and real-world size. Each object is placed at
 * the origin without rotation, so world positions and bounds can be read as the model's own. The
 * two helpers do the shared work, one flattening an object's tree for checks on each node, the
 * other merging mesh boxes into one size. Log output is captured while models and shells are
 * fetched and spawned, so a template that loads with a complaint fails too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mission/MissionFixture.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "player/FPSPlayer.h"
#include "player/ShellEjection.h"

namespace rl::test {
namespace {

/// The layer the weapon camera draws.
constexpr int kWeaponLayer = 8;

using GunTemplatesTest = MissionFixture;

// Walks depth first and puts the object itself before its children, so checks over the result
// include the root. It appends to the list without clearing it, which is why callers pass a fresh
// vector for each model.
void collectTree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) {
    collectTree(child->object(), out);
  }
}

/// The box round every mesh of the model, in the model's own space.
Bounds meshBounds(const SceneObject& model) {
  // The corners start inside out, so the first mesh replaces both. With no mesh they stay that way
  // and the size comes out hugely negative, which passes an upper limit but fails a minimum
  // length.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const MeshRenderer* r : model.componentsInChildren<MeshRenderer>(true)) {
    // These are world bounds; they equal the model's own space only while the model stands at the
    // origin unrotated, as the callers spawn it.
    const Bounds b = r->worldBounds();
    lo = glm::min(lo, b.min());
    hi = glm::max(hi, b.max());
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Each model as the weapons will hold it: the parts they move and the size of the thing,
// length along the barrel (z) and the largest height (y) in metres.
TEST_F(GunTemplatesTest, EveryModelHasItsPartsHangsOnTheWeaponLayerAndIsOfRealSize) {
  const struct {
    const char* name;
    // Paths are relative to the model's root, with a slash leading to a nested part, as in
    // RightArm/RightHand.
    std::vector<const char*> parts;
    float minLength, maxLength, maxHeight;
    bool barrel;
  } kModels[] = {
      {"GunSniper", {"Muzzle", "ShellPort", "Magazine", "Scope", "Bolt"}, 1.0f, 1.25f, 0.3f, true},
      {"GunM4", {"Muzzle", "ShellPort", "Magazine"}, 0.75f, 0.95f, 0.35f, true},
      {"GunAK47", {"Muzzle", "ShellPort", "Magazine", "Bolt"}, 0.8f, 0.95f, 0.35f, true},
      {"GunShotgun", {"Muzzle", "ShellPort", "Magazine", "Pump"}, 0.9f, 1.1f, 0.25f, true},
      {"GunMP5", {"Muzzle", "ShellPort", "Magazine"}, 0.55f, 0.75f, 0.35f, true},
      {"GunM1911", {"Muzzle", "ShellPort", "Magazine", "Slide"}, 0.19f, 0.24f, 0.17f, true},
      {"GunFNP", {"Muzzle", "ShellPort", "Magazine", "Slide"}, 0.17f, 0.23f, 0.17f, true},
      {"Grenade", {"Pin", "Lever"}, 0.05f, 0.12f, 0.12f, false},
      {"EmptyHands", {"RightArm/RightHand", "LeftArm/LeftHand"}, 0.25f, 0.5f, 0.25f, false},
  };
  for (const auto& k : kModels) {
    SCOPED_TRACE(k.name);
    // Capturing starts before the template is fetched, so messages from loading it count as well
    // as those from spawning.
    LogCapture log;
    SceneObject* original = engine.templates().get(k.name);
    ASSERT_NE(original, nullptr);
    SceneObject& model = *engine.spawn(*original, Vec3(0), kIdentity);
    // The streamed text is evaluated only when the expectation fails, so the first line is not
    // read from an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    for (const char* part : k.parts) {
      EXPECT_NE(model.findChild(part), nullptr) << part;
    }
    std::vector<SceneObject*> tree;
    collectTree(model, tree);
    int meshes = 0;
    for (const SceneObject* o : tree) {
      EXPECT_EQ(o->layer(), kWeaponLayer) << o->path();
      EXPECT_EQ(o->component<Collider>(), nullptr) << o->path() << " has a collider";
      if (const MeshRenderer* r = o->component<MeshRenderer>()) {
        ++meshes;
        EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::Off) << o->path();
      }
    }
    EXPECT_GE(meshes, 3) << "a model of several parts";
    const Bounds b = meshBounds(model);
    // Extents are half sizes, hence the doubling.
    const Vec3 size = b.extents * 2.0f;
    EXPECT_GE(size.z, k.minLength);
    EXPECT_LE(size.z, k.maxLength);
    EXPECT_LE(size.y, k.maxHeight);
    // The origin may lie up to 5 cm outside the box on each axis. A box from z = 0.04 to 0.9 still
    // passes, one starting at 0.06 does not.
    EXPECT_TRUE(b.min().x < 0.05f && b.max().x > -0.05f && b.min().y < 0.05f &&
                b.max().y > -0.05f && b.min().z < 0.05f && b.max().z > -0.05f)
        << "the root lies at the grip, inside the model";
    if (k.barrel) {
      const Vec3 muzzle = model.findChild("Muzzle")->transform().position();
      EXPECT_NEAR(muzzle.z, b.max().z, 0.01f) << "the muzzle is the front end";
      EXPECT_NEAR(muzzle.x, 0, 0.005f) << "on the centre line";
      // A gun 0.9 m long must stay under 0.3 m wide.
      EXPECT_GT(size.z, 3 * size.x) << "a gun is long along its barrel";
    }
    engine.destroy(model);
  }
}

TEST_F(GunTemplatesTest, ShellsFlyOnTheirOwnLayerPastThePlayerAndMarksAreBareDecals) {
  const struct {
    const char* name;
    const char* sound;
    float maxLength;
  } kShells[] = {{"Shell", "shell_drop", 0.05f}, {"ShellShotgun", "shell_drop_shotgun", 0.08f}};
  // Built on its own, outside the scene, just to read the layer pairs a player has by default.
  const FPSPlayer player;
  for (const auto& k : kShells) {
    SCOPED_TRACE(k.name);
    LogCapture log;
    SceneObject& shell = *engine.spawn(*engine.templates().get(k.name), Vec3(0), kIdentity);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
    EXPECT_NE(shell.component<RigidBody>(), nullptr);
    EXPECT_NE(shell.component<Collider>(), nullptr);
    const ShellEjection* ejection = shell.component<ShellEjection>();
    ASSERT_NE(ejection, nullptr);
    // Stops the test before the index below could reach into an empty list.
    ASSERT_EQ(ejection->shellSounds.size(), 1u);
    EXPECT_EQ(ejection->shellSounds[0]->name, k.sound);
    // A shell's length runs along y, unlike the guns, whose length is along z.
    EXPECT_LT(meshBounds(shell).extents.y * 2, k.maxLength) << "a small case";
    std::vector<SceneObject*> tree;
    collectTree(shell, tree);
    for (const SceneObject* o : tree) {
      EXPECT_EQ(o->layer(), shell.layer()) << o->path();
    }
    EXPECT_NE(shell.layer(), kWeaponLayer) << "a shell on the ground is not drawn over walls";
    // The player switches off the shells' contacts with its body, parts and lean collider.
    for (int playerLayer : {11, 12, 20}) {
      const bool ignored = std::any_of(
          player.ignoredLayerPairs.begin(), player.ignoredLayerPairs.end(), [&](const auto& p) {
            // A pair may name the two layers in either order, so both are tried.
            return (p.layerA == shell.layer() && p.layerB == playerLayer) ||
                   (p.layerB == shell.layer() && p.layerA == playerLayer);
          });
      EXPECT_TRUE(ignored) << "shell layer " << shell.layer() << " against " << playerLayer;
    }
  }

  // A bullet mark per surface: a holder (which the shot scales against what it hits) with
  // the decal below it, small, flat, without collider or shadow.
  for (const char* name : {"BulletMark", "BulletMarkMetal", "BulletMarkWood", "BulletMarkGlass"}) {
    SCOPED_TRACE(name);
    SceneObject& mark = *engine.spawn(*engine.templates().get(name), Vec3(0), kIdentity);
    EXPECT_EQ(mark.layer(), 0);
    EXPECT_EQ(mark.componentInChildren<Collider>(), nullptr);
    EXPECT_EQ(mark.component<MeshRenderer>(), nullptr) << "the holder draws nothing";
    ASSERT_EQ(mark.transform().childCount(), 1);
    for (const MeshRenderer* r : mark.componentsInChildren<MeshRenderer>()) {
      EXPECT_TRUE(r->materials.at(0)->decal);
      EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::Off);
      // The decal lies in its own x-z plane: x and z are its footprint, limited to 20 cm, and y is
      // the thickness, which must be zero.
      const Vec3 size = r->object().component<MeshFilter>()->size;
      EXPECT_LE(std::max(size.x, size.z), 0.2f) << r->object().path();
      EXPECT_FLOAT_EQ(size.y, 0) << r->object().path();
    }
  }
}

}  // namespace
}  // namespace rl::test
