#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "frontend/render/TextQuads.h"

namespace rl {
namespace {

/// ImGui's built-in font, baked on the CPU alone: 13 pixels a line.
class TextQuadsTest : public ::testing::Test {
 protected:
  TextQuadsTest() {
    font = atlas.AddFontDefault();
    atlas.Build();
  }

  TextQuads build(const std::string& text, float characterSize = 1,
                  TextAnchor anchor = TextAnchor::UpperLeft) {
    TextQuads out;
    buildTextQuads(*font, text, characterSize, anchor, out);
    return out;
  }

  /// The squares' reach on the XY plane: min x, max x, min y, max y.
  static Vec4 reach(const TextQuads& q) {
    Vec4 r{1e9f, -1e9f, 1e9f, -1e9f};
    for (const TextVertex& v : q.vertices) {
      r = {std::min(r.x, v.position.x), std::max(r.y, v.position.x), std::min(r.z, v.position.y),
           std::max(r.w, v.position.y)};
    }
    return r;
  }

  ImFontAtlas atlas;
  ImFont* font = nullptr;
};

TEST_F(TextQuadsTest, EveryVisibleCharacterIsOneSquareAndSpacesOnlyAdvance) {
  struct Case {
    const char* text;
    int glyphs;
    int lines;
  };
  for (const Case& c : {Case{"05:00", 5, 1}, Case{"A B", 2, 1}, Case{"-----", 5, 1},
                        Case{"AB\nC", 3, 2}, Case{"AB\r\nC\n", 3, 3}, Case{" ", 0, 1}}) {
    const TextQuads q = build(c.text, 2);
    EXPECT_EQ(q.glyphs, c.glyphs) << c.text;
    EXPECT_EQ(q.vertices.size(), static_cast<size_t>(c.glyphs) * 6) << c.text;
    EXPECT_FLOAT_EQ(q.height, 2.0f * static_cast<float>(c.lines)) << c.text;
    for (const TextVertex& v : q.vertices) {
      EXPECT_EQ(v.position.z, 0.0f);
      EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1) << c.text;
    }
  }
}

TEST_F(TextQuadsTest, EmptyTextDrawsNothing) {
  TextQuads q = build("left over");
  buildTextQuads(*font, "", 1, TextAnchor::MiddleCenter, q);
  EXPECT_EQ(q.glyphs, 0);
  EXPECT_TRUE(q.vertices.empty());
  EXPECT_EQ(q.width, 0.0f);
  EXPECT_EQ(q.height, 0.0f);
}

TEST_F(TextQuadsTest, WidthGrowsWithTheTextAndScalesWithCharacterSize) {
  const TextQuads one = build("5");
  const TextQuads five = build("55555");
  EXPECT_GT(one.width, 0.0f);
  EXPECT_NEAR(five.width, one.width * 5, 1e-4f);
  EXPECT_NEAR(build("55555", 3).width, five.width * 3, 1e-4f);
  // The widest line sets the block's width.
  EXPECT_NEAR(build("5\n55555\n55").width, five.width, 1e-4f);
  // Squares stay inside the block, which starts at the origin for the upper left anchor.
  const Vec4 r = reach(five);
  EXPECT_GE(r.x, -1e-4f);
  EXPECT_LE(r.y, five.width + 1e-4f);
  EXPECT_LE(r.w, 1e-4f);
  EXPECT_GE(r.z, -five.height - 1e-4f);
}

TEST_F(TextQuadsTest, TheAnchorsPointOfTheBlockSitsAtTheOrigin) {
  const TextQuads plain = build("05:00\n1", 1, TextAnchor::UpperLeft);
  const Vec4 base = reach(plain);
  const float w = plain.width;
  const float h = plain.height;
  struct Case {
    TextAnchor anchor;
    float dx;  // of the widest line
    float dy;
  };
  for (const Case& c :
       {Case{TextAnchor::UpperCenter, -w / 2, 0}, Case{TextAnchor::UpperRight, -w, 0},
        Case{TextAnchor::MiddleLeft, 0, h / 2}, Case{TextAnchor::MiddleCenter, -w / 2, h / 2},
        Case{TextAnchor::LowerRight, -w, h}, Case{TextAnchor::LowerCenter, -w / 2, h}}) {
    const TextQuads q = build("05:00\n1", 1, c.anchor);
    ASSERT_EQ(q.vertices.size(), plain.vertices.size());
    // The first line is the widest: its first corner moves by the block's offset.
    EXPECT_NEAR(q.vertices[0].position.x, plain.vertices[0].position.x + c.dx, 1e-4f)
        << static_cast<int>(c.anchor);
    EXPECT_NEAR(reach(q).w, base.w + c.dy, 1e-4f) << static_cast<int>(c.anchor);
  }
  // A shorter line follows the anchor's column: centred lines share their middle.
  const TextQuads centred = build("555\n5", 1, TextAnchor::MiddleCenter);
  const float firstMiddle = (centred.vertices[0].position.x + centred.vertices[17].position.x) / 2;
  const float lastMiddle = (centred.vertices[18].position.x + centred.vertices[23].position.x) / 2;
  EXPECT_NEAR(firstMiddle, lastMiddle, 1e-4f);
}

}  // namespace
}  // namespace rl
