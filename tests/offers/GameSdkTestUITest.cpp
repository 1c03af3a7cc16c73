/*
 * Drives the GameSdkTestUI component and checks the pictures it puts on the "SdkTestCanvas"
 * object: their rectangles, colours, texts, stacking order and removal. StandInAdsTest adds the
 * component by hand to a bare object, while StandInAdsMenuVisits takes it from the menu scene,
 * which it loads again and again. Rectangles read as {left, bottom} and then {width, height} with
 * y growing upwards, so a top banner has the larger y.
 */
#include "offers/GameSdkTestUI.h"

#include "offers/BridgeFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rl::test {
namespace {

using Align = GameSdkOrvel::BannerAlignType;

class StandInAdsTest : public BridgeFixture {
 protected:
  StandInAdsTest() : ui(engine.createObject("SdkTest").addComponent<GameSdkTestUI>()) {}

  // A missing object is recorded as a failure and gives an empty rectangle, so the test goes on
  // without dereferencing null. ASSERT_NE cannot be used here because it returns void from the
  // enclosing function.
  ScreenRect rectOf(const char* path) {
    SceneObject* o = engine.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o != nullptr ? o->component<RectTransform>()->screenRect(screen()) : ScreenRect{};
  }
  Vec2 screen() { return engine.service<UiService>()->screenSize(); }

  GameSdkTestUI& ui;
};

TEST_F(StandInAdsTest, ThePicturesGoOnAnOverlayCanvasMadeOnce) {
  SceneObject* canvas = engine.find("SdkTestCanvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->keepAcrossScenes());
  EXPECT_EQ(canvas->component<Canvas>()->sortingOrder, 999);
  EXPECT_TRUE(canvas->component<Canvas>()->raycasterEnabled);
  // A second component joins after the canvas was found; the banner must still land on that
  // canvas, as its only child.
  engine.createObject("SdkTest2").addComponent<GameSdkTestUI>();
  ui.testShowBanner();
  EXPECT_EQ(canvas->transform().childCount(), 1);
  EXPECT_EQ(engine.find("/SdkTestCanvas/bannerImg")->component<Image>()->color,
            (Color{0.99215686f, 0.5372549f, 0.5019608f, 1}));
}

/// A screen, the banner's settings and the rectangle it comes out at.
struct BannerCase {
  const char* name;
  Vec2 screen;
  int align;
  // When set, the height depends on the screen: 32 on 1280 by 720, 50 on 720 by 1280 and 90 on
  // 1024 by 768.
  bool full;
  ScreenRect rect;
};

class BannerPlacementTest : public StandInAdsTest,
                            public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerPlacementTest, TheBannerSpansTheScreenAtTheEdgeItsAlignmentNames) {
  const BannerCase& c = GetParam();
  setScreen(c.screen.x, c.screen.y);
  ui.setBannerIsFull(c.full);
  ui.setBannerAlignType(static_cast<Align>(c.align));
  ui.testShowBanner();
  EXPECT_EQ(rectOf("/SdkTestCanvas/bannerImg"), c.rect);
  EXPECT_TRUE(log.contains(fmt::format("宽:{}高：{}", c.screen.x, c.screen.y)));
}

// The y of a top banner is the screen height less its own: 720 - 50 = 670, 720 - 32 = 688, 768 -
// 90 = 678. Each case name becomes part of a test name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Banners, BannerPlacementTest,
    ::testing::Values(
        BannerCase{"bottom", {1280, 720}, 0, false, {{0, 0}, {1280, 50}}},
        BannerCase{"bottom_left_same_as_middle", {1280, 720}, 1, false, {{0, 0}, {1280, 50}}},
        BannerCase{"top_right_same_as_middle", {1280, 720}, 5, false, {{0, 670}, {1280, 50}}},
        BannerCase{"full_on_a_wide_screen", {1280, 720}, 3, true, {{0, 688}, {1280, 32}}},
        BannerCase{"full_on_a_tall_screen", {720, 1280}, 2, true, {{0, 0}, {720, 50}}},
        BannerCase{"tablet", {1024, 768}, 4, true, {{0, 678}, {1024, 90}}}),
    [](const ::testing::TestParamInfo<BannerCase>& info) { return info.param.name; });

TEST_F(StandInAdsTest, AnAlignmentOutsideTheListLeavesTheBannerWhereItIs) {
  ui.setBannerAlignType(Align::bannerAlignTopMiddle);
  ui.testShowBanner();
  const ScreenRect top = rectOf("/SdkTestCanvas/bannerImg");
  // 9 lies beyond the 0 to 5 of the placement cases; it is set while the banner is up, and the
  // rectangle taken before must still hold.
  ui.setBannerAlignType(static_cast<Align>(9));
  EXPECT_EQ(rectOf("/SdkTestCanvas/bannerImg"), top);
}

