/*
 * Checks how a camera maps between world, viewport and screen space, and which cameras and
 * renderers the render world reports, using geometry simple enough to work out by hand. The
 * fixture gives each test its own engine, and its helpers build cameras and unit crates in it. A
 * test then sets fields directly and reads the results back, mostly with no frame run in between,
 * so these results have to follow the current state. Visibility depends on all enabled cameras in
 * that engine, so an extra camera can change what a crate reports.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderWorld.h"

namespace rl {
namespace {

// The tolerance is absolute and applies per axis, so it is equally strict for a point 1 unit away
// and one 40 units away.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The engine member is initialised before this body runs, although it is declared further down,
  // so installRender receives a fully built engine.
  explicit CameraTest(bool withRender = true) {
    if (withRender) {
      installRender(engine, PlatformOptions{});
    }
  }

  Camera& makeCamera(const char* name, const Vec3& position, const Vec3& euler) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }

  // The box is 1 unit on each side and centred on the position, so it reaches 0.5 units each way.
  // The edge cases in the visibility test rely on that size.
  MeshRenderer& makeCrate(const Vec3& position, int layer = 0) {
    SceneObject& o = engine.createObject("Crate");
    o.transform().setPosition(position);
    o.setLayer(layer);
    o.addComponent<MeshFilter>().mesh = Primitives::box(Vec3{1});
    return o.addComponent<MeshRenderer>();
  }

  // Dereferences the service pointer unchecked, so call it only in tests whose fixture installed
  // the render module.
  RenderWorld& world() { return *engine.service<RenderWorld>(); }

  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(CameraTest, ViewportPointsGoBackToTheSameWorldPoint) {
  Camera& cam = makeCamera("Cam", {1, 2, 3}, {10, 30, 0});
  const Vec3 points[] = {{1, 2, 13}, {-4, 0, 8}, {6, 5, 20}, {1.5f, 2.5f, 4}, {30, -2, 40}};
  for (const Vec3& p : points) {
    const Vec3 v = cam.worldToViewportPoint(p);
    // The viewport z carries the distance in front of the camera. Without it, x and y would fix
    // only a ray, not one world point.
    expectNear(cam.viewportToWorldPoint(v), p);
    const Vec3 s = cam.worldToScreenPoint(p);
    expectNear(cam.screenToWorldPoint(s), p);
    // No screen size was set, so the default 1280 × 720 applies: a viewport x of 0.5 lands on
    // pixel 640.
    EXPECT_NEAR(s.x, v.x * 1280, 1e-2f);
    EXPECT_NEAR(s.y, v.y * 720, 1e-2f);
  }
}

TEST_F(CameraTest, ViewportFollowsTheViewAndTheScreenShape) {
  Camera& cam = makeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  cam.fieldOfView = 90;
  world().setScreenSize(1000, 500);
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
  // Straight ahead is the centre; z is the distance in front.
  expectNear(cam.worldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5});
  // With a 90° vertical view the top edge is as high as the point is far; the right edge
  // twice as far out on a 2:1 screen.
  expectNear(cam.worldToViewportPoint({0, 5, 5}), {0.5f, 1, 5});
  expectNear(cam.worldToViewportPoint({10, 0, 5}), {1, 0.5f, 5});
  // The lower left corner is (0, 0), so viewport y grows upward.
  expectNear(cam.worldToViewportPoint({-10, -5, 5}), {0, 0, 5});
  // Behind the camera the distance is negative.
  EXPECT_LT(cam.worldToViewportPoint({0, 0, -5}).z, 0);
  expectNear(cam.worldToScreenPoint({10, 5, 5}), {1000, 500, 5});
}

// A camera drawing into the right half of a 1000 × 500 screen sees through a 500 × 500
// window: square, with its viewport points inside that half.
TEST_F(CameraTest, RectNarrowsTheViewToItsPartOfTheScreen) {
  Camera& cam = makeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  cam.fieldOfView = 90;
  cam.rect = Vec4{0.5f, 0, 0.5f, 1};
  world().setScreenSize(1000, 500);
  // The rect holds x, y, width and height as fractions of the screen: 0.5 × 1000 gives both the
  // 500 offset and the 500 width.
  EXPECT_EQ(cam.pixelRect(), (glm::ivec4{500, 0, 500, 500}));
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
  // 45° right at distance 10 is the right edge of the view, whatever the screen's shape.
  const Vec3 edge = cam.worldToScreenPoint({10, 0, 10});
  // Viewport x is 1 here, giving 500 + 1 × 500 = 1000. With the whole screen's 2:1 aspect it would
  // be 0.75, giving 875.
  EXPECT_NEAR(edge.x, 1000, 1e-2f);
  EXPECT_NEAR(edge.y, 250, 1e-2f);
  // Pixel 750 is the middle of the right half, 500 + 500 / 2, so the point lies straight ahead at
  // distance 4.
  expectNear(cam.screenToWorldPoint(Vec3{750, 250, 4}), {0, 0, 4});
  const Ray centre = cam.screenPointToRay(Vec3{750, 250, 0});
  expectNear(centre.direction, kForward);
}

TEST_F(CameraTest, ScreenCentreRayLooksForwardFromTheNearPlane) {
  Camera& cam = makeCamera("Cam", {4, 1, -2}, {-20, 75, 0});
  const Vec3 forward = cam.transform().forward();
  const Ray ray = cam.screenPointToRay({640, 360, 0});
  expectNear(ray.direction, forward);
  // The ray starts on the near plane, not at the camera's position, so distances along it are
  // measured from there.
  expectNear(ray.origin, Vec3{4, 1, -2} + forward * cam.nearClipPlane);
  // A ray through a corner leaves along the corner of the view.
  const Ray corner = cam.viewportPointToRay({1, 1, 0});
  const Vec3 v = cam.worldToViewportPoint(corner.getPoint(50));
  EXPECT_NEAR(v.x, 1, 1e-3f);
  EXPECT_NEAR(v.y, 1, 1e-3f);
}

TEST_F(CameraTest, MatricesForTheFrontEndAgreeWithViewportPoints) {
  Camera& cam = makeCamera("Cam", {1, 2, 3}, {10, 30, 5});
  const Mat4 clipFromWorld = cam.projectionMatrix() * cam.viewMatrix();
  for (const Vec3& p : {Vec3{1, 2, 13}, Vec3{-4, 0, 8}, Vec3{6, 5, 20}}) {
    const Vec4 clip = clipFromWorld * Vec4(p, 1);
    const Vec3 v = cam.worldToViewportPoint(p);
    // Dividing by w gives −1 to 1 across the view; halving and adding 0.5 turns that into the
    // viewport's 0 to 1.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4f);
    // The projection leaves the distance in front of the camera in w, the same value the viewport
    // point has as z.
    EXPECT_NEAR(clip.w, v.z, 1e-3f);
  }
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  Camera& cam = makeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  struct Case {
    int mask;
    int layer;
    bool drawn;
  };
  // A mask of −1 sets all 32 bits, so layer 31 is drawn. Layer 32 has no bit and must be refused
  // even then; shifting a 32-bit int that far is undefined.
  const Case cases[] = {
      {-1, 0, true},           {-1, 31, true},        {1 << 8, 8, true}, {1 << 8, 0, false},
      {~(1 << 22), 22, false}, {~(1 << 22), 8, true}, {0, 0, false},     {-1, 32, false},
  };
  for (const Case& c : cases) {
    cam.cullingMask = c.mask;
    EXPECT_EQ(cam.drawsLayer(c.layer), c.drawn) << "mask " << c.mask << " layer " << c.layer;
  }
  // A renderer in plain view is not visible to a camera that does not draw its layer.
  MeshRenderer& gun = makeCrate({0, 0, 2}, 22);
  cam.cullingMask = ~(1 << 22);
  EXPECT_FALSE(gun.isVisible());
  cam.cullingMask = 1 << 22;
  EXPECT_TRUE(gun.isVisible());
}

TEST_F(CameraTest, RendererVisibleOnlyInsideSomeCamerasView) {
  Camera& cam = makeCamera("Cam", {0, 1, 0}, {0, 0, 0});
  struct Case {
    Vec3 position;
    bool visible;
    const char* what;
  };
  // These positions depend on the camera's default field of view and clip planes and on the
  // default screen shape. The last two crates have their left sides at x = 5.0 and 5.8, so the
  // view's right edge has to pass between them. Changing a default can fail these cases with the
  // culling still correct.
  const Case cases[] = {
      {{0, 1, 10}, true, "in front"},
      {{0, 1, -10}, false, "behind"},
      {{40, 1, 10}, false, "far to the side"},
      {{0, 1, 0.0f}, true, "around the camera"},
      {{0, 1, 2000}, false, "beyond the far plane"},
      {{5.5f, 1, 5}, true, "partly over the right edge"},
      {{6.3f, 1, 5}, false, "just past the right edge"},
  };
  for (const Case& c : cases) {
    MeshRenderer& r = makeCrate(c.position);
    EXPECT_EQ(r.isVisible(), c.visible) << c.what;
    r.object().setActive(false);
  }

  // Stands where the "in front" case was visible, so a false result below comes from the
  // switched-off component.
  MeshRenderer& ahead = makeCrate({0, 1, 10});
  ahead.setEnabled(false);
  EXPECT_FALSE(ahead.isVisible()) << "disabled renderer";
  ahead.setEnabled(true);
  cam.setEnabled(false);
  EXPECT_FALSE(ahead.isVisible()) << "no enabled camera";
  // Any camera will do: one turned round sees what the first has behind it.
  cam.setEnabled(true);
  MeshRenderer& behind = makeCrate({0, 1, -10});
  makeCamera("Rear", {0, 1, 0}, {0, 180, 0});
  EXPECT_TRUE(behind.isVisible());
}

class CameraWithoutRenderTest : public CameraTest {
 protected:
  CameraWithoutRenderTest() : CameraTest(false) {}
};

// With no render service there is no window and nothing to draw on: projections use the
// default screen, no renderer counts as seen, and the main camera is still found.
TEST_F(CameraWithoutRenderTest, TheDefaultScreenStandsInAndNothingIsSeen) {
  Camera& cam = makeCamera("Main Camera", {0, 0, 0}, {0, 0, 0});
  cam.object().setTag("MainCamera");
  // Straight ahead and within range, so canSee accepts its bounds while isVisible still reports
  // false: the geometry works without the render service, the visibility answer does not.
  const MeshRenderer& ahead = makeCrate({0, 0, 10});
  EXPECT_EQ(cam.pixelWidth(), RenderWorld::kDefaultScreenWidth);
  EXPECT_EQ(cam.pixelHeight(), RenderWorld::kDefaultScreenHeight);
  EXPECT_TRUE(cam.canSee(ahead.worldBounds()));
  EXPECT_FALSE(ahead.isVisible());
  EXPECT_EQ(Camera::main(engine), &cam);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(engine), nullptr);
  // Created first but left untagged, which shows that creation order counts only among tagged
  // cameras.
  Camera& plain = makeCamera("Weapon Camera", {0, 0, 0}, {0, 0, 0});
  Camera& first = makeCamera("Main Camera", {0, 0, 0}, {0, 0, 0});
  Camera& second = makeCamera("Other", {0, 0, 0}, {0, 0, 0});
  first.object().setTag("MainCamera");
  second.object().setTag("MainCamera");
  (void)plain;
  EXPECT_EQ(Camera::main(engine), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(engine), &second);
  second.object().setActive(false);
  EXPECT_EQ(Camera::main(engine), nullptr);
  // The second camera's object is still inactive, so the first is the sole candidate again.
  first.setEnabled(true);
  EXPECT_EQ(Camera::main(engine), &first);
}

TEST_F(CameraTest, WorldListsWhatIsEnabledAndDrawsCamerasByDepth) {
  Camera& main = makeCamera("Main Camera", {0, 0, 0}, {0, 0, 0});
  Camera& weapon = makeCamera("Weapon Camera", {0, 0, 0}, {0, 0, 0});
  main.depth = 0;
  weapon.depth = -1;
  MeshRenderer& crate = makeCrate({0, 0, 5});
  // cameras() keeps creation order whatever the depth, while camerasByDepth() puts the lower depth
  // first, so −1 comes before 0.
  EXPECT_EQ(world().cameras(), (std::vector<Camera*>{&main, &weapon}));
  EXPECT_EQ(world().camerasByDepth(), (std::vector<Camera*>{&weapon, &main}));
  EXPECT_EQ(world().renderers().size(), 1u);
  crate.object().setActive(false);
  EXPECT_TRUE(world().renderers().empty());
  engine.frame();
  engine.destroy(weapon.object());
  // The list is checked after a further frame, so this does not promise that a destroyed camera
  // leaves it at once.
  engine.frame();
  EXPECT_EQ(world().cameras(), (std::vector<Camera*>{&main}));
}

}  // namespace
}  // namespace rl
