#pragma once

// The front end's shader sources (GLSL 3.30 core).

namespace rl::shaders {

/// Lit surfaces: material colour × vertex colour × texture, the sun with its shadow map,
/// ambient light, up to four lamps, distance fog.
/// The fragment shader is these two parts around the scene's light (SceneLight).
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragmentHead;
extern const char* const kSurfaceFragmentMain;
/// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The sky behind everything: a gradient from the horizon up.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing particle squares, one instance each.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// Coloured lines (tracers).
extern const char* const kLineVertex;
extern const char* const kLineFragment;
/// 3-D text: glyph squares from the interface's font atlas (its alpha) in one colour.
extern const char* const kTextVertex;
extern const char* const kTextFragmentHead;
extern const char* const kTextFragmentBody;
/// A flat colour over a camera's picture, multiplied in (the death tint).
extern const char* const kTintVertex;
extern const char* const kTintFragment;

}  // namespace rl::shaders
