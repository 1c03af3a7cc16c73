/*
 * Draws the scene's canvases into an ImGui draw list. `draw` sorts the active canvases and
 * `drawObject` walks each one's tree, turning layout rectangles into pixels and handing them to
 * the picture, toggle, slider and text helpers. Later shapes cover earlier ones, so the order of
 * the calls is the order of the layers: an object's own parts, then its children, then its focus
 * ring. `tint` gives widgets their disabled, pressed and hovered colours.
 */
#include "frontend/ui/CanvasDrawer.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "frontend/ui/TextLayout.h"
#include "frontend/ui/UiFonts.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace rl {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// The weights add up to 1, so white gives 1 and black 0; alpha plays no part.
float luminance(const Color& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

Color scaled(Color c, float factor) {
  return Color{c.r * factor, c.g * factor, c.b * factor, c.a};
}

ImVec2 mix(ImVec2 a, ImVec2 b, float t) {
  return ImVec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

/// Triangles from `centre` to each pair of neighbouring points, textured by where each
/// corner lies in the rectangle (or all on the white texel for plain colour).
void fillFan(ImDrawList& list, ImVec2 centre, const std::vector<ImVec2>& rim, ImVec2 topLeft,
             ImVec2 bottomRight, bool textured, ImU32 colour) {
  // A fan needs two rim points for its first triangle; the rim is not closed back to its start.
  if (rim.size() < 2) {
    return;
  }
  // Untextured shapes still sample a texture, so they take the font atlas's white pixel and need
  // the atlas bound.
  const ImVec2 white = list._Data->TexUvWhitePixel;
  const ImVec2 size{bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
  auto uvOf = [&](ImVec2 p) {
    if (!textured || size.x <= 0 || size.y <= 0) {
      return white;
    }
    return ImVec2{(p.x - topLeft.x) / size.x, (p.y - topLeft.y) / size.y};
  };
  const int triangles = static_cast<int>(rim.size()) - 1;
  // Five rim points make 4 triangles: 12 indices and 6 vertices, the centre being shared. The
  // counts must match what is written below.
  list.PrimReserve(triangles * 3, static_cast<int>(rim.size()) + 1);
  // Read after the reserve, which may restart the numbering, and before the first vertex moves it
  // on.
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  list.PrimWriteVtx(centre, uvOf(centre), colour);
  for (const ImVec2& p : rim) {
    list.PrimWriteVtx(p, uvOf(p), colour);
  }
  for (int i = 0; i < triangles; ++i) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
  }
}

}  // namespace

ImU32 toImColour(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4{std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
             std::clamp(c.a, 0.0f, 1.0f)});
}

CanvasDrawer::CanvasDrawer(const UiFonts& fonts, SpriteLookup sprites, InterfaceStyle style)
    : fonts_(fonts), sprites_(std::move(sprites)), style_(style) {}

void CanvasDrawer::draw(Engine& engine, ImDrawList& list, const InterfaceScale& scale,
                        const PointerLooks& looks) const {
  std::vector<Canvas*> canvases = engine.findComponents<Canvas>();
  // A disabled canvas is dropped here with its whole tree, since drawing starts only from the
  // canvases left in this list.
  std::erase_if(canvases, [](const Canvas* c) { return !c->isActiveAndEnabled(); });
  // The sort is stable so that canvases of equal order keep the order they were found in and do
  // not swap places. The highest order is drawn last, on top.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (const Canvas* canvas : canvases) {
    drawObject(canvas->object(), true, list, scale, looks);
  }
}

