#pragma once

#include <imgui.h>

#include <deque>
#include <string>

#include "frontend/GameHold.h"

namespace rl {

class Engine;
class UiFonts;

/// The simulated host's screens over the game (with `--host ask`, the window's default):
/// a rewarded video that counts 5 seconds down and can be closed, a purchase to confirm or
/// cancel, a share to send or cancel, interstitial adverts to close, a banner while the
/// game shows one, and toasts.
///
/// It reads what the desktop host keeps (waiting questions, notices) and the calls the
/// game made (adverts and banners), and answers only through the host's decisions:
/// watching a video to the end accepts it ("SdkCallVideoSuccess"), closing it early
/// refuses it (no answer); confirming a purchase accepts it ("SdkCallPaySuccess" with the
/// goods id), cancelling refuses it. While a video, purchase, share or advert is up, game
/// time and sound wait, as when a phone's host takes the screen, and it takes every click
/// and key; what the game itself changed meanwhile is left as the game set it.
class HostDialogs {
 public:
  enum class Screen { None, Video, Purchase, Share, Interstitial };

  static constexpr float kVideoSeconds = 5;
  static constexpr float kToastSeconds = 2.5f;

  /// Picks up new questions, calls and notices; counts the video and the toasts down by
  /// `realDelta` seconds.
  void update(Engine& engine, float realDelta);

  Screen screen() const { return screen_; }
  /// A screen that takes the pointer and the keys is up.
  bool modal() const { return screen_ != Screen::None; }
  /// Seconds of the video still to watch.
  float videoLeft() const { return videoLeft_; }
  bool bannerShown() const { return banner_; }
  /// The host's banner place: 0..2 along the bottom (middle, left, right), 3..5 along the
  /// top.
  int bannerPlace() const { return bannerPlace_; }
  struct Toast {
    std::string text;
    float age = 0;
  };
  const std::deque<Toast>& toasts() const { return toasts_; }

  /// The player's choices on the screen that is up: `confirm` buys or shares, `close`
  /// closes a video early, cancels a purchase or share, or closes an advert.
  void confirm(Engine& engine);
  void close(Engine& engine);

  /// Where the screen's parts are, in window pixels; `unit` is pixels per layout unit.
  struct Layout {
    ImVec2 panelMin, panelMax;
    ImVec2 closeMin, closeMax;
    /// Purchase and share only.
    ImVec2 confirmMin, confirmMax;
    ImVec2 cancelMin, cancelMax;
  };
  Layout layout(ImVec2 screen, float unit) const;
  /// A click or touch at `pixel`. True when a screen took it (every click while modal,
  /// and clicks on the banner).
  bool click(Engine& engine, ImVec2 pixel, ImVec2 screen, float unit);
  /// Where the banner is, in window pixels.
  void bannerRect(ImVec2 screen, float unit, ImVec2& min, ImVec2& max) const;

  void draw(ImDrawList& list, const UiFonts& fonts, ImVec2 screen, float unit) const;

 private:
  void open(Engine& engine, Screen screen);
  void finish(Engine& engine);

  Screen screen_ = Screen::None;
  std::string question_;  // the call the screen answers, as logged
  std::string detail_;    // goods id or share text
  float videoLeft_ = 0;
  int interstitialsWaiting_ = 0;
  bool banner_ = false;
  int bannerPlace_ = 0;
  std::deque<Toast> toasts_;
  size_t callsSeen_ = 0;
  size_t noticesSeen_ = 0;

  GameHold hold_;
};

}  // namespace rl
