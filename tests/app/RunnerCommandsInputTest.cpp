/*
 * Feeds script lines to a Runner on an engine with the input and host services installed, then
 * checks the effect through further expect lines or by asking the services directly. Control
 * commands and host answers show their effect once a frame has run, which is why the scripts put
 * frames between a command and its check.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Runner.h"
#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"

namespace rl {
namespace {

/// The bridge's answers as a script sees them arrive.
class PurchaseListener : public Component {
 public:
  static constexpr const char* kTypeName = "PurchaseListener";
  std::vector<std::string> ids;
  template <class M>
  static void methods(M& m) {
    // Ties the message name to the handler, which lets an answer sent by name reach paySuccess.
    m("SdkCallPaySuccess", &PurchaseListener::paySuccess);
  }
  void paySuccess(std::string id) { ids.push_back(id); }
};

class RunnerInputTest : public ::testing::Test {
 protected:
  RunnerInputTest() {
    installInput(engine, options);
    installHost(engine, options);
    engine.registry().add<PurchaseListener>();
  }

  /// Runs script lines; true when every one passed.
  bool run(std::initializer_list<const char*> lines) {
    // Stops at the first refused line, so the lines after a failure do not run.
    for (const char* line : lines) {
      if (!runner.runLine(line)) {
        return false;
      }
    }
    return true;
  }

  // Members are built in this order: the log capture before the engine, so engine start-up is
  // captured, and the engine and stream before the runner that is given both.
  LogCapture quiet;
  PlatformOptions options;
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
  std::ostringstream out;
  Runner runner{engine, out};
};

TEST_F(RunnerInputTest, ControlCommandsDriveTheInputKit) {
  EXPECT_TRUE(run({"press Fire", "frames 1", "expect button Fire true", "frames 1",
                   "expect button Fire false"}));
  EXPECT_TRUE(run({"hold \"Lean Left\"", "frames 5", "expect button \"Lean Left\" true",
                   "release \"Lean Left\"", "frames 1", "expect button \"Lean Left\" false"}));
  EXPECT_TRUE(
      run({"axis \"Xbox R Trigger\" 0.75", "frames 1", "expect axis \"Xbox R Trigger\" 0.75"}));
  EXPECT_TRUE(run({"back", "frames 1"}));
  EXPECT_TRUE(engine.service<Input>()->backPressed());
}

TEST_F(RunnerInputTest, HoldForSecondsReleasesAfterwards) {
  EXPECT_TRUE(run({"hold Zoom 0.5"}));
  // No frames line was given, so hold itself let the time pass; the small margin allows for
  // rounding in the summed frame times.
  EXPECT_GE(engine.time().realtimeSinceStartup, 0.5 - 1e-3);
  EXPECT_TRUE(engine.service<Input>()->getButton("Zoom"));
  EXPECT_TRUE(run({"frames 1", "expect button Zoom false"}));
}

TEST_F(RunnerInputTest, BadControlLinesAreRefused) {
  for (const char* line : {"press Fier", "hold Fire -1", "axis \"Mouse X\" fast", "axis Fire 1",
                           "release", "host wave", "host accept"}) {
    EXPECT_FALSE(runner.runLine(line)) << line;
  }
}

TEST_F(RunnerInputTest, AHoldThatCouldNeverEndIsRefusedAndPressesNothing) {
  for (const char* line : {"hold Fire inf", "hold Fire 1e300", "hold Fire nan", "hold Fire 4000"}) {
    // A fresh capture per line keeps an earlier line's message from counting for this one.
    LogCapture log;
    EXPECT_FALSE(runner.runLine(line)) << line;
    EXPECT_TRUE(log.contains("hold needs a number of seconds from 0 to 3600")) << line;
    EXPECT_TRUE(run({"frames 1", "expect button Fire false"})) << line;
  }
  // Four lines with one frame each make 4; a refused hold adds none.
  EXPECT_EQ(engine.time().frameCount, 4u) << "only the script's own frames ran";
}

TEST_F(RunnerInputTest, HostCommandsAnswerAndProbesShowTheCalls) {
  auto& bridge = engine.createObject("Sdk").addComponent<PurchaseListener>();
  engine.service<Host>()->call("payGoods", {5});
  EXPECT_TRUE(run({"expect host calls 1", "expect host last payGoods(5)", "expect host questions 1",
                   "host accept", "frames 1"}));
  EXPECT_EQ(bridge.ids, (std::vector<std::string>{"5"}));

  // An answer waits as pending until the next frame delivers it.
  EXPECT_TRUE(run({"host answer SdkCallPaySuccess 9", "expect host pending 1", "frames 1",
                   "expect host pending 0"}));
  EXPECT_EQ(bridge.ids, (std::vector<std::string>{"5", "9"}));

  EXPECT_TRUE(run({"host SdkCallPaySuccess 11", "frames 1"}));
  EXPECT_EQ(bridge.ids.back(), "11");
}

}  // namespace
}  // namespace rl
