/*
 * Draws one frame: the planner fills a FramePlan, the sun's depth map is rendered from it, then
 * each camera view is carried out in plan order and the draw counts are returned. Within a view
 * come opaque surfaces, terrain, sky, decals, texts, see-through surfaces, particles, lines and
 * tint, since the later ones test against or blend over what the earlier ones left. The passes
 * share GL state and put back the culling they change, because the next pass counts on it. If a
 * shader fails to build, the views are cleared and nothing is drawn in them.
 */
#include "frontend/render/SceneDrawer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "frontend/render/SceneLight.h"
#include "frontend/render/Shaders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace rl {

namespace {

constexpr GLsizei kShadowMapSize = 1024;
// Separate units let the surface shader read its own texture and the shadow map in the same draw.
constexpr GLint kTextureUnit = 0;
constexpr GLint kShadowUnit = 1;

Vec3 rgb(const Color& c) {
  return Vec3{c.r, c.g, c.b};
}

/// Particles fade out over the last quarter of their lives rather than vanish.
float fadeOf(const Particle& p) {
  // Avoids dividing by zero; such a particle is drawn at full strength.
  if (p.startLifetime <= 0) {
    return 1;
  }
  // With a start lifetime of 4 the fade covers the last 1: 3 left clamps to 1, 0.5 left gives 0.5.
  return std::clamp(p.remainingLifetime / (0.25f * p.startLifetime), 0.0f, 1.0f);
}

}  // namespace

SceneDrawer::SceneDrawer() {
  // Held in a local because build() takes a bare pointer, which must stay good during the call.
  const std::string surfaceFragment =
      sceneLight::fragmentShader(shaders::kSurfaceFragmentHead, shaders::kSurfaceFragmentMain);
  // The chain stops at the first program that fails, leaving the later ones unbuilt, so ready_ has
  // to guard all drawing that uses a shader.
  ready_ =
      surface_.build("surface", shaders::kSurfaceVertex, surfaceFragment.c_str()) &&
      shadow_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) &&
      sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment) &&
      particles_.build("particles", shaders::kParticleVertex, shaders::kParticleFragment) &&
      lines_.build("lines", shaders::kLineVertex, shaders::kLineFragment) &&
      text_.build("text", shaders::kTextVertex,
                  sceneLight::foggedShader(shaders::kTextFragmentHead, shaders::kTextFragmentBody)
                      .c_str()) &&
      tint_.build("tint", shaders::kTintVertex, shaders::kTintFragment) && terrains_.build();
  // The sky and tint triangles read no vertex attributes, yet a core profile still wants a vertex
  // array bound to draw.
  glGenVertexArrays(1, &emptyVao_);

  // The sun's depth picture, compared in the lookup (hardware-filtered shadow edges).
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  // The default minifying filter expects mipmaps; with this single level the texture would count
  // as incomplete and couldn't be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, so colour output and reading are turned off; otherwise a driver
  // may call the framebuffer incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::warning("window: the driver refuses the shadow map; the sun casts no shadows");
    glDeleteFramebuffers(1, &shadowFbo_);
    // Zero marks the shadow map as missing: drawShadowMap() returns early on it and the destructor
    // skips it.
    shadowFbo_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Particles: one square, corners −1..1, repeated per particle.
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleInstances_);
  // glVertexAttribPointer remembers the buffer bound at the time of the call, so this must come
  // before the next two pointers. Later uploads refill the same buffer and needn't set them again.
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  glEnableVertexAttribArray(1);
  // Eight floats a particle: position and size in attribute 1, colour in attribute 2.
  // drawBillboards() must write them in this order.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  // A divisor of 1 steps the attribute once per particle, while the corners in attribute 0 step
  // per vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                        reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);

  // Lines: position and colour per end.
  glGenVertexArrays(1, &lineVao_);
  glBindVertexArray(lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  // Seven floats an end, three of position and four of colour, as drawLines() writes them.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));

  // 3-D text: glyph corners on the text's plane with their atlas place.
  glGenVertexArrays(1, &textVao_);
  glBindVertexArray(textVao_);
  glGenBuffers(1, &textVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<void*>(offsetof(TextVertex, uv)));
  glBindVertexArray(0);
}

// The GL context must still be current when this runs.
SceneDrawer::~SceneDrawer() {
  glDeleteBuffers(1, &textVbo_);
  glDeleteVertexArrays(1, &textVao_);
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &particleInstances_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  if (shadowFbo_ != 0) {
    glDeleteFramebuffers(1, &shadowFbo_);
  }
  glDeleteTextures(1, &shadowTexture_);
  glDeleteVertexArrays(1, &emptyVao_);
}

