#pragma once

#include <string>
#include <vector>

#include "menu/DesktopChoices.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rl {

/// The settings panel's desktop pages: the controls table (a row per action; pressing a
/// row binds the next key, mouse button or pad button), the view (invert look, field of
/// view), the display (window mode, resolution, frame cap, pause on focus loss, interface
/// size) and the volumes (master, music, effects). Every change is stored at once under
/// its own key and applied through the engine's services, which the front end follows.
/// The stored choices are applied when the panel starts, as at every scene start.
class DesktopSetting : public Component {
 public:
  static constexpr const char* kTypeName = "DesktopSetting";

  /// The panel's pages, one shown at a time (`ShowTab`), `firstPage` when it starts.
  std::vector<Ref<SceneObject>> pages;
  int firstPage = 0;
  /// The tab buttons' pictures, one per page: the shown page's tab in `shownTabColor`.
  std::vector<Ref<Image>> tabs;
  Color tabColor{0.2f, 0.24f, 0.29f, 1};
  Color shownTabColor{0.96f, 0.7f, 0.18f, 1};

  Ref<Toggle> invertLook;
  Ref<Slider> fieldOfView;
  Ref<Text> fieldOfViewText;
  /// Written after the field of view's number.
  std::string fieldOfViewUnit = "°";

  Ref<Text> windowModeText;
  /// Texts (string table keys) of the window modes: windowed, full screen, borderless.
  std::vector<std::string> windowModeNames;
  Ref<Text> resolutionText;
  /// Sizes offered when the display names none of its own, "WIDTHxHEIGHT".
  std::vector<std::string> commonResolutions;
  Ref<Text> frameCapText;
  /// Text (string table key) shown for no frame cap.
  std::string frameCapOffName;
  Ref<Toggle> pauseOnFocusLoss;
  Ref<Slider> hudScale;
  Ref<Text> hudScaleText;

  Ref<Slider> masterVolume;
  Ref<Text> masterVolumeText;
  Ref<Slider> musicVolume;
  Ref<Text> musicVolumeText;
  Ref<Slider> effectsVolume;
  Ref<Text> effectsVolumeText;

  /// The controls page: row objects (each with the texts "Action" and "Keys"), the actions
  /// in the order the rows show them (the binding table's names), their labels (string
  /// table keys), the page counter and the notice shown while a row waits for its input.
  std::vector<Ref<SceneObject>> bindingRows;
  std::vector<std::string> bindingActions;
  std::vector<std::string> bindingLabels;
  Ref<Text> bindingPageText;
  Ref<SceneObject> captureNotice;
  /// Prefixes (string table keys) of mouse and pad inputs in a row, and its unbound text.
  std::string mouseName;
  std::string padName;
  std::string unboundName;

  template <class V>
  void fields(V& v) {
    v("pages", pages);
    v("firstPage", firstPage);
    v("tabs", tabs);
    v("tabColor", tabColor);
    v("shownTabColor", shownTabColor);
    v("invertLook", invertLook);
    v("fieldOfView", fieldOfView);
    v("fieldOfViewText", fieldOfViewText);
    v("fieldOfViewUnit", fieldOfViewUnit);
    v("windowModeText", windowModeText);
    v("windowModeNames", windowModeNames);
    v("resolutionText", resolutionText);
    v("commonResolutions", commonResolutions);
    v("frameCapText", frameCapText);
    v("frameCapOffName", frameCapOffName);
    v("pauseOnFocusLoss", pauseOnFocusLoss);
    v("hudScale", hudScale);
    v("hudScaleText", hudScaleText);
    v("masterVolume", masterVolume);
    v("masterVolumeText", masterVolumeText);
    v("musicVolume", musicVolume);
    v("musicVolumeText", musicVolumeText);
    v("effectsVolume", effectsVolume);
    v("effectsVolumeText", effectsVolumeText);
    v("bindingRows", bindingRows);
    v("bindingActions", bindingActions);
    v("bindingLabels", bindingLabels);
    v("bindingPageText", bindingPageText);
    v("captureNotice", captureNotice);
    v("mouseName", mouseName);
    v("padName", padName);
    v("unboundName", unboundName);
  }

  template <class M>
  static void methods(M& m) {
    m("ShowTab", &DesktopSetting::ShowTab);
    m("NextWindowMode", &DesktopSetting::NextWindowMode);
    m("NextResolution", &DesktopSetting::NextResolution);
    m("NextFrameCap", &DesktopSetting::NextFrameCap);
    m("CaptureBinding", &DesktopSetting::CaptureBinding);
    m("ResetBindings", &DesktopSetting::ResetBindings);
    m("NextBindingPage", &DesktopSetting::NextBindingPage);
    m("PreviousBindingPage", &DesktopSetting::PreviousBindingPage);
  }

  void start() override;
  void update() override;

  /// Shows page `page` (from 0) and hides the others.
  void ShowTab(int page);
  /// Steps to the next window mode, size or frame cap, stores and applies it.
  void NextWindowMode();
  void NextResolution();
  void NextFrameCap();
  /// Row `row` of the shown controls page waits for the next input pressed.
  void CaptureBinding(int row);
  /// Back to the game's own controls table.
  void ResetBindings();
  void NextBindingPage();
  void PreviousBindingPage();

  /// The choices as the panel holds them.
  const DesktopChoices& choices() const { return choices_; }
  int bindingPage() const { return bindingPage_; }

 private:
  void listen();
  /// Stores every choice and hands them to the services.
  void commit();
  /// Takes a controls table the devices changed into the choices and the store.
  void takeDeviceTable();
  void showValues();
  void showBindings();
  int bindingPageCount() const;
  std::string text(const std::string& key) const;
  std::vector<PixelSize> offeredSizes() const;

  DesktopChoices choices_;
  int seenTableRevision_ = -1;
  int bindingPage_ = 0;
};

}  // namespace rl
