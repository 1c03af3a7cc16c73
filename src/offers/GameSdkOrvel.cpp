#include "offers/GameSdkOrvel.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/ui/UiService.h"

namespace rl {
namespace {

/// The 4:3 band of tablet screens, long side over short side, both ends excluded.
constexpr double kIpadRatioLow = 1.2833333333333332;
constexpr double kIpadRatioHigh = 1.3833333333333333;

std::string_view trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

/// A goods id as the host sends it: a decimal whole number, optionally signed, with
/// surrounding blanks allowed. Nothing else counts (no trailing text, no overflow).
bool parseGoodsId(std::string_view text, int& out) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

/// The goods id of a host answer, or nothing after a line saying the answer grants nothing.
std::optional<int> answeredGoodsId(const char* answer, const std::string& goodsId) {
  int id = 0;
  if (!parseGoodsId(goodsId, id)) {
    Log::warning("host answer {}: goods id \"{}\" is not a whole number; nothing is granted",
                 answer, shownInLog(goodsId));
    return std::nullopt;
  }
  return id;
}

}  // namespace

GameSdkOrvel& GameSdkOrvel::Instance(Engine& engine) {
  GameSdkOrvel* bridge = _instance.get();
  if (bridge != nullptr && &bridge->engine() == &engine && !bridge->object().isDestroying()) {
    return *bridge;
  }
  SceneObject& holder = engine.createObject(kObjectName);
  holder.setKeepAcrossScenes(true);
  return holder.addComponent<GameSdkOrvel>();
}

void GameSdkOrvel::awake() {
  // One bridge per run: a second one (a scene that carries its own "Sdk") goes at once,
  // so the host's answers and the stored callbacks stay on the same object.
  GameSdkOrvel* first = _instance.get();
  if (first != nullptr && first != this && &first->engine() == &engine() &&
      !first->object().isDestroying()) {
    Log::info("host bridge: {} is a second bridge and is removed; {} stays", object().path(),
              first->object().path());
    engine().destroy(object());
    return;
  }

  _instance = Ref<GameSdkOrvel>(this);
  object().setKeepAcrossScenes(true);
  callLater("initGameSdk", kInitDelay);
  m_androidObj = engine().service<Host>();
}

// ---- calls out to the host ----

void GameSdkOrvel::initGameSdk() {
  // The host initialises once per run, however often this is asked for.
  if (!_isInitSdk) {
    _isInitSdk = true;
    callHost("initSdk");
  }
  Log::info("initGameSdk");
}

void GameSdkOrvel::payGoods(int goodsId, std::function<void(int)> callBack) {
  _payCallback = std::move(callBack);
  _payGoodsId = goodsId;
  Log::info("购买物品:{}=========", goodsId);
  callHost("payGoods", {goodsId});
}

void GameSdkOrvel::showVideoAds(const std::string& key, std::function<void()> callback) {
  _videoCallback = std::move(callback);
  Log::info("观看视频插页广告{}", key);
  callHost("showRewardVideo");
}

void GameSdkOrvel::shareText(const std::string& subject, const std::string& body) {
  Log::info("分享:{}", subject);
  callHost("share", {body, subject});
}

void GameSdkOrvel::showInterstitial(int randomNum) {
  Log::info("显示插页广告");
  callHost("showInterstitial", {randomNum});
}

void GameSdkOrvel::showBanner() {
  Log::info("showBanner");
  callHost("showBanner");
}

void GameSdkOrvel::hideBanner() {
  Log::info("hideBanner");
  callHost("hideBanner");
}

void GameSdkOrvel::setBannerAlignType(BannerAlignType alignType) {
  setBannerAlignTypeNumber(static_cast<int>(alignType));
}

void GameSdkOrvel::setBannerAlignTypeNumber(int alignType) {
  if (alignType < static_cast<int>(BannerAlignType::bannerAlignBottomMiddle) ||
      alignType > static_cast<int>(BannerAlignType::bannerAlignTopRight)) {
    Log::warning(
        "host bridge: banner alignment {} is not one of 0..5; the banner stays where it is",
        alignType);
    return;
  }
  callHost("setBannerAlignType", {alignType});
}

void GameSdkOrvel::openRank() {
  Log::info("游戏排行榜");
  callHost("openRank");
}

void GameSdkOrvel::submitScoreToRank(int rankId, int score) {
  Log::info("提交数据到游戏排行榜 分数:{}", score);
  callHost("submitScoreToRank", {rankId, score});
}

void GameSdkOrvel::openMoreGames() {
  Log::info("更多游戏");
  callHost("openMoreGames");
}

void GameSdkOrvel::openReteGame() {
  Log::info("游戏评价");
  callHost("openReteGame");
}

void GameSdkOrvel::showGameMessage(const std::string& msg) {
  Log::info("提示信息:{}", msg);
  callHost("showToastMsg", {msg});
}

// ---- handled here ----

void GameSdkOrvel::setBannerFull(bool isFull) {
  Log::info("{}", isFull ? "设置横幅全屏" : "取消横幅全屏");
}

void GameSdkOrvel::openPrivacyUrl() {
  Log::info("打开隐私政策");
}

void GameSdkOrvel::openShareGame() {
  Log::info("打开分享游戏");
}

void GameSdkOrvel::openGameMenu() {
  Log::info("打开游戏菜单");
}

void GameSdkOrvel::showGameAlert(const std::string& msg) {
  (void)msg;
  Log::info("弹窗提示信息");
}

void GameSdkOrvel::restoreGoods(std::function<void(int)> callBack,
                                std::span<const int> restoreIdList) {
  _restoreCallback = std::move(callBack);
  Log::info("恢复内购");
  // The callback may ask for another restore while it runs: walk a copy of the list.
  const std::vector<int> ids(restoreIdList.begin(), restoreIdList.end());
  for (int id : ids) {
    RestoreSuccess(std::to_string(id));
  }
}

bool GameSdkOrvel::deviceIsIphoneX() const {
  return false;
}

bool GameSdkOrvel::deviceIsIpad() const {
  const UiService* ui = engine().service<UiService>();
  return isIpadAspect(ui != nullptr ? ui->screenSize() : kDefaultScreenSize);
}

bool GameSdkOrvel::isIpadAspect(const Vec2& screenSize) {
  const double longSide = std::max(screenSize.x, screenSize.y);
  const double shortSide = std::min(screenSize.x, screenSize.y);
  if (!(shortSide > 0)) {
    return false;  // no screen yet (or a nonsense size): not a tablet
  }
  const double ratio = static_cast<float>(longSide) / static_cast<float>(shortSide);
  return ratio > kIpadRatioLow && ratio < kIpadRatioHigh;
}

// ---- answers from the host ----

void GameSdkOrvel::VideoSuccess() {
  Log::info("观看成功!!!!!");
  // Taken out of its slot before it runs: the reward may ask for the next video, whose
  // callback must survive.
  std::function<void()> callback = std::exchange(_videoCallback, nullptr);
  if (!callback) {
    Log::warning("host answer {}: no video is waiting for it; nothing is granted",
                 HostAnswerNames::kVideoSuccess);
    return;
  }
  callback();
}

void GameSdkOrvel::PaySuccess(std::string goodsId) {
  Log::info("内购成功!!!!!");
  if (!_payCallback) {
    Log::warning("host answer {} \"{}\": no purchase is waiting for it; nothing is granted",
                 HostAnswerNames::kPaySuccess, shownInLog(goodsId));
    return;
  }
  const std::optional<int> id = answeredGoodsId(HostAnswerNames::kPaySuccess, goodsId);
  if (!id) {
    return;
  }
  // The host's id is what was bought. An answer for other goods (a late answer to an
  // earlier purchase, a confused host) must not pay this purchase's reward; this one
  // keeps waiting for its own answer.
  if (*id != _payGoodsId) {
    Log::warning(
        "host answer {}: goods {} were not asked for (goods {} are waiting); nothing is granted",
        HostAnswerNames::kPaySuccess, *id, _payGoodsId);
    return;
  }
  std::function<void(int)> callback = std::exchange(_payCallback, nullptr);
  callback(*id);
}

void GameSdkOrvel::RestoreSuccess(std::string goodsId) {
  Log::info("恢复内购成功!!!!! == {}", goodsId);
  if (!_restoreCallback) {
    return;
  }
  const std::optional<int> id = answeredGoodsId(HostAnswerNames::kRestoreSuccess, goodsId);
  if (!id) {
    return;
  }
  // It stays stored for the next restored id; a copy runs, so the callback may replace it.
  std::function<void(int)> callback = _restoreCallback;
  callback(*id);
}

void GameSdkOrvel::PauseGame() {
  Log::info("SDK 调用暂停游戏!!!!!");
}

void GameSdkOrvel::ResumeGame() {
  Log::info("SDK 调用继续游戏!!!!!");
}

void GameSdkOrvel::ShareSuccess() {
  Log::info("分享成功!!!!!");
}

void GameSdkOrvel::ShareFail() {
  Log::info("分享失败!!!!!");
}

void GameSdkOrvel::callHost(const char* method, std::vector<Value> args) {
  if (m_androidObj == nullptr) {
    return;
  }
  m_androidObj->call(method, std::move(args));
}

}  // namespace rl
