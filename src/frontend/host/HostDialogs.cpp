/*
 * Plays the part of the host's own windows over the game: reward videos, purchase and share
 * questions, interstitial adverts, a banner and short notices. update reads the host's calls and
 * waiting questions, ages what is on show and decides which window opens. click turns a press into
 * confirm or close, which answer the host and end the window, while draw only paints the current
 * state. screen_ ties them together, with one window up at a time. click and draw both take their
 * rectangles from layout and bannerRect, so they must be given the same screen size and unit.
 */
#include "frontend/host/HostDialogs.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "frontend/ui/CanvasDrawer.h"
#include "frontend/ui/UiFonts.h"
#include "platform/core/Engine.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"

namespace rl {
namespace {

// The simulated host's own words; the game's texts come translated in its calls.
constexpr const char* kVideoTitle = "Rewarded video";
// The braces here and in the purchase text are filled in by formatted.
constexpr const char* kVideoCount = "Your reward in {} s";
constexpr const char* kVideoCaption =
    "Watch to the end for the reward; closing it early gives nothing.";
constexpr const char* kPurchaseTitle = "Purchase";
constexpr const char* kPurchaseBody = "Buy goods no. {}?";
constexpr const char* kShareTitle = "Share";
constexpr const char* kConfirmBuy = "Buy";
constexpr const char* kConfirmShare = "Share";
constexpr const char* kCancel = "Cancel";
constexpr const char* kAdvertTitle = "Advertisement";
constexpr const char* kAdvertCaption = "A stand-in for the host's interstitial advert";
constexpr const char* kBannerText = "Advertisement banner";

// Seconds at the end of a toast's life over which it fades out.
constexpr float kToastFade = 0.4f;
// Limits drawing only; older toasts stay in the queue and go on ageing.
constexpr size_t kToastsShown = 3;

bool inside(ImVec2 p, ImVec2 min, ImVec2 max) {
  return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}

ImU32 rgba(float r, float g, float b, float a) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4{r, g, b, a});
}

std::string argumentOf(const HostCall& call) {
  return call.args.empty() ? std::string() : valueToString(call.args.front());
}

// Replaces the first pair of braces only, so "Buy goods no. {}?" with 3 becomes "Buy goods no.
// 3?". A pattern without braces comes back unchanged.
std::string formatted(const char* pattern, const std::string& value) {
  std::string out = pattern;
  if (const size_t at = out.find("{}"); at != std::string::npos) {
    out.replace(at, 2, value);
  }
  return out;
}

void label(ImDrawList& list, const UiFonts& fonts, ImVec2 min, ImVec2 max, const std::string& text,
           float pixels, ImU32 colour, Text::Alignment alignment) {
  CanvasDrawer::drawText(list, fonts, min, max, text, pixels, colour, alignment, nullptr, 0);
}

// The radius comes from the width alone, so the rectangle should be square. click tests the whole
// square, so its corners outside the circle count too.
void closeCross(ImDrawList& list, ImVec2 min, ImVec2 max, float unit) {
  const ImVec2 centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
  const float r = (max.x - min.x) / 2;
  list.AddCircleFilled(centre, r, rgba(0, 0, 0, 0.55f), 24);
  list.AddCircle(centre, r, rgba(1, 1, 1, 0.6f), 24, std::max(1.0f, unit));
  const float arm = r * 0.42f;
  const ImU32 white = rgba(1, 1, 1, 0.95f);
  // The lower bound keeps the strokes visible when the unit is small.
  const float thick = std::max(1.5f, 2.2f * unit);
  list.AddLine({centre.x - arm, centre.y - arm}, {centre.x + arm, centre.y + arm}, white, thick);
  list.AddLine({centre.x - arm, centre.y + arm}, {centre.x + arm, centre.y - arm}, white, thick);
}

void button(ImDrawList& list, const UiFonts& fonts, ImVec2 min, ImVec2 max, const char* text,
            bool primary, float unit) {
  list.AddRectFilled(min, max, primary ? rgba(0.96f, 0.70f, 0.18f, 1) : rgba(1, 1, 1, 0.12f),
                     6 * unit);
  label(list, fonts, min, max, text, 17 * unit,
        primary ? rgba(0.1f, 0.08f, 0.05f, 1) : rgba(1, 1, 1, 0.92f),
        Text::Alignment::MiddleCenter);
}

