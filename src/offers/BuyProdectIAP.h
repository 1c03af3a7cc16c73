#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rl {

class Engine;
class Prefs;
class SceneObject;
class Text;

/// The store panel's offers: cash or medals for a watched rewarded video or for a
/// purchase through the host. Each offer button passes one text, the reward amount, and
/// for a purchase the host's goods id after a comma ("100" or "500,2"), so the amounts
/// live in the scene's bindings. Rewards only add to the balances.
///
/// The reward travels with its request: the answer pays the amount its own request
/// asked for, once, and writes the balance to the store before it returns. An answer
/// after the panel has gone still pays; the labels follow when the panel is there.
class BuyProdectIAP : public Component {
 public:
  static constexpr const char* kTypeName = "BuyProdectIAP";

  /// Cash and medal balances on the store panel.
  Ref<Text> TxtDoller;
  Ref<Text> TxtMedal;
  /// The video offers' buttons: dimmed and not pressable while the device is offline,
  /// as the shop's video button is.
  std::vector<Ref<SceneObject>> VideoOffers;
  Color ColorDark{0.3f, 0.3f, 0.3f, 1};
  Color ColorLowAlpha{1, 1, 1, 0.4f};

  template <class V>
  void fields(V& v) {
    v("TxtDoller", TxtDoller);
    v("TxtMedal", TxtMedal);
    v("VideoOffers", VideoOffers);
    v("ColorDark", ColorDark);
    v("ColorLowAlpha", ColorLowAlpha);
  }
  template <class M>
  static void methods(M& m) {
    m("VideoItemCash", &BuyProdectIAP::VideoItemCash);
    m("VideoItemMedal", &BuyProdectIAP::VideoItemMedal);
    m("BuyItemCash", &BuyProdectIAP::BuyItemCash);
    m("BuyItemMedal", &BuyProdectIAP::BuyItemMedal);
    m("CashADs", &BuyProdectIAP::CashADs);
    m("MedalAdds", &BuyProdectIAP::MedalAdds);
  }

  void onEnable() override;
  void start() override;
  void update() override;

  /// A rewarded video for the cash or medals the argument names ("200").
  void VideoItemCash(std::string cash);
  void VideoItemMedal(std::string Medal);
  /// A purchase of the host's goods for the cash or medals named ("500,2": 500 for goods 2).
  void BuyItemCash(std::string cash);
  void BuyItemMedal(std::string Medal);
  /// Adds the waiting "RewardCash" / "RewardMedal" to the balance and clears it.
  void CashADs();
  void MedalAdds();

  /// What an offer button's argument asks for.
  struct Offer {
    int amount = 0;
    int goodsId = 0;
  };
  /// Reads "amount" (or "amount,goodsId" when `purchase`); further parts are ignored.
  /// Both numbers are decimal whole numbers of 0 or more within int's range, blanks
  /// around them allowed. Otherwise nothing, and `fault` says what was wrong.
  static std::optional<Offer> parseOffer(std::string_view argument, bool purchase,
                                         std::string& fault);

 private:
  enum class Reward { Cash, Medal };

  void requestVideo(Reward kind, const char* operation, const std::string& argument);
  void requestPurchase(Reward kind, const char* operation, const std::string& argument);
  /// The argument read, or nothing after one line naming the binding and its fault.
  std::optional<Offer> offerOf(const char* operation, const std::string& argument,
                               bool purchase) const;
  /// A granted offer: writes its amount as the waiting reward, adds it and clears it.
  /// Static, so an answer that comes after the panel has gone still pays.
  static void grant(Engine& engine, const Ref<BuyProdectIAP>& self, Reward kind, int amount);
  /// Adds `amount` to the balance, writes it, clears the waiting reward, shows the balance.
  static void credit(Prefs& store, BuyProdectIAP* self, Reward kind, int amount);
  /// Adds what waits in "RewardCash" / "RewardMedal"; a negative amount is refused.
  void creditWaiting(Reward kind);
  void show(Reward kind, int balance);
  /// A second tap on the same offer in the frame that asked for it (before the host's
  /// screen can be up): asking again would make the host charge or play twice.
  bool tappedTwice(const char* operation, const std::string& argument);
  Prefs& prefs() const;

  std::string lastAsked_;
  uint64_t lastAskedFrame_ = 0;
  std::optional<int> shownDoller_;
  std::optional<int> shownMedal_;
  /// The video buttons' own tints (button, icon), put back when the device is online again.
  struct Tints {
    Color button;
    Color icon;
  };
  std::vector<Tints> videoTints_;
  void dimVideoOffers(bool offline);
};

}  // namespace rl
