/*
 * Draws mock adverts inside the game: a plain coloured banner strip and a full-screen interstitial
 * with a close button, both children of one canvas that outlives scene changes. Showing, hiding
 * and laying out go through adopt, which takes over a picture already on the canvas, so a later
 * instance carries on with what an earlier one left there. Alignment and the full flag are kept
 * per instance, and updateBannerPos turns them into the banner's rectangle.
 */
#include "offers/GameSdkTestUI.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"

namespace rl {
namespace {

const Color kBannerColor{0.99215686f, 0.5372549f, 0.5019608f, 1.0f};
const Color kInterstitialColor{0.38039216f, 0.84313726f, 1.0f, 1.0f};
const Color kBlack{0, 0, 0, 1};

// The pictures' object names; a canvas holds at most one of each.
constexpr const char* kBannerName = "bannerImg";
constexpr const char* kInterstitialName = "adsImg";

constexpr float kBannerHeight = 50;
constexpr float kFullBannerHeight = 32;
constexpr float kTabletBannerHeight = 90;
constexpr float kCloseButtonSize = 50;
/// The close button's lower-left corner, back from the top-right corner of the screen.
constexpr float kCloseButtonInset = 100;

RectTransform& placeStretched(SceneObject& o) {
  auto& rect = o.addComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  rect.anchoredPosition = {0, 0};
  return rect;
}

Text& addLabel(SceneObject& o, std::string text, int fontSize, const Color& color) {
  auto& label = o.addComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = Text::Alignment::MiddleCenter;
  return label;
}

/// Draws the picture over its siblings (the last child is drawn last).
void bringToFront(SceneObject& o) {
  // Leaving the parent and joining it again makes the object the last child. An object without a
  // parent is left alone.
  Transform* parent = o.transform().parent();
  if (parent == nullptr) {
    return;
  }
  o.transform().setParent(nullptr, false);
  o.transform().setParent(parent, false);
}

}  // namespace

void GameSdkTestUI::awake() {
  testCanvas();
}

void GameSdkTestUI::testShowBanner() {
  // Looking for an existing banner first keeps repeated calls from stacking several. The new
  // rectangle gets its values from updateBannerPos below.
  if (!adopt(ads_test_banner, kBannerName)) {
    SceneObject& banner = engine().createObject(kBannerName, &testCanvas());
    banner.addComponent<RectTransform>();
    banner.addComponent<Image>().color = kBannerColor;
    ads_test_banner = Ref<SceneObject>(&banner);
  }
  updateBannerPos();
  bringToFront(*ads_test_banner);
}

void GameSdkTestUI::testHideBanner() {
  // adopt lets this instance remove a banner it did not make. The reference is dropped at once
  // because adopt trusts a held one without checking isDestroying, so the next show builds a new
  // banner.
  if (SceneObject* banner = adopt(ads_test_banner, kBannerName)) {
    engine().destroy(*banner);
    ads_test_banner.reset();
  }
}

void GameSdkTestUI::testShowAds() {
  // With an interstitial already up this changes nothing, not even the drawing order. A new one
  // joins as the last child and so covers a banner shown before it.
  if (!adopt(ads_test_interstitial, kInterstitialName)) {
    ads_test_interstitial = Ref<SceneObject>(&makeInterstitial(testCanvas()));
  }
}

void GameSdkTestUI::setBannerAlignType(GameSdkOrvel::BannerAlignType alignType) {
  // Stored even with no banner up, so the next one shown starts out with this alignment.
  ads_test_banner_alignType = alignType;
  updateBannerPos();
}

void GameSdkTestUI::setBannerAlignTypeNumber(int alignType) {
  // The number is not checked here: 7, for example, is stored and then falls into the default case
  // of updateBannerPos.
  setBannerAlignType(static_cast<GameSdkOrvel::BannerAlignType>(alignType));
}

void GameSdkTestUI::setBannerIsFull(bool isFull) {
  banner_is_full = isFull;
  updateBannerPos();
}

void GameSdkTestUI::updateBannerPos() {
  const Vec2 screen = screenSize();
  Log::info("宽:{}高：{}", screen.x, screen.y);
  SceneObject* banner = adopt(ads_test_banner, kBannerName);
  if (banner == nullptr) {
    return;
  }
  auto* rect = banner->component<RectTransform>();  // given to it when it was made

  // The banner spans the whole width, so left, middle and right come out the same.
  float edge = 0;
  switch (ads_test_banner_alignType) {
    case GameSdkOrvel::BannerAlignType::bannerAlignBottomMiddle:
    case GameSdkOrvel::BannerAlignType::bannerAlignBottomLeft:
    case GameSdkOrvel::BannerAlignType::bannerAlignBottomRight:
      edge = 0;
      break;
    case GameSdkOrvel::BannerAlignType::bannerAlignTopMiddle:
    case GameSdkOrvel::BannerAlignType::bannerAlignTopLeft:
    case GameSdkOrvel::BannerAlignType::bannerAlignTopRight:
      edge = 1;
      break;
    default:
      return;  // not an alignment: the banner stays where it is
  }
  const bool isIpad = GameSdkOrvel::Instance(engine()).deviceIsIpad();
  // Anchor and pivot share one edge, so the banner sits flush: edge 1 hangs it from the top, edge
  // 0 stands it on the bottom. As both anchors coincide, sizeDelta is the full size, for example
  // 1080 × 50 on a 1080 × 1920 screen.
  rect->anchorMin = {0.5f, edge};
  rect->anchorMax = {0.5f, edge};
  rect->pivot = {0.5f, edge};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {screen.x, bannerHeight(screen, banner_is_full, isIpad)};
}

float GameSdkTestUI::bannerHeight(const Vec2& screenSize, bool isFull, bool isIpad) {
  // The tablet test comes first, so 2048 × 1536 gives 90 whether full or not. Otherwise full
  // counts only in landscape: 1920 × 1080 gives 32, while 1080 × 1920 stays at 50.
  if (isIpad) {
    return kTabletBannerHeight;
  }
  if (screenSize.x > screenSize.y && isFull) {
    return kFullBannerHeight;
  }
  return kBannerHeight;
}

SceneObject& GameSdkTestUI::testCanvas() {
  // Found by name, so instances in later scenes share the canvas that was kept.
  if (SceneObject* existing = engine().find(kCanvasName)) {
    return *existing;
  }
  SceneObject& canvasObject = engine().createObject(kCanvasName);
  canvasObject.setKeepAcrossScenes(true);
  auto& canvas = canvasObject.addComponent<Canvas>();
  canvas.sortingOrder = kCanvasSortingOrder;
  // Lets the interstitial's close button receive clicks.
  canvas.raycasterEnabled = true;
  return canvasObject;
}

SceneObject* GameSdkTestUI::adopt(Ref<SceneObject>& picture, std::string_view name) {
  if (picture) {
    return picture.get();
  }
  for (Transform* child : testCanvas().transform().children()) {
    SceneObject& onCanvas = child->object();
    // A picture being destroyed may still be listed among the children; adopting it would leave
    // the caller holding something about to vanish.
    if (onCanvas.name() == name && !onCanvas.isDestroying()) {
      picture = Ref<SceneObject>(&onCanvas);
      return &onCanvas;
    }
  }
  return nullptr;
}

SceneObject& GameSdkTestUI::makeInterstitial(SceneObject& canvas) {
  SceneObject& ads = engine().createObject(kInterstitialName, &canvas);
  placeStretched(ads);
  ads.addComponent<Image>().color = kInterstitialColor;

  // Close button: 50 × 50, 50 pixels in from the right and top edges.
  SceneObject& close = engine().createObject("adsCloseBtn", &ads);
  auto& closeRect = close.addComponent<RectTransform>();
  closeRect.anchorMin = {1, 1};
  closeRect.anchorMax = {1, 1};
  // With the pivot at its lower-left corner, the button on a 1920 × 1080 canvas spans 1820 to 1870
  // across and 980 to 1030 up.
  closeRect.pivot = {0, 0};
  closeRect.sizeDelta = {kCloseButtonSize, kCloseButtonSize};
  closeRect.anchoredPosition = {-kCloseButtonInset, -kCloseButtonInset};
  close.addComponent<Image>();
  // The button removes its own picture, so it still works once the menu that showed the
  // picture has been left and a later visit's stand-in has taken it over.
  Ref<SceneObject> picture(&ads);
  close.addComponent<Button>().onClick.addListener([picture] {
    // Empty once the picture is gone, so a late click does nothing.
    if (SceneObject* shown = picture.get()) {
      shown->engine().destroy(*shown);
    }
  });
  SceneObject& closeText = engine().createObject("closeText", &close);
  placeStretched(closeText);
  addLabel(closeText, "X", 25, kBlack);

  SceneObject& title = engine().createObject("adsText", &ads);
  auto& titleRect = title.addComponent<RectTransform>();
  titleRect.sizeDelta = {350, 50};
  addLabel(title, "插页广告模拟测试", 40, kBlack);
  return ads;
}

Vec2 GameSdkTestUI::screenSize() const {
  // Same source and fallback as deviceIsIpad, so the banner's width and the tablet test rest on
  // the same screen size.
  const UiService* ui = engine().service<UiService>();
  return ui != nullptr ? ui->screenSize() : kDefaultScreenSize;
}

}  // namespace rl