// The first matching state wins: disabled, then pressed, then hovered or focused. A null widget
// leaves the colour as it is.
Color CanvasDrawer::tint(const Selectable* widget, const PointerLooks& looks, Color c) const {
  if (widget == nullptr) {
    return c;
  }
  if (!widget->interactable()) {
    c = scaled(c, style_.disabledDarken);
    c.a *= style_.disabledFade;
  } else if (widget == looks.pressed) {
    c = scaled(c, style_.pressedDarken);
  } else if (widget == looks.hovered || widget == looks.focused) {
    const float t = style_.hoverLighten;
    // Moves each channel part of the way to white: at a `hoverLighten` of 0.25, 0.6 becomes 0.6 +
    // 0.4 * 0.25 = 0.7. Alpha stays.
    c = Color{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
  }
  return c;
}

// An inactive object ends its whole branch. One without a RectTransform draws nothing itself, but
// its children are still visited.
void CanvasDrawer::drawObject(const SceneObject& object, bool isRoot, ImDrawList& list,
                              const InterfaceScale& scale, const PointerLooks& looks) const {
  if (!object.activeInHierarchy()) {
    return;
  }
  if (!isRoot && object.component<Canvas>() != nullptr) {
    return;  // drawn on its own, by its own order
  }
  // The ring's place is remembered here and drawn after the children, which would otherwise cover
  // it.
  const Selectable* ringed = nullptr;
  ImVec2 ringTl, ringBr;
  if (const RectTransform* rect = object.component<RectTransform>()) {
    ImVec2 tl, br;
    {
      Vec2 a, b;
      scale.toPixels(rect->screenRect(scale.layoutSize()), a, b);
      tl = ImVec2{a.x, a.y};
      br = ImVec2{b.x, b.y};
    }
    const Selectable* widget = object.component<Selectable>();
    // A widget switched off as a component gets neither tint nor ring; its picture is drawn in its
    // plain colour. That differs from one that is not interactable, which `tint` darkens and
    // fades.
    if (widget != nullptr && !widget->enabled()) {
      widget = nullptr;
    }
    if (widget != nullptr && widget == looks.focused) {
      ringed = widget;
      ringTl = tl;
      ringBr = br;
    }
    if (const Image* image = object.component<Image>(); image != nullptr && image->enabled()) {
      // Without a lookup, or when it finds no sprite, the texture is null and the rectangle is
      // filled with plain colour.
      const ImTextureID texture = sprites_ ? sprites_(image->sprite) : nullptr;
      drawPicture(list, tl, br, texture, toImColour(tint(widget, looks, image->color)),
                  image->fillMethod, image->fillAmount());
    }
    if (const Toggle* toggle = object.component<Toggle>(); toggle != nullptr && toggle->enabled()) {
      drawToggle(*toggle, list, tl, br, looks);
    }
    if (const Slider* slider = object.component<Slider>(); slider != nullptr && slider->enabled()) {
      drawSlider(*slider, list, tl, br, looks);
    }
    if (const Text* text = object.component<Text>();
        text != nullptr && text->enabled() && !text->text.empty() && text->fontSize > 0) {
      const float pixels = static_cast<float>(text->fontSize) * scale.pixelsPerUnit();
      Color shadow = style_.shadow;
      // The shadow fades along with its text, so transparent text leaves no dark copy behind.
      shadow.a *= text->color.a;
      const ImU32 shadowColour = toImColour(shadow);
      // Only text brighter than the style's threshold gets a shadow. Its offset grows with the
      // size: 48 pixel text is shadowed 3 pixels away, and tiny text still 1.
      const bool light = luminance(text->color) > style_.shadowAbove;
      drawText(list, fonts_, tl, br, text->text, pixels, toImColour(text->color), text->alignment,
               light ? &shadowColour : nullptr, std::max(1.0f, std::round(pixels / 16)));
    }
  }
  for (const Transform* child : object.transform().children()) {
    drawObject(child->object(), false, list, scale, looks);
  }
  if (ringed != nullptr) {
    drawFocusRing(list, ringTl, ringBr, scale.pixelsPerUnit());
  }
}

void CanvasDrawer::drawFocusRing(ImDrawList& list, ImVec2 tl, ImVec2 br, float unit) const {
  const float gap = style_.focusGap * unit;
  // Ring and rim are kept at least one pixel wide so that a small window does not lose them.
  const float ring = std::max(1.0f, style_.focusRingWidth * unit);
  const float rim = std::max(1.0f, style_.focusRimWidth * unit);
  // The ring's middle line stands `gap` plus half its width outside the widget.
  const float out = gap + ring / 2;
  const ImVec2 a{tl.x - out, tl.y - out};
  const ImVec2 b{br.x + out, br.y + out};
  const float rounding = ring;
  // Both strokes follow the same path, the wider one first. With a ring of 4 and a rim of 1 the
  // first is 6 wide, and the ring then covers its middle, leaving 1 pixel showing on either side.
  list.AddRect(a, b, toImColour(style_.focusRim), rounding, ImDrawFlags_None, ring + 2 * rim);
  list.AddRect(a, b, toImColour(style_.focusRing), rounding, ImDrawFlags_None, ring);
}

void CanvasDrawer::drawPicture(ImDrawList& list, ImVec2 tl, ImVec2 br, ImTextureID texture,
                               ImU32 colour, Image::FillMethod method, float fill) {
  // Written as a negation so that a fill that is not a number is turned away too.
  if (!(fill > 0) || br.x <= tl.x || br.y <= tl.y) {
    return;
  }
  fill = std::min(fill, 1.0f);
  const bool textured = texture != nullptr;
  if (textured) {
    list.PushTextureID(texture);
  }
  // A full radial picture goes to the other branch, where a plain rectangle does the same job.
  if (method == Image::FillMethod::Radial && fill < 1) {
    const ImVec2 centre{(tl.x + br.x) / 2, (tl.y + br.y) / 2};
    const float hw = (br.x - tl.x) / 2, hh = (br.y - tl.y) / 2;
    // Angles clockwise from twelve o'clock; screen y grows downwards.
    auto rimAt = [&](float angle) {
      const float dx = std::sin(angle), dy = -std::cos(angle);
      // The distance along the angle to whichever side is met first. A direction almost parallel
      // to a pair of sides gets infinity for them, so they set no limit: with `hw` 50 and `hh` 20,
      // angle 0 reaches 20, the middle of the top edge.
      const float reach = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : INFINITY,
                                   std::abs(dy) > 1e-6f ? hh / std::abs(dy) : INFINITY);
      return ImVec2{centre.x + dx * reach, centre.y + dy * reach};
    };
    const float sweep = fill * kTurn;
    // The angle from twelve o'clock to the top right corner: an eighth of a turn for a square,
    // more for a wide rectangle.
    const float corner = std::atan2(hw, hh);
    // Clockwise from the top right, ending at the top left. The ascending order matters, as the
    // rim is built in it.
    const float corners[] = {corner, kTurn / 2 - corner, kTurn / 2 + corner, kTurn - corner};
    std::vector<ImVec2> rim{rimAt(0)};
    for (float c : corners) {
      // Each corner passed becomes a rim point, or the fan would cut straight across it. Half a
      // square passes two corners, so its rim has four points and the fan three triangles. A
      // corner exactly at the sweep is left to the closing point below.
      if (c < sweep) {
        rim.push_back(rimAt(c));
      }
    }
    rim.push_back(rimAt(sweep));
    fillFan(list, centre, rim, tl, br, textured, colour);
  } else {
    // A bar grows from the left edge; a full picture is the same with nothing cut.
    const float cut = method == Image::FillMethod::Radial ? 1.0f : fill;
    const ImVec2 end{tl.x + (br.x - tl.x) * cut, br.y};
    if (textured) {
      // `PrimRectUV` reserves nothing itself, so its 6 indices and 4 vertices are claimed first.
      // The texture stops at `cut` as well, so a part-filled bar uncovers its picture instead of
      // squeezing it.
      list.PrimReserve(6, 4);
      list.PrimRectUV(tl, end, ImVec2{0, 0}, ImVec2{cut, 1}, colour);
    } else {
      list.AddRectFilled(tl, end, colour);
    }
  }
  if (textured) {
    list.PopTextureID();
  }
}

