/*
 * Checks what buttons, toggles, sliders and images do with a press, a value set from code and a
 * value read from scene data, and who hears of it. The Widgets fixture loads kMenuScene, whose
 * Receiver records the calls made by scene bindings in the order they ran, while listeners added
 * in code fill lists of their own. Two tests stand apart from the fixture: one needs its log
 * capture in place before the scene loads, the other uses UiEvent without a scene.
 */
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFixture.h"

namespace rl::test {
namespace {

// A menu screen: a receiver standing in for the game's manager, and one of each widget
// bound to it in scene data.
constexpr const char* kMenuScene = R"({"name": "Menu", "objects": [
  {"name": "GP_Manager", "components": [{"type": "Receiver"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pause", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "/GP_Manager", "component": "Receiver", "method": "Pause"},
      {"target": "/GP_Manager", "component": "Receiver", "method": "Say", "args": ["paused"]},
      {"target": "/Canvas/PausePanel", "component": "SceneObject", "method": "SetActive", "args": [true]}]}}]},
    {"name": "PausePanel", "active": false},
    {"name": "Volume", "components": [{"type": "Slider", "fields": {
      "minValue": 0, "maxValue": 10, "value": 14, "onValueChanged": [
      {"target": "/GP_Manager", "component": "Receiver", "method": "Volume"}]}}]},
    {"name": "Sound", "components": [{"type": "Toggle", "fields": {"isOn": true, "onValueChanged": [
      {"target": "/GP_Manager", "component": "Receiver", "method": "Sound"},
      {"target": "/GP_Manager", "component": "Receiver", "method": "Say", "args": ["switched"]}]}}]},
    {"name": "Bar", "components": [{"type": "Image", "fields": {"fillAmount": 3}}]}
  ]}
]})";

class Widgets : public UiFixture {
 public:
  void SetUp() override { ASSERT_TRUE(load(kMenuScene)); }
  std::vector<std::string>& calls() { return at<Receiver>("/GP_Manager").calls; }
};

TEST_F(Widgets, SceneBindingsCallTheTargetWithTheirOwnArgumentsOrTheWidgetsValue) {
  // A binding without "args" passes on the widget's value, as in "Volume 2.5", while one with
  // "args" sends those instead, so the toggle yields "Say switched" and not "Say false". Pause's
  // third binding names SceneObject as its component and acts on the panel object itself.
  EXPECT_TRUE(at<Button>("/Canvas/Pause").press());
  at<Slider>("/Canvas/Volume").setValue(2.5f);
  at<Toggle>("/Canvas/Sound").setIsOn(false);

  EXPECT_EQ(calls(), (std::vector<std::string>{"Pause", "Say paused", "Volume 2.5", "Sound false",
                                               "Say switched"}));
  EXPECT_TRUE(engine.find("/Canvas/PausePanel")->activeSelf()) << "the object itself answers";
}

TEST_F(Widgets, LoadedValuesAreFittedWithoutReporting) {
  // The scene asks for 14 on a slider of 0..10 and for a fill of 3, which become 10 and 1. The
  // empty list shows that neither this fitting nor loading the toggle as on counts as a change.
  EXPECT_FLOAT_EQ(at<Slider>("/Canvas/Volume").value(), 10);
  EXPECT_FLOAT_EQ(at<Image>("/Canvas/Bar").fillAmount(), 1);
  EXPECT_TRUE(calls().empty());
}

TEST_F(Widgets, ABindingWhoseTargetIsGoneIsALoggedNoOp) {
  engine.destroy(*engine.find("/GP_Manager"));
  engine.frame();
  // The capture starts after the removal, so the line it finds comes from the press. press() still
  // returns true: it tells that the button took the press, not that its bindings found a target.
  LogCapture cap;
  EXPECT_TRUE(at<Button>("/Canvas/Pause").press());
  EXPECT_TRUE(cap.contains("target object is gone"));
}