void SceneDrawer::countDraw(GLsizei indices) {
  ++stats_.drawCalls;
  // Three indices make a triangle, so 36 count as 12. Lines don't go through here.
  stats_.triangles += indices / 3;
}

DrawStats SceneDrawer::draw(Engine& engine, int width, int height) {
  stats_ = {};
  planner_.plan(engine, plan_);

  // What no camera covers stays black.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  // glClear obeys the depth mask, so with writes off the last frame's depth would stay.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal rather than less, because the sky lies at the same depth the buffer is cleared
  // to and would otherwise fail the test.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The engine's front faces run clockwise seen from the front, and they still do on
  // screen: the view matrix's mirror of Z is undone by the projection's own.
  glFrontFace(GL_CW);

  // Reset each frame, so that one without shadow casters doesn't read the map of an earlier frame.
  shadowsDrawn_ = false;
  if (ready_) {
    drawShadowMap();
  }
  for (const CameraView& view : plan_.views) {
    drawView(engine, view);
  }
  // Once a frame and after all views: the cache counts its age in these calls, so calling it per
  // view would drop entries sooner with more cameras.
  geometry_.endFrame();

  // The last view's scissor box, viewport and blending mustn't carry over to what the caller draws
  // next. Depth testing and culling stay on.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glViewport(0, 0, width, height);
  glBindVertexArray(0);
  return stats_;
}

// Returning early leaves shadowsDrawn_ false, which makes the surfaces skip the shadow lookup.
void SceneDrawer::drawShadowMap() {
  if (shadowFbo_ == 0 ||
      (plan_.shadowDraws.empty() && plan_.shadowBatches.empty() && plan_.shadowTerrains.empty())) {
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth a little away from the sun, more on steep slopes, so that lit surfaces
  // don't shade themselves through rounding.
  glPolygonOffset(2.0f, 4.0f);
  shadow_.use();
  shadow_.set("uSunViewProjection", plan_.sunViewProjection);
  for (const MeshDraw& d : plan_.shadowDraws) {
    const GpuGeometry& g = geometry_.of(*d.mesh);
    // The cast turns a negative submesh into a huge number, so this one test covers both ends of
    // the range.
    if (static_cast<size_t>(d.submesh) >= g.ranges.size()) {
      continue;
    }
    const auto [first, count] = g.ranges[static_cast<size_t>(d.submesh)];
    shadow_.set("uModel", d.model);
    glBindVertexArray(g.vao);
    // The last argument is a byte offset into the bound index buffer: a first index of 6 becomes
    // 24.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    countDraw(count);
  }
  // Batch vertices are already in world space, so one identity matrix serves them all.
  shadow_.set("uModel", Mat4(1));
  for (const StaticBatch* b : plan_.shadowBatches) {
    const GpuGeometry& g = geometry_.of(*b);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.ranges[0].second, GL_UNSIGNED_INT, nullptr);
    countDraw(g.ranges[0].second);
  }
  terrains_.drawShadows(shadow_, plan_.shadowTerrains, plan_.sunViewProjection, geometry_, stats_);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The views draw to the window, so its framebuffer has to be bound again before they start.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowsDrawn_ = true;
}