void CanvasDrawer::drawText(ImDrawList& list, const UiFonts& fonts, ImVec2 tl, ImVec2 br,
                            const std::string& text, float pixels, ImU32 colour,
                            Text::Alignment alignment, const ImU32* shadow, float shadowOffset) {
  ImFont* font = fonts.pick(pixels);
  if (font == nullptr) {
    return;
  }
  const float width = br.x - tl.x;
  const std::vector<TextLine> lines = breakLines(*font, pixels, text, width > 0 ? width : 0);
  const float lineHeight = pixels;
  const float total = lineHeight * static_cast<float>(lines.size());
  const int a = static_cast<int>(alignment);
  // A value outside the nine alignments falls back to the upper left.
  const int column = a >= 0 && a <= 8 ? a % 3 : 0;
  const int row = a >= 0 && a <= 8 ? a / 3 : 0;
  // Nothing is clipped: a 60 pixel block centred in a 40 pixel rectangle starts 10 pixels above it
  // and ends 10 below.
  float y = row == 0 ? tl.y : row == 1 ? (tl.y + br.y - total) / 2 : br.y - total;
  for (const TextLine& line : lines) {
    const float x = column == 0   ? tl.x
                    : column == 1 ? (tl.x + br.x - line.width) / 2
                                  : br.x - line.width;
    // Whole pixels keep the glyphs sharp. `y` itself stays unrounded, so the error does not add up
    // from line to line.
    const ImVec2 at{std::round(x), std::round(y)};
    const char* begin = text.data() + line.begin;
    const char* end = text.data() + line.end;
    if (shadow != nullptr) {
      list.AddText(font, pixels, ImVec2{at.x + shadowOffset, at.y + shadowOffset}, *shadow, begin,
                   end);
    }
    list.AddText(font, pixels, at, colour, begin, end);
    y += lineHeight;
  }
}

