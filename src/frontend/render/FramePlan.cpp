/*
 * Works out what a frame has to draw, without drawing it. plan empties the FramePlan, sets up a
 * view and a frustum for each camera, collects the lights, and then sorts renderers, static
 * batches, terrains, particles and texts into the views that want them. Last it gathers the shadow
 * casters for the first view. Renderers marked for static batching are left to batches_. The plan
 * holds plain pointers to scene objects, meshes and batches, so it must not be used after they are
 * gone.
 */
#include "frontend/render/FramePlan.h"

#include <algorithm>
#include <cmath>

#include "frontend/render/Frustum.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/terrain/Terrain.h"

namespace rl {

namespace {

// Submeshes beyond the list share the last material: with two materials, submesh 3 uses index 1.
// The empty check matters because size() - 1 would wrap round to a huge index.
const Material* materialFor(const Renderer& r, size_t submesh) {
  if (r.materials.empty()) {
    return nullptr;
  }
  return r.materials[std::min(submesh, r.materials.size() - 1)].get();
}

/// The sun's view: an orthographic box along the light round the part of the main view
/// nearest the viewer, moved in whole shadow-map texels so shadows do not crawl as the
/// viewer moves.
Mat4 sunViewProjection(const Vec3& direction, const Vec3& focus, float radius) {
  constexpr float kShadowMapTexels = 1024;
  // lookAt needs an up vector that is not parallel to the view, so a nearly vertical light takes z
  // as its up.
  const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  // The eye stays at the origin, so this view depends on the light's direction alone and the texel
  // grid stands still while the focus moves over it.
  Mat4 view = glm::lookAt(Vec3{0}, direction, up);
  // The view looks along -z, so -centre.z is the depth of the focus. With a radius of 40 and a
  // focus depth of 10, the box runs from -150 to 50.
  Vec4 centre = view * Vec4(focus, 1);
  const float texel = 2 * radius / kShadowMapTexels;
  // With a radius of 40 a texel is 80 / 1024 = 0.078125 wide, so a centre.x of 10.1 lies 129.28
  // texels along and snaps to 129, which is 10.078125.
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  // Casters up to four radii towards the sun still throw their shadow into the box.
  const Mat4 projection = glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius,
                                     centre.y + radius, -centre.z - 4 * radius, -centre.z + radius);
  return projection * view;
}

// Adds one draw for each submesh that has content. forShadows picks the rule: the shadow list
// takes opaque casters, and a view takes everything that is not there for its shadow alone.
void addDraws(const Renderer& r, const Mesh& mesh, const Vec3& viewer, std::vector<MeshDraw>& out,
              bool forShadows) {
  const Mat4 model = r.transform().localToWorld();
  // Measured to the centre of the whole renderer, so its submeshes share one distance.
  const float distance = glm::length(r.worldBounds().center - viewer);
  for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
    if (mesh.submeshes[s].empty()) {
      continue;
    }
    const Material* material = materialFor(r, s);
    MeshDraw d;
    d.mesh = &mesh;
    d.submesh = static_cast<int>(s);
    d.model = model;
    // Without a material the submesh is drawn in the default colour, untextured and opaque.
    d.color = material ? material->color : Color{};
    d.texture = material ? material->texture : std::string();
    d.pass = material ? surfacePassOf(material->decal, material->color.a) : SurfacePass::Opaque;
    d.castsShadows = r.shadowCastingMode != ShadowCastingMode::Off;
    d.shadowsOnly = r.shadowCastingMode == ShadowCastingMode::ShadowsOnly;
    d.receivesShadows = r.receiveShadows;
    d.distance = distance;
    if (forShadows ? (d.castsShadows && d.pass == SurfacePass::Opaque) : !d.shadowsOnly) {
      out.push_back(std::move(d));
    }
  }
}

}  // namespace

// Counts each listed item as one call, with one more for a view's skybox and one for its tint.
int FramePlan::drawCalls() const {
  int n = static_cast<int>(shadowDraws.size() + shadowBatches.size() + shadowTerrains.size());
  for (const CameraView& v : views) {
    n += static_cast<int>(v.draws.size() + v.batches.size() + v.terrains.size() +
                          v.billboards.size() + v.lines.size() + v.texts.size());
    n += v.clear == CameraClearFlags::Skybox ? 1 : 0;
    n += v.tint ? 1 : 0;
  }
  return n;
}

