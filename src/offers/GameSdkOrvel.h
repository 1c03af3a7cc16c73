#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/host/HostTransport.h"

namespace rl {

class Engine;
class Host;

/// The game's one line to the host platform's SDK: adverts, purchases, ranks, the
/// more-games and rating pages, toasts. Every call out is a named method of the host
/// activity; every answer comes back as a message to this component's object "Sdk",
/// which lives for the whole run of the program.
///
/// Callbacks are single-slot: a new video or purchase request replaces the stored
/// callback of its kind, and a success answer runs the stored one at most once. A success
/// answer with nothing waiting, or a purchase answer naming other goods than the waiting
/// purchase asked for, grants nothing and says so in one line.
class GameSdkOrvel : public Component {
 public:
  static constexpr const char* kTypeName = "GameSdkOrvel";
  /// The host addresses its answers to an object of this name.
  static constexpr const char* kObjectName = "Sdk";
  /// Seconds of game time between the bridge coming up and asking the host to initialise.
  static constexpr float kInitDelay = 5.0f;

  /// Where a banner sits on the screen; the numbers are the host's.
  enum class BannerAlignType {
    bannerAlignBottomMiddle = 0,
    bannerAlignBottomLeft = 1,
    bannerAlignBottomRight = 2,
    bannerAlignTopMiddle = 3,
    bannerAlignTopLeft = 4,
    bannerAlignTopRight = 5,
  };

  std::function<void()> _videoCallback;
  std::function<void(int)> _payCallback;
  /// The goods the waiting purchase asked for; only an answer naming them pays it.
  int _payGoodsId = 0;
  std::function<void(int)> _restoreCallback;
  float _pTimeScale = 1.0f;
  bool _isInitSdk = false;
  /// The host activity every call goes to; null where the game runs without a host.
  Host* m_androidObj = nullptr;

  template <class V>
  void fields(V& v) {
    v("_pTimeScale", _pTimeScale);
    v("_isInitSdk", _isInitSdk);
  }
  template <class M>
  static void methods(M& m) {
    // Calls out that scene bindings and scripts may use.
    m("initGameSdk", &GameSdkOrvel::initGameSdk);
    m("showInterstitial", &GameSdkOrvel::showInterstitial);
    m("showBanner", &GameSdkOrvel::showBanner);
    m("hideBanner", &GameSdkOrvel::hideBanner);
    m("setBannerAlignType", &GameSdkOrvel::setBannerAlignTypeNumber);
    m("openRank", &GameSdkOrvel::openRank);
    m("openMoreGames", &GameSdkOrvel::openMoreGames);
    m("openReteGame", &GameSdkOrvel::openReteGame);
    m("showGameMessage", &GameSdkOrvel::showGameMessage);
    m("setBannerFull", &GameSdkOrvel::setBannerFull);
    m("openPrivacyUrl", &GameSdkOrvel::openPrivacyUrl);
    m("openShareGame", &GameSdkOrvel::openShareGame);
    m("openGameMenu", &GameSdkOrvel::openGameMenu);
    m("showGameAlert", &GameSdkOrvel::showGameAlert);
    // The host's answers: the only operations an answer of the host can run.
    m(HostAnswerNames::kVideoSuccess, &GameSdkOrvel::VideoSuccess);
    m(HostAnswerNames::kPaySuccess, &GameSdkOrvel::PaySuccess);
    m(HostAnswerNames::kRestoreSuccess, &GameSdkOrvel::RestoreSuccess);
    m(HostAnswerNames::kPauseGame, &GameSdkOrvel::PauseGame);
    m(HostAnswerNames::kResumeGame, &GameSdkOrvel::ResumeGame);
    m(HostAnswerNames::kShareSuccess, &GameSdkOrvel::ShareSuccess);
    m(HostAnswerNames::kShareFail, &GameSdkOrvel::ShareFail);
  }

  /// The bridge of `engine`, made on first use on a new object "Sdk" that survives scene
  /// changes.
  static GameSdkOrvel& Instance(Engine& engine);

  void awake() override;

  // ---- calls out to the host ----
  void initGameSdk();
  void payGoods(int goodsId, std::function<void(int)> callBack);
  /// `key` names the offer in the log only.
  void showVideoAds(const std::string& key, std::function<void()> callback);
  void showInterstitial(int randomNum);
  void showBanner();
  void hideBanner();
  void setBannerAlignType(BannerAlignType alignType);
  void openRank();
  void submitScoreToRank(int rankId, int score);
  void openMoreGames();
  void openReteGame();
  void showGameMessage(const std::string& msg);
  /// Opens the host's share sheet with `body` as the text and `subject` as its subject.
  void shareText(const std::string& subject, const std::string& body);

  // ---- handled here, never reaching the host ----
  void setBannerFull(bool isFull);
  void openPrivacyUrl();
  void openShareGame();
  void openGameMenu();
  void showGameAlert(const std::string& msg);
  /// Reports each id of the list, in order, as a restored purchase; the callback stays.
  void restoreGoods(std::function<void(int)> callBack, std::span<const int> restoreIdList);
  bool deviceIsIphoneX() const;
  /// A 4:3-like screen: the long side over the short side strictly inside the band
  /// (1.2833…, 1.3833…). Read from the screen the widgets are laid out on.
  bool deviceIsIpad() const;
  static bool isIpadAspect(const Vec2& screenSize);

  // ---- answers from the host (messages to "Sdk") ----
  void VideoSuccess();
  void PaySuccess(std::string goodsId);
  void RestoreSuccess(std::string goodsId);
  void PauseGame();
  void ResumeGame();
  void ShareSuccess();
  void ShareFail();

 private:
  static inline Ref<GameSdkOrvel> _instance;

  /// The alignment as a number from a binding or script; values outside 0..5 are refused.
  void setBannerAlignTypeNumber(int alignType);
  /// Calls the host activity, when there is one.
  void callHost(const char* method, std::vector<Value> args = {});
};

}  // namespace rl