void CanvasDrawer::drawToggle(const Toggle& toggle, ImDrawList& list, ImVec2 tl, ImVec2 br,
                              const PointerLooks& looks) const {
  // The shorter side decides, so the box fits a wide row as well as a tall one.
  const float side = std::min(br.x - tl.x, br.y - tl.y) * 0.8f;
  if (side <= 0) {
    return;
  }
  const float top = (tl.y + br.y - side) / 2;
  // The left margin equals the one above: in a 200 by 50 rectangle the box is 40 wide and stands 5
  // from the left and 5 from the top.
  const ImVec2 boxMin{tl.x + (br.y - tl.y - side) / 2, top};
  const ImVec2 boxMax{boxMin.x + side, top + side};
  list.AddRectFilled(boxMin, boxMax, toImColour(tint(&toggle, looks, style_.box)), side * 0.15f);
  if (toggle.isOn()) {
    const float inset = side * 0.16f;
    list.AddRectFilled(ImVec2{boxMin.x + inset, boxMin.y + inset},
                       ImVec2{boxMax.x - inset, boxMax.y - inset},
                       toImColour(tint(&toggle, looks, style_.accent)), side * 0.1f);
    // Places a point by fractions of the box, y downwards, so the tick keeps its shape at any
    // size; its middle point, at 0.7, is the lowest.
    auto inBox = [&](float x, float y) { return ImVec2{boxMin.x + side * x, boxMin.y + side * y}; };
    const ImVec2 points[] = {inBox(0.26f, 0.52f), inBox(0.44f, 0.7f), inBox(0.76f, 0.32f)};
    list.AddPolyline(points, 3, toImColour(style_.track), ImDrawFlags_None,
                     std::max(1.5f, side * 0.12f));
  }
}

void CanvasDrawer::drawSlider(const Slider& slider, ImDrawList& list, ImVec2 tl, ImVec2 br,
                              const PointerLooks& looks) const {
  const float w = br.x - tl.x, h = br.y - tl.y;
  if (w <= 0 || h <= 0) {
    return;
  }
  // The longer side sets the direction; a square slider runs across.
  const bool across = w >= h;
  const float shortSide = across ? h : w;
  // In a 200 by 20 slider the radius is 9 and the track 5.6 thick, running from 9 to 191, so the
  // handle stays inside the rectangle at both ends.
  const float radius = shortSide * 0.45f;
  const float thickness = std::max(2.0f, shortSide * 0.28f);
  const float t = slider.normalizedValue();
  // The track runs between the handle's extreme centres; a tall slider grows upwards.
  ImVec2 start, end;
  if (across) {
    start = ImVec2{tl.x + radius, (tl.y + br.y) / 2};
    end = ImVec2{br.x - radius, start.y};
  } else {
    start = ImVec2{(tl.x + br.x) / 2, br.y - radius};
    end = ImVec2{start.x, tl.y + radius};
  }
  const ImVec2 at = mix(start, end, t);
  // The bar is thickened only across its direction, so its ends stay at the points given.
  const ImVec2 half = across ? ImVec2{0, thickness / 2} : ImVec2{thickness / 2, 0};
  auto bar = [&](ImVec2 a, ImVec2 b, const Color& c) {
    // The corners are sorted because a tall slider's end lies above its start, with the smaller y.
    const ImVec2 lo{std::min(a.x, b.x) - half.x, std::min(a.y, b.y) - half.y};
    const ImVec2 hi{std::max(a.x, b.x) + half.x, std::max(a.y, b.y) + half.y};
    list.AddRectFilled(lo, hi, toImColour(c), thickness / 2);
  };
  // The whole track goes first, then the filled part up to the value, then the handle over both.
  bar(start, end, style_.track);
  bar(start, at, tint(&slider, looks, style_.accent));
  list.AddCircleFilled(at, radius, toImColour(tint(&slider, looks, style_.handle)), 24);
  list.AddCircle(at, radius, toImColour(style_.track), 24, std::max(1.0f, radius * 0.12f));
}

}  // namespace rl
