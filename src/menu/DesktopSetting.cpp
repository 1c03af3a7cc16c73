/*
 * Drives the settings panel from one copy of the choices, choices_. start() reads and applies the
 * stored choices, then connects the widgets; from there a toggle, slider or Next button changes
 * choices_ and calls commit(), which stores, applies and redraws. The controls table also changes
 * from outside: CaptureBinding() and ResetBindings() only ask DesktopSettings for it, and update()
 * picks up the result by comparing tableRevision() with seenTableRevision_. Widgets that are not
 * set are skipped.
 */
#include "menu/DesktopSetting.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "state/StoredKeys.h"
#include "text/Localization.h"

namespace rl {

namespace {

std::string percent(float volume) {
  return fmt::format("{}%", static_cast<int>(std::lround(volume * 100)));
}

void show(const Ref<Text>& label, const std::string& text) {
  if (label) {
    label->text = text;
  }
}

}  // namespace

std::string DesktopSetting::text(const std::string& key) const {
  return Localization::Get(&object(), key);
}

void DesktopSetting::start() {
  // Without a preference store the panel works on the defaults, and they are still applied below.
  if (const Prefs* prefs = engine().service<Prefs>()) {
    choices_ = DesktopChoices::read(*prefs);
  }
  choices_.apply(engine());
  if (const DesktopSettings* desktop = engine().service<DesktopSettings>()) {
    // Read after apply(), which may set the table itself, so that the panel's own table is not
    // taken for a change made by the devices.
    seenTableRevision_ = desktop->tableRevision();
  }
  listen();
  showValues();
  if (!pages.empty()) {
    ShowTab(firstPage);
  }
}

void DesktopSetting::listen() {
  // The widgets show the stored choices before they report changes, so showing them runs
  // no handler.
  const auto onToggle = [this](const Ref<Toggle>& toggle, bool DesktopChoices::*field) {
    if (!toggle) {
      return;
    }
    toggle->setIsOnWithoutNotify(choices_.*field);
    toggle->onValueChanged.addListener([this, field](bool on) {
      choices_.*field = on;
      commit();
    });
  };
  onToggle(invertLook, &DesktopChoices::invertLook);
  onToggle(pauseOnFocusLoss, &DesktopChoices::pauseOnFocusLoss);

  // The field pointers passed here lead into choices_, so the handlers write straight to the copy
  // that commit() stores.
  const auto onSlider = [this](const Ref<Slider>& slider, float* field, float low, float high) {
    if (!slider) {
      return;
    }
    // The range goes in before the value, so the slider already has the limits that
    // DesktopChoices::read() checks against.
    slider->setRange(low, high);
    slider->setValueWithoutNotify(*field);
    slider->onValueChanged.addListener([this, field](float value) {
      *field = value;
      commit();
    });
  };
  onSlider(fieldOfView, &choices_.fieldOfView, DesktopSettings::kMinFieldOfView,
           DesktopSettings::kMaxFieldOfView);
  onSlider(hudScale, &choices_.hudScale, DesktopChoices::kMinHudScale,
           DesktopChoices::kMaxHudScale);
  onSlider(masterVolume, &choices_.volumes.master, 0, 1);
  onSlider(musicVolume, &choices_.volumes.music, 0, 1);
  onSlider(effectsVolume, &choices_.volumes.effects, 0, 1);
}

void DesktopSetting::commit() {
  // Must come first: a table the devices changed since the last update would otherwise be
  // overwritten, in the store and the service, by the older one in choices_.
  takeDeviceTable();
  if (Prefs* prefs = engine().service<Prefs>()) {
    choices_.write(*prefs);
  }
  choices_.apply(engine());
  if (const DesktopSettings* desktop = engine().service<DesktopSettings>()) {
    seenTableRevision_ = desktop->tableRevision();
  }
  showValues();
}

void DesktopSetting::takeDeviceTable() {
  const DesktopSettings* desktop = engine().service<DesktopSettings>();
  // The revision is a cheap test that spares comparing the table's text on every update.
  if (desktop == nullptr || desktop->tableRevision() == seenTableRevision_) {
    return;
  }
  seenTableRevision_ = desktop->tableRevision();
  // The revision can move while the text matches what the panel holds; then there is nothing to
  // store.
  if (desktop->chosenTable() == choices_.bindings) {
    return;
  }
  choices_.bindings = desktop->chosenTable();
  if (Prefs* prefs = engine().service<Prefs>()) {
    // Writes the one key only; the other choices have not changed, and the service already has
    // this table.
    prefs->setString(StoredKeys::Bindings, choices_.bindings);
  }
}

void DesktopSetting::update() {
  takeDeviceTable();
  // Redrawn on every update because a capture can start or end, and the inputs can change, without
  // a call to the panel.
  showBindings();
}

void DesktopSetting::showValues() {
  show(fieldOfViewText, std::to_string(std::lround(choices_.fieldOfView)) + fieldOfViewUnit);
  show(hudScaleText, fmt::format("{}%", static_cast<int>(std::lround(choices_.hudScale * 100))));
  show(masterVolumeText, percent(choices_.volumes.master));
  show(musicVolumeText, percent(choices_.volumes.music));
  show(effectsVolumeText, percent(choices_.volumes.effects));
  const auto mode = static_cast<size_t>(choices_.windowMode);
  // A mode with no entry in windowModeNames shows an empty label instead of reading past the list.
  show(windowModeText, mode < windowModeNames.size() ? text(windowModeNames[mode]) : "");
  // With no size chosen the label shows the current screen size, and it is refreshed only when
  // showValues() runs.
  if (choices_.resolution) {
    show(resolutionText, pixelSizeText(*choices_.resolution));
  } else if (const RenderWorld* world = engine().service<RenderWorld>()) {
    show(resolutionText, pixelSizeText({world->screenWidth(), world->screenHeight()}));
  }
  show(frameCapText,
       choices_.frameCap > 0 ? std::to_string(choices_.frameCap) : text(frameCapOffName));
  showBindings();
}

int DesktopSetting::bindingPageCount() const {
  const auto rows = static_cast<int>(bindingRows.size());
  const auto actions = static_cast<int>(bindingActions.size());
  // Rounds up, so 10 actions on 4 rows give (10 + 3) / 4 = 3 pages. The result is at least 1,
  // which keeps the modulo in the page buttons from dividing by zero.
  return rows == 0 ? 1 : std::max(1, (actions + rows - 1) / rows);
}

void DesktopSetting::showBindings() {
  const DesktopSettings* desktop = engine().service<DesktopSettings>();
  const std::string capturing = desktop != nullptr ? desktop->capturing() : std::string();
  if (captureNotice) {
    captureNotice->setActive(!capturing.empty());
  }
  show(bindingPageText, fmt::format("{}/{}", bindingPage_ + 1, bindingPageCount()));
  // bindingPage_ counts from 0: with 4 rows, page 1 starts at action 4.
  const size_t first = static_cast<size_t>(bindingPage_) * bindingRows.size();
  for (size_t row = 0; row < bindingRows.size(); ++row) {
    SceneObject* rowObject = bindingRows[row].get();
    if (rowObject == nullptr) {
      continue;
    }
    const size_t index = first + row;
    // On the last page the rows past the final action are hidden.
    const bool used = index < bindingActions.size();
    rowObject->setActive(used);
    if (!used) {
      continue;
    }
    const std::string& action = bindingActions[index];
    if (SceneObject* name = rowObject->findChild("Action")) {
      if (Text* label = name->component<Text>()) {
        // An action without a label shows its own name from the binding table.
        label->text = index < bindingLabels.size() ? text(bindingLabels[index]) : action;
      }
    }
    std::string inputs;
    // The waiting row shows an ellipsis in place of its inputs until the capture ends.
    if (action == capturing) {
      inputs = "…";
    } else if (desktop != nullptr) {
      for (const DesktopSettings::Binding& b : desktop->bindingsOf(action)) {
        if (!inputs.empty()) {
          inputs += ", ";
        }
        // Mouse and pad inputs get a translated prefix to tell them apart; inputs of other devices
        // are shown bare.
        if (b.device == "mouse") {
          inputs += text(mouseName) + " " + b.input;
        } else if (b.device == "pad") {
          inputs += text(padName) + " " + b.input;
        } else {
          inputs += b.input;
        }
      }
    }
    // Reached when the action has no binding and also when there is no DesktopSettings service to
    // ask.
    if (inputs.empty()) {
      inputs = text(unboundName);
    }
    if (SceneObject* keys = rowObject->findChild("Keys")) {
      if (Text* label = keys->component<Text>()) {
        label->text = inputs;
      }
    }
  }
}

void DesktopSetting::ShowTab(int page) {
  // Tested before anything changes, so a wrong number from a button leaves the shown page and a
  // running capture as they were.
  if (page < 0 || static_cast<size_t>(page) >= pages.size()) {
    Log::warning("DesktopSetting on {}: no page {} (the panel has {}); nothing changed",
                 object().path(), page, pages.size());
    return;
  }
  if (DesktopSettings* desktop = engine().service<DesktopSettings>()) {
    desktop->endCapture();  // a row left waiting does not catch a key on another page
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i]) {
      pages[i]->setActive(i == static_cast<size_t>(page));
    }
  }
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i]) {
      tabs[i]->color = i == static_cast<size_t>(page) ? shownTabColor : tabColor;
    }
  }
  showValues();
}