void SceneDrawer::drawView(Engine& engine, const CameraView& view) {
  glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  glEnable(GL_SCISSOR_TEST);
  // The viewport alone doesn't limit glClear; without the scissor box, one camera's clear would
  // wipe the whole window.
  glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
  glDepthMask(GL_TRUE);
  switch (view.clear) {
    case CameraClearFlags::Skybox:
      // Colour is left alone here because drawSky() later fills the pixels no solid surface
      // covered.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(view.background.r, view.background.g, view.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the colours of earlier cameras, so this view is laid over their picture without being
    // hidden by their depth.
    case CameraClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Earlier depth stays as well, so what other cameras drew in this area can still hide this
    // view's surfaces.
    case CameraClearFlags::Nothing:
      break;
  }
  if (!ready_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  setSurfaceScene(view);
  // Draws one pass with batches first, then single meshes, each in plan order. The surface program
  // must be current, since both helpers set uniforms on it.
  auto drawPass = [&](SurfacePass pass) {
    for (const StaticBatch* b : view.batches) {
      if (b->look.pass == pass) {
        drawBatch(engine, *b);
      }
    }
    for (const MeshDraw& d : view.draws) {
      if (d.pass == pass) {
        drawMesh(engine, d);
      }
    }
  };
  drawPass(SurfacePass::Opaque);
  terrains_.draw(engine, view, plan_, shadowTexture_, shadowsDrawn_, geometry_, textures_, stats_);
  if (view.clear == CameraClearFlags::Skybox) {
    // After the solid surfaces and the ground, so the sky is shaded only where nothing
    // stands.
    drawSky(view);
  }
  // The sky, when drawn, has made its own program current, and uniforms set now would go to that
  // one.
  surface_.use();
  // Marks and see-through surfaces blend over what is drawn and leave depth alone.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls decals towards the viewer, so they win the depth test against the
  // surface they lie on.
  glPolygonOffset(-1.0f, -4.0f);
  drawPass(SurfacePass::Decal);
  glDisable(GL_POLYGON_OFFSET_FILL);
  drawTexts(view);
  // drawTexts() may have switched to the text program.
  surface_.use();
  // With depth writes off, see-through surfaces don't hide one another; whichever comes later in
  // the plan blends on top.
  drawPass(SurfacePass::Transparent);

  drawBillboards(view);
  drawLines(view);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Last, so that the tint also covers particles and lines.
  if (view.tint) {
    drawTint(*view.tint);
  }
  glDisable(GL_SCISSOR_TEST);
}

void SceneDrawer::drawSky(const CameraView& view) {
  const RenderSettings& s = plan_.settings;
  // The sky lies on the far plane: it shows only where the depth is still clear.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  sky_.use();
  sky_.set("uInverseViewProjection", glm::inverse(view.projection * view.view));
  sky_.set("uCameraPosition", view.position);
  sky_.set("uSkyColor", rgb(s.skyColor));
  // With fog on, the horizon takes the fog colour, so that fogged distant surfaces run into the
  // sky.
  sky_.set("uHorizonColor", rgb(s.fog ? s.fogColor : s.horizonColor));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  countDraw(3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void SceneDrawer::setSurfaceScene(const CameraView& view) {
  surface_.use();
  sceneLight::setUniforms(surface_, view, plan_, kShadowUnit, shadowTexture_);
  surface_.set("uTexture", kTextureUnit);
  // Made active last, since bindTexture() binds to whichever unit is active and mustn't replace
  // the shadow map.
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);
}

void SceneDrawer::bindTexture(Engine& engine, const std::string& path) {
  const GLuint texture = textures_.of(engine, path);
  // An empty or unavailable picture comes back as 0; the flag then tells the shader there is no
  // texture to read.
  surface_.set("uHasTexture", texture != 0 ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, texture);
}

void SceneDrawer::drawMesh(Engine& engine, const MeshDraw& d) {
  const GpuGeometry& g = geometry_.of(*d.mesh);
  // A mesh whose submeshes were changed without Mesh::markModified keeps its old copy.
  if (static_cast<size_t>(d.submesh) >= g.ranges.size()) {
    return;
  }
  const auto [first, count] = g.ranges[static_cast<size_t>(d.submesh)];
  surface_.set("uModel", d.model);
  // The inverse transpose keeps normals at right angles under uneven scale. Doubling x turns the
  // surface direction (1, -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0), whose
  // dot product is still 0.
  surface_.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(d.model))));
  surface_.set("uColor", d.color);
  surface_.set("uShadows", shadowsDrawn_ && d.receivesShadows ? 1 : 0);
  bindTexture(engine, d.texture);
  glBindVertexArray(g.vao);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
  countDraw(count);
}

void SceneDrawer::drawBatch(Engine& engine, const StaticBatch& b) {
  const GpuGeometry& g = geometry_.of(b);
  // The batch's vertices are stored in world space, so neither they nor their normals need a
  // transform.
  surface_.set("uModel", Mat4(1));
  surface_.set("uNormalMatrix", glm::mat3(1));
  surface_.set("uColor", Color{});
  surface_.set("uShadows", shadowsDrawn_ && b.look.receivesShadows ? 1 : 0);
  bindTexture(engine, b.look.texture);
  glBindVertexArray(g.vao);
  // The cache gives each batch exactly one range, starting at index 0.
  glDrawElements(GL_TRIANGLES, g.ranges[0].second, GL_UNSIGNED_INT, nullptr);
  countDraw(g.ranges[0].second);
}

