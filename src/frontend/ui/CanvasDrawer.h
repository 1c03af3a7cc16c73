#pragma once

#include <imgui.h>

#include <functional>
#include <string>

#include "frontend/ui/InterfaceScale.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rl {

class Engine;
class SceneObject;
class Selectable;
class Slider;
class Toggle;
class UiFonts;

/// How the widgets a player uses look in their states, and the parts of toggles and
/// sliders that have no picture of their own in scene data.
struct InterfaceStyle {
  /// A widget's picture under the pointer moves this far towards white.
  float hoverLighten = 0.18f;
  /// A widget's picture held down is darkened by this factor.
  float pressedDarken = 0.72f;
  /// A widget that cannot be used now: darkened and faded.
  float disabledDarken = 0.6f;
  float disabledFade = 0.55f;
  Color accent{0.96f, 0.70f, 0.18f, 1};
  Color track{0.05f, 0.06f, 0.07f, 0.6f};
  Color handle{0.95f, 0.96f, 0.97f, 1};
  Color box{0.95f, 0.96f, 0.97f, 0.9f};
  /// The keyboard's and pad's focus: a bright ring with a dark rim on both sides, so it
  /// shows on dark and light pictures alike, standing off the widget's edge; widths in
  /// layout units. The focused widget's picture is also lightened as under the pointer.
  Color focusRing{1.0f, 0.82f, 0.22f, 1};
  Color focusRim{0.02f, 0.02f, 0.03f, 0.9f};
  float focusRingWidth = 2.5f;
  float focusRimWidth = 1.5f;
  float focusGap = 3;
  /// Light text gets a dark shadow so it reads over a bright sky.
  float shadowAbove = 0.55f;
  Color shadow{0, 0, 0, 0.6f};
};

/// What the pointer, the keyboard and the pads are doing to the widgets this frame.
struct PointerLooks {
  const Selectable* hovered = nullptr;
  const Selectable* pressed = nullptr;
  /// The keyboard's and pads' focus, drawn with a ring.
  const Selectable* focused = nullptr;
};

/// Draws every active canvas into a draw list: canvases by sorting order (those of equal
/// order in the order they were found), each as a tree of widgets, parents under their
/// children and earlier siblings under later ones; a canvas inside another is drawn on its
/// own by its own order. Per object: its picture, then the parts of a toggle or slider,
/// then its label; the focused widget's ring goes over it and everything inside it.
class CanvasDrawer {
 public:
  /// The texture of a sprite, or null to draw the picture in its plain colour.
  using SpriteLookup = std::function<ImTextureID(const std::string& sprite)>;

  CanvasDrawer(const UiFonts& fonts, SpriteLookup sprites, InterfaceStyle style = {});

  void draw(Engine& engine, ImDrawList& list, const InterfaceScale& scale,
            const PointerLooks& looks) const;

  /// A picture in a pixel rectangle: the sprite's texture (or plain colour when null),
  /// cut by its fill amount.
  static void drawPicture(ImDrawList& list, ImVec2 topLeft, ImVec2 bottomRight, ImTextureID texture,
                          ImU32 colour, Image::FillMethod method, float fill);
  /// A label in a pixel rectangle, wrapped at its width and aligned in it.
  static void drawText(ImDrawList& list, const UiFonts& fonts, ImVec2 topLeft, ImVec2 bottomRight,
                       const std::string& text, float pixels, ImU32 colour,
                       Text::Alignment alignment, const ImU32* shadow, float shadowOffset);

 private:
  void drawObject(const SceneObject& object, bool isRoot, ImDrawList& list,
                  const InterfaceScale& scale, const PointerLooks& looks) const;
  Color tint(const Selectable* widget, const PointerLooks& looks, Color colour) const;
  void drawFocusRing(ImDrawList& list, ImVec2 tl, ImVec2 br, float pixelsPerUnit) const;
  void drawToggle(const Toggle& toggle, ImDrawList& list, ImVec2 tl, ImVec2 br,
                  const PointerLooks& looks) const;
  void drawSlider(const Slider& slider, ImDrawList& list, ImVec2 tl, ImVec2 br,
                  const PointerLooks& looks) const;

  const UiFonts& fonts_;
  SpriteLookup sprites_;
  InterfaceStyle style_;
};

ImU32 toImColour(const Color& c);

}  // namespace rl