void DesktopSetting::NextWindowMode() {
  // Wraps after Borderless, the last mode: 0, 1, 2, then 0 again.
  choices_.windowMode = static_cast<WindowMode>((static_cast<int>(choices_.windowMode) + 1) %
                                                (static_cast<int>(WindowMode::Borderless) + 1));
  commit();
}

std::vector<PixelSize> DesktopSetting::offeredSizes() const {
  std::vector<PixelSize> sizes;
  if (const DesktopSettings* desktop = engine().service<DesktopSettings>()) {
    sizes = desktop->displaySizes();
  }
  // The configured list is used only when the display reports no sizes; entries that do not parse
  // are logged and left out.
  if (sizes.empty()) {
    for (const std::string& size : commonResolutions) {
      if (const std::optional<PixelSize> parsed = parsePixelSize(size)) {
        sizes.push_back(*parsed);
      } else {
        Log::warning("DesktopSetting on {}: commonResolutions holds \"{}\", not WIDTHxHEIGHT",
                     object().path(), size);
      }
    }
  }
  return sizes;
}

void DesktopSetting::NextResolution() {
  const std::vector<PixelSize> sizes = offeredSizes();
  if (sizes.empty()) {
    return;
  }
  // Stepping starts from the chosen size or, if there is none, from the size the screen has now.
  PixelSize now{0, 0};
  if (choices_.resolution) {
    now = *choices_.resolution;
  } else if (const RenderWorld* world = engine().service<RenderWorld>()) {
    now = {world->screenWidth(), world->screenHeight()};
  }
  auto at = std::find(sizes.begin(), sizes.end(), now);
  // A size that is not in the list, like the last one in it, leads to the first entry.
  choices_.resolution =
      at == sizes.end() || std::next(at) == sizes.end() ? sizes.front() : *std::next(at);
  commit();
}

