#pragma once

#include <string_view>

#include "offers/GameSdkOrvel.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rl {

class SceneObject;

/// Stand-in pictures of the host's banner and interstitial adverts, drawn as widgets on
/// a canvas of their own, so screens can be laid out and tried without a host. The canvas
/// survives scene changes and holds at most one picture of each kind: the stand-in of a
/// later menu visit takes over the pictures already there.
class GameSdkTestUI : public Component {
 public:
  static constexpr const char* kTypeName = "GameSdkTestUI";
  static constexpr const char* kCanvasName = "SdkTestCanvas";
  /// Drawn over every other canvas.
  static constexpr int kCanvasSortingOrder = 999;

  Ref<SceneObject> ads_test_interstitial;
  Ref<SceneObject> ads_test_banner;
  GameSdkOrvel::BannerAlignType ads_test_banner_alignType =
      GameSdkOrvel::BannerAlignType::bannerAlignBottomMiddle;
  bool banner_is_full = false;

  template <class V>
  void fields(V& v) {
    v("ads_test_interstitial", ads_test_interstitial);
    v("ads_test_banner", ads_test_banner);
    v("ads_test_banner_alignType", ads_test_banner_alignType);
    v("banner_is_full", banner_is_full);
  }
  template <class M>
  static void methods(M& m) {
    m("testShowBanner", &GameSdkTestUI::testShowBanner);
    m("testHideBanner", &GameSdkTestUI::testHideBanner);
    m("testShowAds", &GameSdkTestUI::testShowAds);
    m("setBannerAlignType", &GameSdkTestUI::setBannerAlignTypeNumber);
    m("setBannerIsFull", &GameSdkTestUI::setBannerIsFull);
    m("updateBannerPos", &GameSdkTestUI::updateBannerPos);
  }

  void awake() override;

  void testShowBanner();
  void testHideBanner();
  void testShowAds();
  void setBannerAlignType(GameSdkOrvel::BannerAlignType alignType);
  void setBannerIsFull(bool isFull);
  /// Spans the banner across the screen at the top or bottom edge its alignment names.
  void updateBannerPos();

  /// Banner height in pixels for a screen: 50, 32 for a full banner on a wide screen,
  /// 90 on a 4:3 tablet.
  static float bannerHeight(const Vec2& screenSize, bool isFull, bool isIpad);

 private:
  void setBannerAlignTypeNumber(int alignType);
  /// The overlay canvas the pictures are drawn on, made when missing.
  SceneObject& testCanvas();
  /// `picture`, or else the canvas's picture of that name left there by an earlier
  /// stand-in (the canvas outlives the menu scene), which `picture` then holds; null when
  /// there is neither.
  SceneObject* adopt(Ref<SceneObject>& picture, std::string_view name);
  SceneObject& makeInterstitial(SceneObject& canvas);
  Vec2 screenSize() const;
};

}  // namespace rl