void SceneDrawer::drawBillboards(const CameraView& view) {
  if (view.billboards.empty()) {
    return;
  }
  glDisable(GL_CULL_FACE);
  particles_.use();
  particles_.set("uView", view.view);
  particles_.set("uProjection", view.projection);
  glBindVertexArray(particleVao_);
  for (const ParticleSystem* system : view.billboards) {
    // Emptied but not freed, so its storage is reused from one system to the next.
    scratch_.clear();
    for (const Particle& p : system->particles()) {
      const float fade = fadeOf(p);
      scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r,
                                       p.color.g, p.color.b, p.color.a * fade});
    }
    // Eight floats a particle, so 80 floats make 10 instances.
    const GLsizei count = static_cast<GLsizei>(scratch_.size() / 8);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    // Asks for new storage on each upload, so the driver needn't wait for an earlier draw that
    // still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                 scratch_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    // A strip of four corners is two triangles, counted as six indices: 10 particles pass 60 and
    // add 20 triangles.
    countDraw(count * 6);
  }
  glEnable(GL_CULL_FACE);
}

void SceneDrawer::drawLines(const CameraView& view) {
  if (view.lines.empty()) {
    return;
  }
  lines_.use();
  lines_.set("uViewProjection", view.projection * view.view);
  glBindVertexArray(lineVao_);
  for (const ParticleSystem* system : view.lines) {
    scratch_.clear();
    for (const Particle& p : system->particles()) {
      const float fade = fadeOf(p);
      // The tail trails behind the motion: at height 10, falling at 20 with a length scale of 0.1,
      // it sits at height 12.
      const Vec3 tail = p.position - p.velocity * system->lengthScale;
      // The tail thins into the air; the head is the particle's own colour.
      scratch_.insert(scratch_.end(),
                      {tail.x, tail.y, tail.z, p.color.r, p.color.g, p.color.b, 0.0f});
      scratch_.insert(scratch_.end(), {p.position.x, p.position.y, p.position.z, p.color.r,
                                       p.color.g, p.color.b, p.color.a * fade});
    }
    // Each particle gives two ends of seven floats, so 3 particles make 42 floats and 6 ends.
    const GLsizei ends = static_cast<GLsizei>(scratch_.size() / 7);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
                 scratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, ends);
    // Counted by hand, because countDraw() would add triangles that lines don't have.
    ++stats_.drawCalls;
  }
}

void SceneDrawer::drawTexts(const CameraView& view) {
  // The font source may not be set yet; without an atlas or a font picker, texts are left out and
  // the rest of the view still draws.
  const GLuint atlas = textFont_.texture ? textFont_.texture() : 0;
  if (view.texts.empty() || !textFont_.pick || atlas == 0) {
    return;
  }
  // Readable from both sides of the object's plane.
  glDisable(GL_CULL_FACE);
  text_.use();
  text_.set("uAtlas", 0);
  sceneLight::setFog(text_, plan_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glBindVertexArray(textVao_);
  const Mat4 viewProjection = view.projection * view.view;
  for (const TextMesh* t : view.texts) {
    const ImFont* font = textFont_.pick(t->fontSize);
    // Only this text is skipped; the loop goes on, so culling is still restored at the end.
    if (font == nullptr) {
      continue;
    }
    // Refills the shared textQuads_, so its vertices must be uploaded before the next text is
    // built.
    buildTextQuads(*font, t->text, t->characterSize, t->anchor, textQuads_);
    if (textQuads_.vertices.empty()) {
      continue;
    }
    const Mat4 model = t->transform().localToWorld();
    text_.set("uModelViewProjection", viewProjection * model);
    text_.set("uModelView", view.view * model);
    text_.set("uColor", t->color);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(textQuads_.vertices.size() * sizeof(TextVertex)),
                 textQuads_.vertices.data(), GL_STREAM_DRAW);
    const auto corners = static_cast<GLsizei>(textQuads_.vertices.size());
    glDrawArrays(GL_TRIANGLES, 0, corners);
    countDraw(corners);
  }
  glEnable(GL_CULL_FACE);
}

void SceneDrawer::drawTint(const Color& tint) {
  // The tint has to reach every pixel of the view, whatever depth is stored there.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Multiplies the picture by the shader's output: 0.8 under a tint of 0.5 becomes 0.4. The blend
  // function stays set, so drawView() chooses its own again before blending.
  glBlendFunc(GL_DST_COLOR, GL_ZERO);
  tint_.use();
  tint_.set("uTint", tint);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  countDraw(3);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace rl