TEST_F(StandInAdsTest, TheInterstitialCoversTheScreenAndItsCloseButtonRemovesIt) {
  setScreen(1280, 720);
  ui.testShowAds();
  // The second call comes while the picture is up and must not add another.
  ui.testShowAds();
  SceneObject* canvas = engine.find("SdkTestCanvas");
  ASSERT_EQ(canvas->transform().childCount(), 1);
  EXPECT_EQ(rectOf("/SdkTestCanvas/adsImg"), (ScreenRect{{0, 0}, {1280, 720}}));
  EXPECT_EQ(engine.find("/SdkTestCanvas/adsImg")->component<Image>()->color,
            (Color{0.38039216f, 0.84313726f, 1, 1}));
  // The button keeps 50 from the top and right edges: 1280 - 50 - 50 = 1180 and 720 - 50 - 50 =
  // 620.
  EXPECT_EQ(rectOf("/SdkTestCanvas/adsImg/adsCloseBtn"), (ScreenRect{{1180, 620}, {50, 50}}));
  EXPECT_EQ(rectOf("/SdkTestCanvas/adsImg/adsCloseBtn/closeText"),
            (ScreenRect{{1180, 620}, {50, 50}}));
  const Text* close = engine.find("/SdkTestCanvas/adsImg/adsCloseBtn/closeText")->component<Text>();
  EXPECT_EQ(close->text, "X");
  EXPECT_EQ(close->fontSize, 25);
  EXPECT_EQ(close->color, (Color{0, 0, 0, 1}));
  const Text* title = engine.find("/SdkTestCanvas/adsImg/adsText")->component<Text>();
  EXPECT_EQ(title->text, "插页广告模拟测试");
  EXPECT_EQ(title->fontSize, 40);
  EXPECT_EQ(rectOf("/SdkTestCanvas/adsImg/adsText"), (ScreenRect{{465, 335}, {350, 50}}));

  // The banner shown afterwards is drawn over the interstitial.
  ui.testShowBanner();
  EXPECT_EQ(canvas->transform().children().back()->object().name(), "bannerImg");

  // The centre of the close button: 1180 + 25 and 620 + 25.
  EXPECT_TRUE(engine.service<UiService>()->tapAt({1205, 645}));
  frames(1);
  EXPECT_EQ(engine.find("/SdkTestCanvas/adsImg"), nullptr);
  EXPECT_FALSE(ui.ads_test_interstitial);
  ui.testShowAds();
  EXPECT_NE(engine.find("/SdkTestCanvas/adsImg"), nullptr);
}

TEST_F(StandInAdsTest, HidingTheBannerRemovesIt) {
  // Hiding with no banner up must not upset the show that follows.
  ui.testHideBanner();
  ui.testShowBanner();
  ui.testHideBanner();
  EXPECT_EQ(engine.find("/SdkTestCanvas/bannerImg"), nullptr);
  EXPECT_FALSE(ui.ads_test_banner);
}

/// The menu scene visited again and again, as a player going back and forth does.
class StandInAdsMenuVisits : public BridgeFixture {
 protected:
  // Looked up on each call because every visit has its own component; a reference kept across
  // loadMenu() would belong to an earlier visit.
  GameSdkTestUI& standIn() { return *engine.find("/SdkTest")->component<GameSdkTestUI>(); }
  // Counts the canvas children by name, since a path lookup would not tell one picture from two.
  int picturesNamed(const char* name) {
    int n = 0;
    for (Transform* child : engine.find("/SdkTestCanvas")->transform().children()) {
      n += child->object().name() == name ? 1 : 0;
    }
    return n;
  }
};

// The canvas outlives the menu; each visit's stand-in takes over the pictures already on it.
TEST_F(StandInAdsMenuVisits, EachVisitReusesThePicturesOnTheCanvasAndCanStillCloseThem) {
  setScreen(1280, 720);
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(loadMenu());
    frames(1);
    standIn().testShowBanner();
    standIn().testShowAds();
    EXPECT_EQ(picturesNamed("bannerImg"), 1);
    EXPECT_EQ(picturesNamed("adsImg"), 1);
    EXPECT_EQ(engine.find("/SdkTestCanvas")->transform().childCount(), 2);
  }

  // The interstitial shown on an earlier visit still closes by its button.
  ASSERT_TRUE(loadMenu());
  frames(1);
  EXPECT_TRUE(engine.service<UiService>()->tapAt({1205, 645}));
  frames(1);
  EXPECT_EQ(picturesNamed("adsImg"), 0);
  standIn().testHideBanner();
  frames(1);
  EXPECT_EQ(picturesNamed("bannerImg"), 0) << "the banner of an earlier visit is hidden too";
}

}  // namespace
}  // namespace rl::test