/// A picture made of colour alone, standing in for the advert's.
void advertPicture(ImDrawList& list, ImVec2 min, ImVec2 max, float unit) {
  list.AddRectFilledMultiColor(min, max, rgba(0.16f, 0.35f, 0.62f, 1), rgba(0.45f, 0.22f, 0.58f, 1),
                               rgba(0.85f, 0.42f, 0.30f, 1), rgba(0.18f, 0.55f, 0.50f, 1));
  list.AddRect(min, max, rgba(1, 1, 1, 0.25f), 0, ImDrawFlags_None, std::max(1.0f, unit));
}

}  // namespace

// Runs in a fixed order: new calls, notices, a check that the open question still stands, then
// opening a window or advancing the video. Does nothing without a host.
void HostDialogs::update(Engine& engine, float realDelta) {
  Host* host = engine.service<Host>();
  if (host == nullptr) {
    return;
  }
  DesktopHost* desktop = host->desktop();
  const bool asking = desktop != nullptr && desktop->mode() == HostMode::Ask;

  // The host keeps only its latest calls; any that left the record unseen are passed over.
  const std::deque<HostCall>& calls = host->calls();
  // Number of the oldest call still on record. With 120 calls made and 100 kept it is 20, so a
  // reader that had seen 15 jumps to 20 and starts at index 0 of the deque.
  const size_t firstKept = host->callsMade() - calls.size();
  callsSeen_ = std::max(callsSeen_, firstKept);
  for (; callsSeen_ < host->callsMade(); ++callsSeen_) {
    const HostCall& call = calls[callsSeen_ - firstKept];
    if (call.method == "showInterstitial" && asking) {
      interstitialsWaiting_ = 1;  // adverts asked for while one is up show once
    } else if (call.method == "showBanner") {
      banner_ = true;
    } else if (call.method == "hideBanner") {
      banner_ = false;
    } else if (int place = 0; call.method == "setBannerAlignType" && !call.args.empty() &&
                              valueAs(call.args.front(), place) && place >= 0 && place <= 5) {
      // Only 0 to 5 gets here, the six places bannerRect can lay out. Any other number, or an
      // argument valueAs refuses, leaves the banner where it was.
      bannerPlace_ = place;
    }
  }
  if (desktop != nullptr) {
    const std::vector<std::string>& notices = desktop->notices();
    // noticesSeen_ keeps its place in the list between frames, so a notice becomes a toast once.
    for (; noticesSeen_ < notices.size(); ++noticesSeen_) {
      toasts_.push_back({notices[noticesSeen_], 0});
    }
  }
  for (Toast& toast : toasts_) {
    toast.age += realDelta;
  }
  // Looking at the front is enough: toasts join at the back with age 0 and all age by the same
  // step, so the front one is the oldest.
  while (!toasts_.empty() && toasts_.front().age >= kToastSeconds) {
    toasts_.pop_front();
  }

  const bool questionWaits = desktop != nullptr && !desktop->questions().empty();
  if (screen_ == Screen::Video || screen_ == Screen::Purchase || screen_ == Screen::Share) {
    // A script or another part of the game may have decided it meanwhile.
    if (!questionWaits || desktop->questions().front().call.describe() != question_) {
      // No decide here: the question on show is no longer the first in line, so an answer would
      // not be meant for it. With the screen cleared, the next question can open in this same
      // call.
      finish(engine);
    }
  }
  if (screen_ == Screen::None) {
    if (questionWaits) {
      const HostCall& call = desktop->questions().front().call;
      // Kept as text, since the check above recognises the question by comparing descriptions on
      // later frames.
      question_ = call.describe();
      detail_ = argumentOf(call);
      // Any method other than the two named here opens as a purchase.
      open(engine, call.method == "showRewardVideo" ? Screen::Video
                   : call.method == "share"         ? Screen::Share
                                                    : Screen::Purchase);
      videoLeft_ = kVideoSeconds;
      return;  // the count starts with the next frame
    }
    // Reached only when no question waits, so questions go ahead of an advert, which stays pending
    // until they are settled.
    if (interstitialsWaiting_ > 0) {
      interstitialsWaiting_ = 0;
      open(engine, Screen::Interstitial);
    }
    return;
  }
  if (screen_ == Screen::Video) {
    videoLeft_ = std::max(0.0f, videoLeft_ - realDelta);
    if (videoLeft_ <= 0) {
      // desktop cannot be null here: a video stays open past the check above only while a question
      // waits, and that needs a desktop host. The answer goes out before finish clears the window.
      desktop->decide(true);
      finish(engine);
    }
  }
}

