/*
 * Plays scripts against a small JSON scene of widgets and checks both directions: `tap`, `toggle`
 * and `slide` must reach the widgets' listeners, and `print` and `expect` must read the widgets
 * back. The listeners all point at one Receiver on /MM, whose list of calls shows what fired and
 * in which order.
 */
#include <sstream>

#include "app/Runner.h"
#include "platform/ui/UiFixture.h"

namespace rl::test {
namespace {

constexpr const char* kSettingsScene = R"({"name": "Settings", "objects": [
  {"name": "MM", "components": [{"type": "Receiver"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Title", "components": [{"type": "Text", "fields": {"text": "设置"}}]},
    {"name": "Armor", "components": [{"type": "Image", "fields": {"fillAmount": 0.25}}]},
    {"name": "Back", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "/MM", "component": "Receiver", "method": "Pause"}]}}]},
    {"name": "Locked", "components": [{"type": "Button", "fields": {"interactable": false,
      "onClick": [{"target": "/MM", "component": "Receiver", "method": "Pause"}]}}]},
    {"name": "Music", "components": [{"type": "Toggle", "fields": {"isOn": true, "onValueChanged": [
      {"target": "/MM", "component": "Receiver", "method": "Sound"}]}}]},
    {"name": "Sensitivity", "components": [{"type": "Slider", "fields": {"maxValue": 2,
      "onValueChanged": [{"target": "/MM", "component": "Receiver", "method": "Volume"}]}}]},
    {"name": "Hidden", "active": false}
  ]}
]})";

class UiRunner : public UiFixture {
 public:
  // ASSERT in SetUp keeps the test body from running when the scene fails to load, so later
  // failures are about commands and not missing objects.
  void SetUp() override { ASSERT_TRUE(load(kSettingsScene)); }
  int run(const std::string& script) {
    std::istringstream in(script);
    Runner runner(engine, out);
    return runner.runScript(in, "ui.txt");
  }
  std::ostringstream out;
};

TEST_F(UiRunner, PlayerCommandsReachTheWidgetsAndProbesReadThem) {
  // Seven player commands give five calls. Tapping Locked does nothing because it is not
  // interactable, yet the script goes on; turning Music on does nothing because it starts on.
  // Sliding to 9 stops at the slider's maxValue of 2, which is the value the listener receives.
  EXPECT_EQ(run("tap /Canvas/Back\n"
                "tap /Canvas/Locked\n"
                "toggle /Canvas/Music on\n"
                "toggle /Canvas/Music off\n"
                "tap /Canvas/Music\n"
                "slide /Canvas/Sensitivity 1.5\n"
                "slide /Canvas/Sensitivity 9\n"
                "expect value /Canvas/Sensitivity 2\n"
                "expect toggled /Canvas/Music on\n"
                "expect field /MM Receiver.count 5\n"
                "print text /Canvas/Title\n"
                "print fill /Canvas/Armor\n"
                "print active /Canvas/Hidden\n"
                "print active /Canvas/Back\n"),
            0);
  EXPECT_EQ(
      at<Receiver>("/MM").calls,
      (std::vector<std::string>{"Pause", "Sound false", "Sound true", "Volume 1.5", "Volume 2"}));
  EXPECT_EQ(out.str(),
            "text /Canvas/Title = 设置\n"
            "fill /Canvas/Armor = 0.25\n"
            "active /Canvas/Hidden = false\n"
            "active /Canvas/Back = true\n");
}

TEST_F(UiRunner, MistakesInTheScriptEndTheRunAsBadCommands) {
  // One mistake of each kind: a path with no object, an object that cannot be tapped, a word other
  // than on or off, a slider value that is no number, and a value asked of a toggle.
  for (const char* line : {"tap /Canvas/Nowhere", "tap /Canvas/Title", "toggle /Canvas/Music maybe",
                           "slide /Canvas/Sensitivity lots", "print value /Canvas/Music"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(run(std::string(line) + "\n"), 2);
  }
}

TEST_F(UiRunner, AFailedExpectationNamesWhatWasSeen) {
  // A well-formed expectation that does not hold gives 1, unlike the 2 of a malformed line.
  EXPECT_EQ(run("expect text /Canvas/Title 关闭\n"), 1);
  EXPECT_NE(out.str().find("expected \"关闭\", got \"设置\""), std::string::npos) << out.str();
}

}  // namespace
}  // namespace rl::test
