/*
 * Loads small scenes written as JSON, or builds objects in code, and checks what the render
 * components hold afterwards. Data runs from the scene text through the scene manager into
 * component fields, and the tests read it back by object path. They also cover how faulty data is
 * logged, how spawned copies share meshes and materials, and how renderers are looked up and
 * judged visible. The fixture must install the render module before a scene is loaded, which its
 * constructor does.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace rl {
namespace {

class RenderSceneDataTest : public ::testing::Test {
 protected:
  RenderSceneDataTest() { installRender(engine, PlatformOptions{}); }

  // Wraps a JSON array of objects in a minimal scene and passes on the loader's verdict; the tests
  // of bad data rely on getting false here.
  bool load(const std::string& objects) {
    return engine.scenes().loadSceneText("test", R"({"name": "Test", "objects": )" + objects + "}");
  }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(RenderSceneDataTest, LevelPiecesComeFromPrimitivesWithTheirMaterials) {
  // Enum fields are written as numbers and checked by name below: shadowCastingMode 0 is Off,
  // clearFlags 2 is DepthOnly, light type 0 is Directional, shadows 2 is Soft and anchor 4 is
  // MiddleCenter. Changing the order of those enums would change the meaning of such scene data.
  ASSERT_TRUE(load(R"([
    {"name": "Floor", "components": [
      {"type": "MeshFilter", "fields": {"primitive": "plane", "size": [40, 1, 20]}},
      {"type": "MeshRenderer", "fields": {
        "materials": [{"name": "Mine", "color": [1, 0, 0], "texture": "textures/mine.png",
                       "floats": [{"name": "_InnerColorPower", "value": 0.25}]}],
        "shadowCastingMode": 0, "receiveShadows": false}}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10], "components": [
      {"type": "Camera", "fields": {"fieldOfView": 75, "cullingMask": 256, "clearFlags": 2}},
      {"type": "ImageEffect", "enabled": false, "fields": {"tint": [0.5, 0, 0, 1]}}]},
    {"name": "Sun", "components": [
      {"type": "Light", "fields": {"type": 0, "intensity": 1.2, "shadows": 2}}]},
    {"name": "Bomb", "components": [
      {"type": "TextMesh", "fields": {"text": "05:00", "fontSize": 40, "anchor": 4}},
      {"type": "ParticleSystem", "fields": {"emissionRate": 30, "playOnAwake": false}}]}
  ])"));

  SceneObject* floor = engine.find("/Floor");
  ASSERT_NE(floor, nullptr);
  const Mesh* mesh = floor->component<MeshFilter>()->mesh.get();
  ASSERT_NE(mesh, nullptr);
  // A plane is a single quad. Its bounds hold half sizes, so a size of 40 by 20 gives extents of
  // 20 and 10.
  EXPECT_EQ(mesh->vertexCount(), 4);
  EXPECT_FLOAT_EQ(mesh->bounds.extents.x, 20);
  EXPECT_FLOAT_EQ(mesh->bounds.extents.z, 10);
  auto* renderer = floor->component<MeshRenderer>();
  ASSERT_EQ(renderer->materials.size(), 1u);
  const Material& m = *renderer->materials[0];
  EXPECT_EQ(m.name, "Mine");
  // The scene gives three numbers; the missing alpha becomes 1.
  EXPECT_EQ(m.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(m.texture, "textures/mine.png");
  EXPECT_FLOAT_EQ(m.getFloat("_InnerColorPower"), 0.25f);
  // The second argument is what comes back when the material has no float of that name.
  EXPECT_FLOAT_EQ(m.getFloat("_Missing", -1), -1);
  EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::Off);
  EXPECT_FALSE(renderer->receiveShadows);

  Camera* cam = Camera::main(engine);
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->object().name(), "Main Camera");
  EXPECT_FLOAT_EQ(cam->fieldOfView, 75);
  // The culling mask has one bit per layer, and 256 is 1 << 8, so layer 8 is drawn and layer 0 is
  // not.
  EXPECT_TRUE(cam->drawsLayer(8));
  EXPECT_FALSE(cam->drawsLayer(0));
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::DepthOnly);
  // A disabled component is still found by the lookup; its enabled flag has to be asked
  // separately.
  auto* tint = cam->component<ImageEffect>();
  ASSERT_NE(tint, nullptr);
  EXPECT_FALSE(tint->enabled());
  EXPECT_EQ(tint->tint, (Color{0.5f, 0, 0, 1}));

  const Light* sun = engine.find("/Sun")->component<Light>();
  EXPECT_EQ(sun->type, LightType::Directional);
  EXPECT_EQ(sun->shadows, LightShadows::Soft);
  const SceneObject* bomb = engine.find("/Bomb");
  EXPECT_EQ(bomb->component<TextMesh>()->anchor, TextAnchor::MiddleCenter);
  EXPECT_FALSE(bomb->component<ParticleSystem>()->isPlaying());
}

TEST_F(RenderSceneDataTest, AMeshMayBeSpelledOut) {
  // Four corners of a slope, with six indices making the two triangles 0-1-2 and 0-2-3. No normals
  // are given, so loading has to work them out.
  ASSERT_TRUE(load(R"([{"name": "Ramp", "components": [
    {"type": "MeshFilter", "fields": {"mesh": {"name": "Ramp",
      "vertices": [[0, 0, 0], [0, 1, 2], [1, 1, 2], [1, 0, 0]],
      "submeshes": [[0, 1, 2, 0, 2, 3]]}}}]}])"));
  const Mesh* mesh = engine.find("/Ramp")->component<MeshFilter>()->mesh.get();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangleCount(), 2);
  ASSERT_EQ(mesh->normals.size(), 4u);
  // For triangle 0-1-2 the edges (0, 1, 2) and (1, 1, 2) have the cross product (0, 2, -1): up and
  // towards -Z. Reversed winding would flip the sign.
  EXPECT_LT(mesh->normals[0].z, 0) << "normals computed from the winding";
  // The vertices run from z = 0 to z = 2, so the half size is 1.
  EXPECT_FLOAT_EQ(mesh->bounds.extents.z, 1);
}

TEST_F(RenderSceneDataTest, BadRenderDataIsNamedInOneLogLine) {
  struct Case {
    const char* objects;
    const char* logged;
  };
  // Each case has one fault: an index past the two vertices, two uv pairs for a single vertex, and
  // a misspelt key. Here the whole load fails, unlike the unknown primitive further down.
  const Case cases[] = {
      {R"([{"name": "Ramp", "components": [{"type": "MeshFilter", "fields": {"mesh":
          {"vertices": [[0, 0, 0], [0, 1, 0]], "submeshes": [[0, 1, 2]]}}}]}])",
       "index 2 names no vertex"},
      {R"([{"name": "Ramp", "components": [{"type": "MeshFilter", "fields": {"mesh":
          {"vertices": [[0, 0, 0]], "uv": [[0, 0], [1, 1]]}}}]}])",
       "not as long as"},
      {R"([{"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"materials":
          [{"colour": [1, 1, 1]}]}}]}])",
       "colour"},
  };
  for (const Case& c : cases) {
    // A fresh capture per case keeps the warning count from including earlier cases.
    LogCapture cap;
    EXPECT_FALSE(load(c.objects)) << c.logged;
    EXPECT_TRUE(cap.contains(c.logged)) << c.logged;
    EXPECT_EQ(cap.countAtLeast(LogLevel::Warning), 1) << c.logged;
  }

  // An unknown primitive does not stop the level: the piece just shows nothing.
  LogCapture cap;
  ASSERT_TRUE(load(R"([{"name": "Wall", "components": [
    {"type": "MeshFilter", "fields": {"primitive": "cube"}}, {"type": "MeshRenderer"}]}])"));
  // The line names the object's path, the field and the bad value, so the scene can be mended from
  // the log alone.
  EXPECT_EQ(cap.count("object /Wall: MeshFilter.primitive 'cube'"), 1);
  SceneObject* wall = engine.find("/Wall");
  EXPECT_EQ(wall->component<MeshFilter>()->mesh, nullptr);
  EXPECT_FALSE(wall->component<MeshRenderer>()->isVisible());
}

TEST_F(RenderSceneDataTest, CopiesShareMeshesAndMaterialsUntilOneTintsItsOwn) {
  SceneObject& crate = engine.createObject("Crate");
  auto& filter = crate.addComponent<MeshFilter>();
  filter.primitive = "box";
  // The primitive is set after the component was added, so the mesh is built explicitly here,
  // before the copy is spawned.
  filter.ensureMesh();
  auto& renderer = crate.addComponent<MeshRenderer>();
  renderer.materials.push_back(std::make_shared<Material>());
  renderer.materials[0]->name = "Wood";

  SceneObject* copy = engine.spawn(crate);
  ASSERT_NE(copy, nullptr);
  auto* copyRenderer = copy->component<MeshRenderer>();
  // These compare pointers: the copy refers to the same mesh and material objects, not to equal
  // ones.
  EXPECT_EQ(copy->component<MeshFilter>()->mesh, filter.mesh);
  EXPECT_EQ(copyRenderer->materials[0], renderer.materials[0]);

  // The first call to material() replaces the shared entry with the renderer's own copy, so the
  // tint does not reach the original crate. Code that just reads should use sharedMaterial(),
  // which leaves the sharing intact.
  copyRenderer->material().color = Color{1, 0, 0, 1};
  EXPECT_NE(copyRenderer->materials[0], renderer.materials[0]);
  EXPECT_EQ(renderer.sharedMaterial()->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(copyRenderer->material().name, "Wood (Instance)");
  // Asking again gives the same own copy.
  Material* own = &copyRenderer->material();
  EXPECT_EQ(&copyRenderer->material(), own);

  // A renderer without materials gets a plain one to tint.
  SceneObject& bare = engine.createObject("Flash");
  auto& flash = bare.addComponent<MeshRenderer>();
  flash.material().color.a = 0.4f;
  ASSERT_EQ(flash.materials.size(), 1u);
  EXPECT_FLOAT_EQ(flash.sharedMaterial()->color.a, 0.4f);
  // So does one whose scene data left the first slot empty.
  auto& gap = engine.createObject("Gap").addComponent<MeshRenderer>();
  // The slot exists but is null. sharedMaterial() reports that as it is, while material() fills
  // the slot, so the null check has to come first.
  gap.materials = {nullptr};
  EXPECT_EQ(gap.sharedMaterial(), nullptr);
  EXPECT_EQ(gap.material().color, (Color{1, 1, 1, 1}));
}

TEST_F(RenderSceneDataTest, RenderersOfEitherKindAreFoundAsRenderers) {
  SceneObject& body = engine.createObject("Body");
  auto& skinned = body.addComponent<SkinnedMeshRenderer>();
  skinned.sharedMesh = std::make_shared<Mesh>();
  skinned.sharedMesh->vertices = {{0, 0, 0}, {0, 2, 0}};
  // Vertices set by hand do not update the bounds. Recalculated, they centre on (0, 1, 0), and the
  // object's position moves that to (0, 1, 5).
  skinned.sharedMesh->recalculateBounds();
  body.transform().setPosition({0, 0, 5});
  // Looking up the base class finds the derived component, so callers need not know which kind of
  // renderer an object has.
  EXPECT_EQ(body.component<Renderer>(), &skinned);
  EXPECT_FLOAT_EQ(skinned.worldBounds().center.z, 5);
  EXPECT_FLOAT_EQ(skinned.worldBounds().center.y, 1);

  // Visibility is asked with a main camera in the scene. This one stands at the origin, with the
  // body 5 units along +Z.
  SceneObject& eye = engine.createObject("Main Camera");
  eye.setTag("MainCamera");
  eye.addComponent<Camera>();
  EXPECT_TRUE(skinned.isVisible());
  skinned.setEnabled(false);
  EXPECT_FALSE(skinned.isVisible());
}

}  // namespace
}  // namespace rl