// Each open takes the hold once and finish lets it go, so a window should not be opened or ended
// by setting screen_ directly.
void HostDialogs::open(Engine& engine, Screen screen) {
  screen_ = screen;
  hold_.hold(engine);
}

// Ends the window without answering the host. Callers that owe an answer call decide first.
void HostDialogs::finish(Engine& engine) {
  screen_ = Screen::None;
  question_.clear();
  detail_.clear();
  hold_.letGo(engine);
}

// Ignores a video, so its reward can come only from the countdown in update, not from a confirm.
void HostDialogs::confirm(Engine& engine) {
  if (screen_ == Screen::Purchase || screen_ == Screen::Share) {
    if (Host* host = engine.service<Host>(); host != nullptr && host->desktop() != nullptr) {
      host->desktop()->decide(true);
    }
    finish(engine);
  }
}

// Closing counts as a refusal for a video, purchase or share. An interstitial comes from no
// waiting question, so it ends without an answer; deciding there could refuse a question that has
// queued up behind it.
void HostDialogs::close(Engine& engine) {
  if (screen_ == Screen::None) {
    return;
  }
  if (screen_ != Screen::Interstitial) {
    if (Host* host = engine.service<Host>(); host != nullptr && host->desktop() != nullptr) {
      host->desktop()->decide(false);
    }
  }
  finish(engine);
}

// Places the panel in the middle of the screen and the cross and buttons relative to it. On a 1280
// by 720 screen with a unit of 1, a purchase panel runs from (440, 265) to (840, 455), the cross
// from (796, 277) to (828, 309), cancel spans x 490 to 630 and confirm 650 to 790. The button
// rectangles are filled in for every window, but only purchase and share use them.
HostDialogs::Layout HostDialogs::layout(ImVec2 screen, float unit) const {
  Layout l;
  ImVec2 size;
  switch (screen_) {
    case Screen::Video:
      size = {460 * unit, 300 * unit};
      break;
    case Screen::Interstitial:
      size = {screen.x * 0.86f, screen.y * 0.86f};
      break;
    default:
      size = {400 * unit, 190 * unit};
      break;
  }
  // Sizes given in units can exceed a small window; without this the panel would start at a
  // negative position.
  size.x = std::min(size.x, screen.x);
  size.y = std::min(size.y, screen.y);
  l.panelMin = {std::round((screen.x - size.x) / 2), std::round((screen.y - size.y) / 2)};
  l.panelMax = {l.panelMin.x + size.x, l.panelMin.y + size.y};
  const float cross = 32 * unit, margin = 12 * unit;
  l.closeMin = {l.panelMax.x - margin - cross, l.panelMin.y + margin};
  l.closeMax = {l.panelMax.x - margin, l.panelMin.y + margin + cross};
  const ImVec2 buttonSize{140 * unit, 40 * unit};
  const float bottom = l.panelMax.y - 20 * unit;
  const float middle = (l.panelMin.x + l.panelMax.x) / 2;
  l.cancelMin = {middle - 10 * unit - buttonSize.x, bottom - buttonSize.y};
  l.cancelMax = {middle - 10 * unit, bottom};
  l.confirmMin = {middle + 10 * unit, bottom - buttonSize.y};
  l.confirmMax = {middle + 10 * unit + buttonSize.x, bottom};
  return l;
}

// The place splits into a column, its remainder by 3, and a row, bottom for 0 to 2 and top for 3
// to 5. Place 4 gives column 1 in the top row, so top left; place 2 is bottom right.
void HostDialogs::bannerRect(ImVec2 screen, float unit, ImVec2& min, ImVec2& max) const {
  const ImVec2 size{std::min(320 * unit, screen.x), 50 * unit};
  const int column = bannerPlace_ % 3;  // middle, left, right
  const bool top = bannerPlace_ >= 3;
  min.x = column == 0 ? (screen.x - size.x) / 2 : column == 1 ? 0 : screen.x - size.x;
  min.y = top ? 0 : screen.y - size.y;
  max = {min.x + size.x, min.y + size.y};
}