void DesktopSetting::NextFrameCap() {
  choices_.frameCap = DesktopChoices::nextFrameCap(choices_.frameCap);
  commit();
}

void DesktopSetting::CaptureBinding(int row) {
  // The clamp keeps a negative row from turning into a huge unsigned index before it is refused
  // below. With 4 rows, row 2 on page 1 is action 6.
  const size_t index = static_cast<size_t>(bindingPage_) * bindingRows.size() +
                       static_cast<size_t>(std::max(row, 0));
  if (row < 0 || static_cast<size_t>(row) >= bindingRows.size() || index >= bindingActions.size()) {
    Log::warning("DesktopSetting on {}: no controls row {} on page {}; nothing captured",
                 object().path(), row, bindingPage_ + 1);
    return;
  }
  if (DesktopSettings* desktop = engine().service<DesktopSettings>()) {
    // Only starts the wait. The new table arrives later through takeDeviceTable(), so nothing is
    // committed here.
    desktop->beginCapture(bindingActions[index]);
  }
  showBindings();
}

void DesktopSetting::ResetBindings() {
  if (DesktopSettings* desktop = engine().service<DesktopSettings>()) {
    // Ends a waiting capture first, so that the next key pressed is not bound on top of the
    // defaults.
    desktop->endCapture();
    desktop->requestDefaultBindings();
  }
}

void DesktopSetting::NextBindingPage() {
  bindingPage_ = (bindingPage_ + 1) % bindingPageCount();
  showBindings();
}

void DesktopSetting::PreviousBindingPage() {
  // Adding the count before subtracting keeps the value from going negative: from page 0 of 3, (0
  // + 3 - 1) % 3 gives 2, the last page.
  bindingPage_ = (bindingPage_ + bindingPageCount() - 1) % bindingPageCount();
  showBindings();
}

}  // namespace rl