void FramePlan::clear() {
  sun.reset();
  pointLights.clear();
  shadowDraws.clear();
  shadowBatches.clear();
  shadowTerrains.clear();
  views.clear();
}

void FramePlanner::plan(Engine& engine, FramePlan& out) {
  out.clear();
  const RenderWorld* found = engine.service<RenderWorld>();
  if (found == nullptr) {
    return;  // no render service: nothing to draw
  }
  const RenderWorld& world = *found;
  out.settings = world.settings();
  // This comes before both the view and the shadow parts, which read the batches it brings up to
  // date.
  batches_.update(world);

  // Cameras in drawing order, each with the volume it sees.
  std::vector<Frustum> frusta;
  for (Camera* camera : world.camerasByDepth()) {
    CameraView v;
    v.camera = camera;
    v.viewport = camera->pixelRect();
    v.clear = camera->clearFlags;
    v.background = camera->backgroundColor;
    v.view = camera->viewMatrix();
    v.projection = camera->projectionMatrix();
    v.position = camera->transform().position();
    if (const ImageEffect* effect = camera->object().component<ImageEffect>();
        effect != nullptr && effect->isActiveAndEnabled()) {
      v.tint = effect->tint;
    }
    // Pushed in step with out.views, so frusta[i] belongs to out.views[i] in the loops below.
    frusta.emplace_back(v.projection * v.view);
    out.views.push_back(std::move(v));
  }

  // The sun and the lamps nearest the first view.
  const Vec3 viewer = out.views.empty() ? Vec3{0} : out.views.front().position;
  for (const Light* light : world.lights()) {
    if (light->type == LightType::Directional) {
      // The first directional light becomes the sun; any further ones are passed over and do not
      // turn into point lights.
      if (!out.sun) {
        SunLight sun;
        sun.direction = glm::normalize(light->transform().forward());
        // The intensity is multiplied into the colour, so a channel of 0.5 at intensity 2 becomes
        // 1.
        sun.color = Color{light->color.r * light->intensity, light->color.g * light->intensity,
                          light->color.b * light->intensity, 1};
        sun.castsShadows = light->shadows != LightShadows::None;
        out.sun = sun;
      }
      continue;
    }
    out.pointLights.push_back(
        PointLight{light->transform().position(), light->range,
                   Color{light->color.r * light->intensity, light->color.g * light->intensity,
                         light->color.b * light->intensity, 1}});
  }
  std::sort(out.pointLights.begin(), out.pointLights.end(),
            [&viewer](const PointLight& a, const PointLight& b) {
              // The sort comes before the cut, so the lamps kept are those nearest the first view,
              // or nearest the origin when there is no camera. All views share this list.
              return glm::length(a.position - viewer) < glm::length(b.position - viewer);
            });
  if (out.pointLights.size() > FramePlan::kMaxPointLights) {
    out.pointLights.resize(FramePlan::kMaxPointLights);
  }

  // Moving renderers: those the engine calls visible, then per camera by layer and view.
  for (const Renderer* r : world.renderers()) {
    const Mesh* mesh = r->shownMesh();
    // Static renderers are drawn through their batches, so taking them here as well would draw
    // them twice.
    if (r->staticBatching || mesh == nullptr || !r->isVisible()) {
      continue;
    }
    const Bounds bounds = r->worldBounds();
    const int layer = r->object().layer();
    for (size_t i = 0; i < out.views.size(); ++i) {
      CameraView& v = out.views[i];
      // The test is made for each camera, so one renderer can be listed in several views, each
      // with its own distance.
      if (v.camera->drawsLayer(layer) && frusta[i].canSee(bounds)) {
        addDraws(*r, *mesh, v.position, v.draws, false);
      }
    }
  }
  for (size_t i = 0; i < out.views.size(); ++i) {
    CameraView& v = out.views[i];
    for (const StaticBatch* b : batches_.batches()) {
      if (!b->look.shadowsOnly && v.camera->drawsLayer(b->look.layer) &&
          frusta[i].canSee(b->bounds)) {
        v.batches.push_back(b);
      }
    }
    // See-through surfaces far to near, over what is behind them.
    std::stable_sort(v.draws.begin(), v.draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
      // Passes follow the order of the enum's values. Sorting by distance before pass would mix
      // see-through surfaces with the solid ones they must be drawn over.
      if (a.pass != b.pass) {
        return a.pass < b.pass;
      }
      // Transparent draws at distances 5 and 12 come out as 12, then 5. In the other passes
      // neither draw precedes the other, so the stable sort keeps the order in which they were
      // added.
      return a.pass == SurfacePass::Transparent && a.distance > b.distance;
    });
  }

  // Ground, for every camera that draws its layer and has it in view.
  for (const Terrain* t : world.terrains()) {
    const Bounds bounds = t->worldBounds();
    for (size_t i = 0; i < out.views.size(); ++i) {
      if (out.views[i].camera->drawsLayer(t->object().layer()) && frusta[i].canSee(bounds)) {
        out.views[i].terrains.push_back(t);
      }
    }
  }

  // Particles, for every camera that draws the system's layer near enough to see it.
  for (const ParticleSystem* p : world.particleSystems()) {
    if (p->particleCount() == 0) {
      continue;
    }
    const int layer = p->object().layer();
    // A system goes whole into one of the two lists according to its render mode; the layer is the
    // only test made here.
    for (CameraView& v : out.views) {
      if (v.camera->drawsLayer(layer)) {
        (p->renderMode == ParticleRenderMode::Line ? v.lines : v.billboards).push_back(p);
      }
    }
  }

  // 3-D texts, for every camera that draws their layer (an empty text draws nothing).
  for (const TextMesh* t : world.textMeshes()) {
    if (t->text.empty() || !t->isActiveAndEnabled()) {
      continue;
    }
    const int layer = t->object().layer();
    for (CameraView& v : out.views) {
      if (v.camera->drawsLayer(layer)) {
        v.texts.push_back(t);
      }
    }
  }

  // Shadows of whatever casts round the first view that sees the world.
  if (!out.sun || !out.sun->castsShadows || out.views.empty() || out.settings.shadowDistance <= 0) {
    // The shadow lists stay empty, as clear left them, and sunViewProjection is not written, so it
    // has a meaning only when shadows were planned.
    return;
  }
  const CameraView& main = out.views.front();
  // Half the shadow distance serves as both the radius and the step ahead: a distance of 80 puts
  // the focus 40 in front of the viewer, with the box reaching from 0 to 80 along the line of
  // sight.
  const float radius = out.settings.shadowDistance * 0.5f;
  // The third column of the inverse view is the camera's backward axis in the world, hence the
  // minus.
  const Vec3 forward = -Vec3(glm::inverse(main.view)[2]);
  out.sunViewProjection =
      sunViewProjection(out.sun->direction, main.position + forward * radius, radius);
  const Frustum sunView(out.sunViewProjection);
  // Casters are tested against the sun's box and not the camera's frustum, because something
  // outside the picture can still throw its shadow into it. isVisible is not asked here either.
  for (const Renderer* r : world.renderers()) {
    const Mesh* mesh = r->shownMesh();
    if (r->staticBatching || mesh == nullptr || r->shadowCastingMode == ShadowCastingMode::Off ||
        !r->isActiveAndEnabled() || !main.camera->drawsLayer(r->object().layer()) ||
        !sunView.canSee(r->worldBounds())) {
      continue;
    }
    addDraws(*r, *mesh, main.position, out.shadowDraws, true);
  }
  for (const StaticBatch* b : batches_.batches()) {
    // The same rule as addDraws uses for shadows: only opaque surfaces that cast them.
    if (b->look.castsShadows && b->look.pass == SurfacePass::Opaque &&
        main.camera->drawsLayer(b->look.layer) && sunView.canSee(b->bounds)) {
      out.shadowBatches.push_back(b);
    }
  }
  for (const Terrain* t : world.terrains()) {
    // Terrain has no casting mode to check here, so its layer and the sun's box decide.
    if (main.camera->drawsLayer(t->object().layer()) && sunView.canSee(t->worldBounds())) {
      out.shadowTerrains.push_back(t);
    }
  }
}

}  // namespace rl
