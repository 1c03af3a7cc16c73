#pragma once

#include <iterator>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/render/RenderSettings.h"

namespace rl {

class Camera;
class Light;
class ParticleSystem;
class Renderer;
class Terrain;
class TextMesh;

/// How the game's window covers the screen.
enum class WindowMode { Windowed = 0, Fullscreen = 1, Borderless = 2 };

/// How the window behaves on a desktop, as the settings screen or the command line chose.
struct WindowSettings {
  /// Frames per second at most: 30, 60, 120, or 0 for no cap (and no waiting for the
  /// display).
  int frameCap = 60;
  /// Losing the window's focus pauses the game and its sound until the focus returns.
  bool pauseOnFocusLoss = true;
  /// Size of the interface on top of its fit to the screen: 1 as designed, 0.5 to 2.
  float hudScale = 1;
  WindowMode mode = WindowMode::Windowed;
  /// Client size in pixels (windowed) or the display mode (full screen); 0 × 0 keeps the
  /// size the window has.
  int width = 0;
  int height = 0;

  bool operator==(const WindowSettings&) const = default;
};

/// The window settings the command line fixed for one run; they win over what the
/// settings screen chooses and are never stored.
struct WindowOverrides {
  bool frameCap = false;
  bool pauseOnFocusLoss = false;
  bool hudScale = false;
  bool mode = false;
  bool size = false;
  /// The values of the fixed ones.
  WindowSettings values;

  /// `chosen` with the fixed settings put in.
  WindowSettings over(WindowSettings chosen) const;
};

/// What there is to draw, for the window front end, and the screen it is drawn on.
/// Cameras, renderers, terrains, lights, particle systems and 3-D texts enter its lists while they
/// are enabled on active objects, in the order they were enabled. Each frame, after the
/// component updates, it advances every listed particle system by the frame's game time.
class RenderWorld : public EngineService {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;

  /// The active scene's light, sky and fog (defaults until a scene with a "render"
  /// block loads).
  const RenderSettings& settings() const { return settings_; }
  void setSettings(const RenderSettings& settings) { settings_ = settings; }

  /// The window's settings in force: the last ones chosen, with the command line's
  /// overrides in.
  const WindowSettings& windowSettings() const { return windowSettings_; }
  void setWindowSettings(const WindowSettings& settings) {
    windowSettings_ = windowOverrides_.over(settings);
  }
  void setWindowOverrides(const WindowOverrides& overrides) {
    windowOverrides_ = overrides;
    windowSettings_ = overrides.over(windowSettings_);
  }

  /// Screen size in pixels; the front end sets it from its window. Sizes below one pixel
  /// are raised to one.
  void setScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  /// Drawing quality chosen by the settings screen, 0 (fastest) .. kQualityLevels − 1
  /// (finest); the front end decides what each level draws. Out-of-range levels are
  /// clamped.
  static constexpr int kQualityLevels = 6;
  void setQualityLevel(int level);
  int qualityLevel() const { return qualityLevel_; }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  /// Enabled cameras in drawing order (rising depth; equal depths in enable order).
  std::vector<Camera*> camerasByDepth() const;
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<TextMesh*>& textMeshes() const { return textMeshes_; }
  const std::vector<Terrain*>& terrains() const { return terrains_; }

  void add(Camera& c) { cameras_.push_back(&c); }
  void remove(Camera& c) { erase(cameras_, &c); }
  void add(Renderer& r) { renderers_.push_back(&r); }
  void remove(Renderer& r) { erase(renderers_, &r); }
  void add(Light& l) { lights_.push_back(&l); }
  void remove(Light& l) { erase(lights_, &l); }
  void add(ParticleSystem& p) { particleSystems_.push_back(&p); }
  void remove(ParticleSystem& p) { erase(particleSystems_, &p); }
  void add(TextMesh& t) { textMeshes_.push_back(&t); }
  void remove(TextMesh& t) { erase(textMeshes_, &t); }
  void add(Terrain& t) { terrains_.push_back(&t); }
  void remove(Terrain& t) { erase(terrains_, &t); }

  void onAfterUpdate(Engine& engine) override;
  void onSceneLoaded(Engine& engine, Scene& scene) override;

 private:
  // Searched from the back: what goes out again soon (pooled marks, shells, effects) came
  // in last, while the level's own parts sit at the front for good.
  template <class T>
  static void erase(std::vector<T*>& list, T* item) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (*it == item) {
        list.erase(std::next(it).base());
        return;
      }
    }
  }

  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  int qualityLevel_ = 3;
  RenderSettings settings_;
  WindowSettings windowSettings_;
  WindowOverrides windowOverrides_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<TextMesh*> textMeshes_;
  std::vector<Terrain*> terrains_;
};

}  // namespace rl
