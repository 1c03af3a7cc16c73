/*
 * Turns a tap on a store offer into a host request, and the host's answer into a higher balance. A
 * tap passes offerOf and tappedTwice, then goes to GameSdkOrvel with a callback that holds the
 * amount; the callback runs grant and credit, which update the store and PlayerPref. CashADs and
 * MedalAdds join that path at credit, with an amount already waiting in the store. update()
 * compares the PlayerPref balances with those last shown, so a balance changed elsewhere reaches
 * the labels too.
 */
#include "offers/BuyProdectIAP.h"

#include <charconv>
#include <limits>
#include <utility>

#include "menu/MM_manager.h"
#include "offers/GameSdkOrvel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ParseText.h"
#include "platform/core/SceneObject.h"
#include "platform/host/HostTransport.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/PlayerPref.h"
#include "state/PrefsOrMemory.h"
#include "state/StoredKeys.h"

namespace rl {
namespace {

/// The store's videos name no offer key to the host.
constexpr const char* kVideoKey = "";

/// A decimal whole number of 0 or more that fits in an int, and nothing else.
bool parseCount(std::string_view text, int& out) {
  text = trimBlanks(text);
  // from_chars would accept a leading minus, so the first character must be a digit: "-5" stops
  // here. The empty test comes first because front() needs at least one character.
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return false;  // no sign, no blank part
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must use up the whole text, or "12a" would pass as 12. A value above int's maximum
  // fails through ec.
  return ec == std::errc() && end == text.data() + text.size();
}

const std::string& rewardKey(bool cash) {
  return cash ? StoredKeys::RewardCash : StoredKeys::RewardMedal;
}

const std::string& balanceKey(bool cash) {
  return cash ? StoredKeys::TotalDoller : StoredKeys::TotalMedal;
}

// An unbound label is skipped, so a credit works on a panel without labels.
void setText(const Ref<Text>& label, std::string text) {
  if (Text* t = label.get()) {
    t->text = std::move(text);
  }
}

}  // namespace

std::optional<BuyProdectIAP::Offer> BuyProdectIAP::parseOffer(std::string_view argument,
                                                              bool purchase, std::string& fault) {
  const size_t comma = argument.find(',');
  // Without a comma the position is npos and substr takes the whole text, so "100" stays "100". In
  // "500,2" the comma is at 3 and this part is "500".
  const std::string_view amountText = argument.substr(0, comma);
  Offer offer;
  if (!parseCount(amountText, offer.amount)) {
    fault = fmt::format("the amount \"{}\" is not a whole number from 0 to {}",
                        shownInLog(amountText), std::numeric_limits<int>::max());
    return std::nullopt;
  }
  // A video needs no goods id: whatever follows a comma is left unread and goodsId stays 0.
  if (!purchase) {
    return offer;
  }
  if (comma == std::string_view::npos) {
    fault = "it names no goods id after the amount (amount,goodsId)";
    return std::nullopt;
  }
  // comma + 1 is at most the text's length, which substr accepts: "500," gives an empty id that
  // parseCount then refuses.
  std::string_view rest = argument.substr(comma + 1);
  const std::string_view idText = rest.substr(0, rest.find(','));
  if (!parseCount(idText, offer.goodsId)) {
    fault = fmt::format("the goods id \"{}\" is not a whole number from 0 to {}",
                        shownInLog(idText), std::numeric_limits<int>::max());
    return std::nullopt;
  }
  return offer;
}

void BuyProdectIAP::onEnable() {
  dimVideoOffers(!MM_manager::networkReachable);
}

void BuyProdectIAP::start() {
  // A reward waits in the store only while it is being added; whatever a run that ended
  // meanwhile left there is not paid again.
  Prefs& store = prefs();
  store.setInt(StoredKeys::RewardCash, 0);
  store.setInt(StoredKeys::RewardMedal, 0);
}

void BuyProdectIAP::update() {
  // An optional without a value differs from every int, so the first update fills the label even
  // for a balance of 0.
  if (shownDoller_ != PlayerPref::TotalDoller) {
    show(Reward::Cash, PlayerPref::TotalDoller);
  }
  if (shownMedal_ != PlayerPref::TotalMedal) {
    show(Reward::Medal, PlayerPref::TotalMedal);
  }
}

void BuyProdectIAP::VideoItemCash(std::string cash) {
  requestVideo(Reward::Cash, "VideoItemCash", cash);
}

void BuyProdectIAP::VideoItemMedal(std::string Medal) {
  requestVideo(Reward::Medal, "VideoItemMedal", Medal);
}

void BuyProdectIAP::BuyItemCash(std::string cash) {
  requestPurchase(Reward::Cash, "BuyItemCash", cash);
}

void BuyProdectIAP::BuyItemMedal(std::string Medal) {
  requestPurchase(Reward::Medal, "BuyItemMedal", Medal);
}

void BuyProdectIAP::CashADs() {
  creditWaiting(Reward::Cash);
}

void BuyProdectIAP::MedalAdds() {
  creditWaiting(Reward::Medal);
}

// A waiting reward of 0 is credited as well: it adds nothing, but brings PlayerPref and the label
// in line with the stored balance.
void BuyProdectIAP::creditWaiting(Reward kind) {
  const bool cash = kind == Reward::Cash;
  Prefs& store = prefs();
  int waiting = store.getInt(rewardKey(cash));
  if (waiting < 0) {
    Log::warning("{} on {}: the waiting {} reward {} is below zero; nothing is added", kTypeName,
                 object().path(), cash ? "cash" : "medal", waiting);
    waiting = 0;
  }
  credit(store, this, kind, waiting);
}

void BuyProdectIAP::requestVideo(Reward kind, const char* operation, const std::string& argument) {
  const std::optional<Offer> offer = offerOf(operation, argument, false);
  // The argument is judged first, so a malformed one is never remembered as the last request.
  if (!offer || tappedTwice(operation, argument)) {
    return;
  }
  // The answer may come after this panel has gone, so the callback holds the engine and a Ref
  // instead of `this`. The engine itself must outlive the request.
  Engine* world = &engine();
  GameSdkOrvel::Instance(engine()).showVideoAds(
      kVideoKey, [world, self = Ref<BuyProdectIAP>(this), kind, amount = offer->amount]() {
        grant(*world, self, kind, amount);
      });
}

void BuyProdectIAP::requestPurchase(Reward kind, const char* operation,
                                    const std::string& argument) {
  const std::optional<Offer> offer = offerOf(operation, argument, true);
  if (!offer || tappedTwice(operation, argument)) {
    return;
  }
  // The bridge runs the callback only for an answer naming the goods asked for here.
  Engine* world = &engine();
  GameSdkOrvel::Instance(engine()).payGoods(
      offer->goodsId, [world, self = Ref<BuyProdectIAP>(this), kind, amount = offer->amount](int) {
        grant(*world, self, kind, amount);
      });
}

std::optional<BuyProdectIAP::Offer> BuyProdectIAP::offerOf(const char* operation,
                                                           const std::string& argument,
                                                           bool purchase) const {
  std::string fault;
  std::optional<Offer> offer = parseOffer(argument, purchase, fault);
  if (!offer) {
    Log::warning("{}.{}(\"{}\") on {}: {}; nothing is asked for or paid", kTypeName, operation,
                 shownInLog(argument), object().path(), fault);
  }
  return offer;
}

// Operation and argument are compared together: "BuyItemCash(500,2)" twice in one frame is one
// request, while BuyItemMedal with the same text is another. The same tap a frame later goes
// through.
bool BuyProdectIAP::tappedTwice(const char* operation, const std::string& argument) {
  std::string asked = std::string(operation) + "(" + argument + ")";
  const uint64_t frame = engine().time().frameCount;
  if (frame == lastAskedFrame_ && asked == lastAsked_) {
    Log::info("{} on {}: {} tapped twice in one frame; the host is asked once", kTypeName,
              object().path(), asked);
    return true;
  }
  lastAsked_ = std::move(asked);
  lastAskedFrame_ = frame;
  return false;
}

void BuyProdectIAP::grant(Engine& engine, const Ref<BuyProdectIAP>& self, Reward kind, int amount) {
  // With the panel gone, the store is reached through the engine alone, and credit gets a null
  // panel and skips the labels.
  BuyProdectIAP* store = self.get();
  Prefs& prefs = store != nullptr ? store->prefs() : prefsOrMemory(engine, kTypeName);
  Log::info("{}", amount);
  prefs.setInt(rewardKey(kind == Reward::Cash), amount);
  credit(prefs, store, kind, amount);
}

void BuyProdectIAP::credit(Prefs& store, BuyProdectIAP* self, Reward kind, int amount) {
  const bool cash = kind == Reward::Cash;
  int& balance = cash ? PlayerPref::TotalDoller : PlayerPref::TotalMedal;
  // The stored balance is the base, not PlayerPref's: 250 stored and 100 granted make 350 in both,
  // whatever PlayerPref held before. A plain + could overflow near int's maximum.
  balance = saturatingAdd(store.getInt(balanceKey(cash)), amount);
  store.setInt(balanceKey(cash), balance);
  // Cleared once the balance is written, so a following CashADs or MedalAdds finds 0 and adds
  // nothing.
  store.setInt(rewardKey(cash), 0);
  if (self != nullptr) {
    self->show(kind, balance);
  }
}

void BuyProdectIAP::show(Reward kind, int balance) {
  if (kind == Reward::Cash) {
    setText(TxtDoller, std::to_string(balance));
    // Remembering the value keeps update() from setting the same text again every frame.
    shownDoller_ = balance;
  } else {
    setText(TxtMedal, std::to_string(balance));
    shownMedal_ = balance;
  }
}

void BuyProdectIAP::dimVideoOffers(bool offline) {
  // The tints are read before the first dimming, because afterwards the images hold the dimmed
  // colours. Later calls reuse them unless the number of offers has changed. An offer without an
  // image still gets a white entry, so index i means the same offer in both lists.
  if (videoTints_.size() != VideoOffers.size()) {
    videoTints_.clear();
    for (const Ref<SceneObject>& offer : VideoOffers) {
      const Image* image = offer ? offer->component<Image>() : nullptr;
      const SceneObject* icon = offer ? offer->findChild("icon") : nullptr;
      const Image* iconImage = icon != nullptr ? icon->component<Image>() : nullptr;
      videoTints_.push_back({image != nullptr ? image->color : Color{1, 1, 1, 1},
                             iconImage != nullptr ? iconImage->color : Color{1, 1, 1, 1}});
    }
  }
  for (size_t i = 0; i < VideoOffers.size(); ++i) {
    SceneObject* offer = VideoOffers[i].get();
    if (offer == nullptr) {
      continue;
    }
    // Image, button and icon are handled separately, so an offer that lacks one still has the
    // others switched.
    if (Image* image = offer->component<Image>()) {
      image->color = offline ? ColorDark : videoTints_[i].button;
    }
    if (Button* button = offer->component<Button>()) {
      button->setInteractable(!offline);
    }
    SceneObject* icon = offer->findChild("icon");
    if (Image* iconImage = icon != nullptr ? icon->component<Image>() : nullptr) {
      iconImage->color = offline ? ColorLowAlpha : videoTints_[i].icon;
    }
  }
}

Prefs& BuyProdectIAP::prefs() const {
  return prefsOrMemory(engine(), kTypeName + std::string(" on ") + object().path());
}

}  // namespace rl
