#pragma once

#include <GL/glew.h>

#include <string>

namespace rl {

struct CameraView;
struct FramePlan;
class GlProgram;

/// The light every lit surface of a scene shares — the sun with its shadow map, ambient
/// light, up to four lamps, distance fog — written once for the buildings' and the
/// ground's shaders, so both sit in the same light.
namespace sceneLight {

/// A fragment shader of `head` (its version line, inputs, own uniforms, and
/// `in vec4 vSunPosition` and `in vec3 vWorld`), the light's uniforms and functions
/// (`sunVisibility(normal)`, `lightAt(normal)`, `fogged(color, viewDistance)`), then
/// `body` (its main).
std::string fragmentShader(const char* head, const char* body);

/// A fragment shader of `head`, the fog's uniforms and `fogged(color, viewDistance)`, then
/// `body`: for what is fogged but not lit.
std::string foggedShader(const char* head, const char* body);

/// Sets the fog's uniforms of `program` (in use) from the scene's settings.
void setFog(GlProgram& program, const FramePlan& plan);

/// Sets the light's uniforms of `program` (in use) for one camera: the view, the sun and
/// its shadow map on texture unit `shadowUnit`, ambient light, lamps and fog.
/// `uShadows` is left to the caller, which knows what receives shadows.
void setUniforms(GlProgram& program, const CameraView& view, const FramePlan& plan,
                 GLint shadowUnit, GLuint shadowMap);

}  // namespace sceneLight
}  // namespace rl