// Returns true when the press was taken and should not reach what lies beneath. An open window
// takes every press, even outside its panel; without one, only a press on the banner is taken, and
// it has no other effect.
bool HostDialogs::click(Engine& engine, ImVec2 pixel, ImVec2 screen, float unit) {
  if (!modal()) {
    if (!banner_) {
      return false;
    }
    ImVec2 min, max;
    bannerRect(screen, unit, min, max);
    return inside(pixel, min, max);
  }
  const Layout l = layout(screen, unit);
  // Only these two have buttons, and there the cross does the same as cancel. Other windows react
  // to the cross alone.
  if (screen_ == Screen::Purchase || screen_ == Screen::Share) {
    if (inside(pixel, l.confirmMin, l.confirmMax)) {
      confirm(engine);
    } else if (inside(pixel, l.cancelMin, l.cancelMax) || inside(pixel, l.closeMin, l.closeMax)) {
      close(engine);
    }
  } else if (inside(pixel, l.closeMin, l.closeMax)) {
    close(engine);
  }
  return true;
}

// Paints from back to front: banner, toasts, the dark veil, then the window. An open window
// therefore dims the banner and toasts too.
void HostDialogs::draw(ImDrawList& list, const UiFonts& fonts, ImVec2 screen, float unit) const {
  const ImU32 white = rgba(1, 1, 1, 0.95f);
  const ImU32 soft = rgba(1, 1, 1, 0.7f);
  if (banner_) {
    ImVec2 min, max;
    bannerRect(screen, unit, min, max);
    advertPicture(list, min, max, unit);
    label(list, fonts, min, max, kBannerText, 16 * unit, white, Text::Alignment::MiddleCenter);
  }

  // Toasts above the bottom edge, the newest lowest.
  float bottom = screen.y - 70 * unit;
  // With five toasts this is 2, and the loop draws 4, 3 and 2, working upwards from the newest.
  const size_t first = toasts_.size() > kToastsShown ? toasts_.size() - kToastsShown : 0;
  // The index is compared before it is lowered, so an empty queue ends the loop at once although
  // the type is unsigned.
  for (size_t i = toasts_.size(); i-- > first;) {
    const Toast& toast = toasts_[i];
    // Stays at 1 until the last 0.4 s, then falls evenly: with 0.2 s left it is 0.5.
    const float alpha = std::clamp((kToastSeconds - toast.age) / kToastFade, 0.0f, 1.0f);
    const float pixels = 17 * unit;
    ImFont* font = fonts.pick(pixels);
    // The width is measured so the box fits its text. Without a font it is 0 and only the padding
    // remains.
    const float width =
        font != nullptr ? font->CalcTextSizeA(pixels, FLT_MAX, 0, toast.text.c_str()).x : 0;
    const ImVec2 pad{18 * unit, 10 * unit};
    const ImVec2 min{std::round((screen.x - width) / 2 - pad.x),
                     std::round(bottom - pixels - 2 * pad.y)};
    const ImVec2 max{std::round((screen.x + width) / 2 + pad.x), std::round(bottom)};
    // A corner radius of half the height gives the box round ends.
    list.AddRectFilled(min, max, rgba(0.08f, 0.09f, 0.1f, 0.85f * alpha), (max.y - min.y) / 2);
    label(list, fonts, min, max, toast.text, pixels, rgba(1, 1, 1, alpha),
          Text::Alignment::MiddleCenter);
    // The next older toast sits 8 units above this one. At a unit of 1 on a screen 720 high, the
    // newest spans y 613 to 650 and the next ends at 605.
    bottom = min.y - 8 * unit;
  }

  if (!modal()) {
    return;
  }
  list.AddRectFilled({0, 0}, screen, rgba(0, 0, 0, 0.62f));
  const Layout l = layout(screen, unit);
  const float margin = 20 * unit;
  if (screen_ == Screen::Interstitial) {
    advertPicture(list, l.panelMin, l.panelMax, unit);
    label(list, fonts, l.panelMin, l.panelMax, kAdvertTitle, 44 * unit, white,
          Text::Alignment::MiddleCenter);
    // Lowering the top of the box by 100 units moves its middle down by 50, which puts the centred
    // caption beneath the title.
    label(list, fonts, {l.panelMin.x, l.panelMin.y + 100 * unit}, {l.panelMax.x, l.panelMax.y},
          kAdvertCaption, 17 * unit, soft, Text::Alignment::MiddleCenter);
    closeCross(list, l.closeMin, l.closeMax, unit);
    return;
  }

  list.AddRectFilled(l.panelMin, l.panelMax, rgba(0.11f, 0.13f, 0.16f, 0.98f), 10 * unit);
  list.AddRect(l.panelMin, l.panelMax, rgba(1, 1, 1, 0.1f), 10 * unit, ImDrawFlags_None,
               std::max(1.0f, unit));
  const ImVec2 titleMin{l.panelMin.x + margin, l.panelMin.y + margin * 0.8f};
  // Ends a margin short of the cross so that the title keeps clear of it.
  const ImVec2 titleMax{l.closeMin.x - margin, titleMin.y + 28 * unit};
  if (screen_ == Screen::Video) {
    label(list, fonts, titleMin, titleMax, kVideoTitle, 22 * unit, white,
          Text::Alignment::MiddleLeft);
    const ImVec2 pictureMin{l.panelMin.x + margin, titleMax.y + 12 * unit};
    // The 70 units left below hold the count, from 8 to 32 units under the picture, and the
    // caption, from 32 to 62.
    const ImVec2 pictureMax{l.panelMax.x - margin, l.panelMax.y - 70 * unit};
    advertPicture(list, pictureMin, pictureMax, unit);
    // A play mark in the middle of the picture.
    const ImVec2 c{(pictureMin.x + pictureMax.x) / 2, (pictureMin.y + pictureMax.y) / 2};
    const float r = 26 * unit;
    list.AddCircleFilled(c, r, rgba(0, 0, 0, 0.4f), 32);
    list.AddTriangleFilled({c.x - r * 0.35f, c.y - r * 0.5f}, {c.x - r * 0.35f, c.y + r * 0.5f},
                           {c.x + r * 0.55f, c.y}, white);
    // How much of the video has played.
    const float played = 1 - videoLeft_ / kVideoSeconds;
    list.AddRectFilled({pictureMin.x, pictureMax.y - 4 * unit},
                       {pictureMin.x + (pictureMax.x - pictureMin.x) * played, pictureMax.y},
                       rgba(0.96f, 0.70f, 0.18f, 1));
    // Rounded up, so 0.3 s left still reads 1 and the count does not show 0 while time remains.
    const std::string count =
        formatted(kVideoCount, std::to_string(static_cast<int>(std::ceil(videoLeft_))));
    label(list, fonts, {pictureMin.x, pictureMax.y + 8 * unit},
          {pictureMax.x, pictureMax.y + 32 * unit}, count, 19 * unit, white,
          Text::Alignment::MiddleCenter);
    label(list, fonts, {pictureMin.x, pictureMax.y + 32 * unit},
          {pictureMax.x, l.panelMax.y - 8 * unit}, kVideoCaption, 14 * unit, soft,
          Text::Alignment::MiddleCenter);
  } else {
    const bool purchase = screen_ == Screen::Purchase;
    label(list, fonts, titleMin, titleMax, purchase ? kPurchaseTitle : kShareTitle, 22 * unit,
          white, Text::Alignment::MiddleLeft);
    // A purchase puts the call's first argument into a sentence; a share shows it as it is.
    const std::string body = purchase ? formatted(kPurchaseBody, detail_) : detail_;
    label(list, fonts, {l.panelMin.x + margin, titleMax.y + 10 * unit},
          {l.panelMax.x - margin, l.confirmMin.y - 10 * unit}, body, 18 * unit, soft,
          Text::Alignment::MiddleCenter);
    button(list, fonts, l.cancelMin, l.cancelMax, kCancel, false, unit);
    button(list, fonts, l.confirmMin, l.confirmMax, purchase ? kConfirmBuy : kConfirmShare, true,
           unit);
  }
  // Drawn last so that nothing in the panel covers it.
  closeCross(list, l.closeMin, l.closeMax, unit);
}

}  // namespace rl