TEST_F(Widgets, ButtonsThatCannotBeUsedIgnoreTaps) {
  struct Case {
    const char* why;
    std::function<void(Widgets&)> spoil;
  };
  const Case cases[] = {
      {"object inactive", [](Widgets& w) { w.engine.find("/Canvas/Pause")->setActive(false); }},
      {"component switched off",
       [](Widgets& w) { w.at<Button>("/Canvas/Pause").setEnabled(false); }},
      {"not interactable",
       [](Widgets& w) { w.at<Button>("/Canvas/Pause").setInteractable(false); }},
      {"canvas ray caster off",
       [](Widgets& w) { w.at<Canvas>("/Canvas").raycasterEnabled = false; }},
      {"canvas switched off", [](Widgets& w) { w.at<Canvas>("/Canvas").setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh scene per case means that a single obstacle explains each refusal. The last two
    // cases spoil the canvas and leave the button untouched, so press() has to take the canvas
    // into account too.
    ASSERT_TRUE(load(kMenuScene));
    c.spoil(*this);
    EXPECT_FALSE(at<Button>("/Canvas/Pause").press());
    EXPECT_TRUE(calls().empty());
  }
}

TEST_F(Widgets, CodeListenersHearEachChangeOnceAfterTheSceneBindings) {
  Slider& slider = at<Slider>("/Canvas/Volume");
  std::vector<float> heard;
  slider.onValueChanged.addListener([&](float v) {
    heard.push_back(v);
    calls().push_back("listener");
  });

  slider.setValue(4);
  slider.setValue(4);      // same value: nothing to report
  slider.setValue(25);     // clamped to 10
  slider.setValue(10.5f);  // still 10
  slider.setValueWithoutNotify(1);

  // The slider starts at 10. Values are compared after clamping: 25 becomes 10 and is reported
  // because the value was 4, then 10.5 also becomes 10 and stays silent.
  EXPECT_EQ(heard, (std::vector<float>{4, 10}));
  EXPECT_EQ(calls(), (std::vector<std::string>{"Volume 4", "listener", "Volume 10", "listener"}));
  EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(Widgets, CodeChangesReportEvenWhileHiddenButPlayersCannotUseHiddenWidgets) {
  // The settings screen applies stored values to switches that may not be on screen.
  engine.find("/Canvas")->setActive(false);
  at<Toggle>("/Canvas/Sound").setIsOn(false);
  at<Slider>("/Canvas/Volume").setValue(3);
  EXPECT_FALSE(at<Toggle>("/Canvas/Sound").press());
  EXPECT_FALSE(at<Slider>("/Canvas/Volume").dragTo(7));

  EXPECT_EQ(calls(), (std::vector<std::string>{"Sound false", "Say switched", "Volume 3"}));
  EXPECT_FALSE(at<Toggle>("/Canvas/Sound").isOn());
  EXPECT_FLOAT_EQ(at<Slider>("/Canvas/Volume").value(), 3);
}

TEST_F(Widgets, ToggleReportsOnlyRealChanges) {
  Toggle& sound = at<Toggle>("/Canvas/Sound");
  std::vector<bool> heard;
  sound.onValueChanged.addListener([&](bool on) { heard.push_back(on); });

  sound.setIsOn(true);  // already on
  EXPECT_TRUE(sound.press());
  EXPECT_TRUE(sound.press());
  sound.setIsOnWithoutNotify(false);
  sound.setInteractable(false);
  EXPECT_FALSE(sound.press());

  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_FALSE(sound.isOn());
}

struct SliderCase {
  float minValue, maxValue;
  bool wholeNumbers;
  float set, expected;
};

TEST_F(Widgets, SliderValuesAreClampedAndRounded) {
  // NaN compares false with both limits, so a plain comparison could let it through; it must
  // become the minimum. The case before leaves the slider at 1, so the 0 shows that NaN was
  // replaced and not just ignored.
  const SliderCase cases[] = {
      {0, 1, false, 1.5f, 1}, {0, 1, false, -2, 0},   {0.5f, 2, false, 0.7f, 0.7f},
      {0, 10, true, 3.4f, 3}, {0, 10, true, 3.6f, 4}, {0, 10, true, 12, 10},
      {1, 40, true, 0.2f, 1}, {0, 1, false, NAN, 0},
  };
  Slider& slider = at<Slider>("/Canvas/Volume");
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minValue << ".." << c.maxValue << " whole "
                                    << c.wholeNumbers << " set " << c.set);
    slider.setWholeNumbers(false);
    slider.setRange(c.minValue, c.maxValue);
    slider.setWholeNumbers(c.wholeNumbers);
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
  }
}

TEST_F(Widgets, WholeNumberSliderReportsOnlyWhenTheRoundedValueChanges) {
  Slider& slider = at<Slider>("/Canvas/Volume");
  slider.setWholeNumbers(true);
  slider.setValueWithoutNotify(3);
  int reports = 0;
  slider.onValueChanged.addListener([&](float) { ++reports; });
  slider.setValue(3.2f);
  slider.setValue(2.8f);
  EXPECT_EQ(reports, 0);
  slider.setValue(3.6f);
  EXPECT_EQ(reports, 1);
}

TEST_F(Widgets, ImageFillIsClamped) {
  Image& bar = at<Image>("/Canvas/Bar");
  // The first element is spelled out as std::pair so that the list's type can be deduced; the
  // others then convert to it. NaN follows 2.0, which left the fill at 1, so the 0 is a real
  // change.
  for (auto [set, expected] : {std::pair{0.4f, 0.4f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}}) {
    bar.setFillAmount(set);
    EXPECT_FLOAT_EQ(bar.fillAmount(), expected) << set;
  }
}

TEST(WidgetData, AReversedSliderRangeIsNamedAndRepaired) {
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
  installUi(engine, PlatformOptions{});
  LogCapture cap;
  ASSERT_TRUE(engine.scenes().loadSceneText("test", R"({"name": "Bad", "objects": [
    {"name": "Zoom", "components": [{"type": "Slider", "fields":
      {"minValue": 40, "maxValue": 12, "value": 90}}]}]})"));
  // The message quotes the limits as written, before they are exchanged to 12..40. The value 90 is
  // then held at 40, the repaired maximum, and not at 12.
  EXPECT_EQ(cap.count("Slider on /Zoom: maxValue 12 is below minValue 40"), 1);
  const Slider& zoom = *engine.find("/Zoom")->component<Slider>();
  EXPECT_FLOAT_EQ(zoom.minValue(), 12);
  EXPECT_FLOAT_EQ(zoom.maxValue(), 40);
  EXPECT_FLOAT_EQ(zoom.value(), 40);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST(WidgetEvents, AnEventWhoseWidgetGoesAwayWhileItRunsStopsThere) {
  // A button whose press loads another scene takes itself away in the middle of
  // reporting; nothing of it may be heard or touched after that.
  auto event = std::make_unique<UiEvent<>>();
  std::vector<std::string> heard;
  // The reset comes last because it may destroy this listener along with the event. invoke() must
  // then return without touching its object or going on to "after".
  event->addListener([&] {
    heard.push_back("load the menu");
    event.reset();
  });
  event->addListener([&] { heard.push_back("after"); });
  event->invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"load the menu"}));

  UiEvent<> original;
  original.addListener([&] { heard.push_back("copy"); });
  // If copy and original shared whatever tells a running event that it is gone, the original's
  // invoke() could stop early, and heard.back() would still be "load the menu".
  auto copy = std::make_unique<UiEvent<>>(original);
  copy.reset();
  original.invoke();
  EXPECT_EQ(heard.back(), "copy") << "a copy gone takes nothing of the original with it";
}

}  // namespace
}  // namespace rl::test
