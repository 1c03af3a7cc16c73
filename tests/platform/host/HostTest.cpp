/*
 * Checks the two-way link between a game and its host: calls going out, and answers coming back by
 * method name to the components on the bridge object. An answer first enters a queue and is handed
 * over at the start of a later frame, so the tests run the engine between giving an answer and
 * checking what arrived. The recorder component turns deliveries into text that can be compared in
 * order. The host mode decides whether a request succeeds by itself, fails by itself or waits for
 * a decision.
 */
#include <gtest/gtest.h>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"

namespace rl {
namespace {

/// Stands in for the game's bridge on "Sdk": records each answer as "Method:argument".
class AnswerRecorder : public Component {
 public:
  static constexpr const char* kTypeName = "AnswerRecorder";
  std::vector<std::string> received;

  // Binds the strings the host sends to member functions. Delivery goes by these strings, so a
  // name left out here counts as unhandled even if the function exists.
  template <class M>
  static void methods(M& m) {
    m("SdkCallVideoSuccess", &AnswerRecorder::videoSuccess);
    m("SdkCallPaySuccess", &AnswerRecorder::paySuccess);
    m("SdkCallShareSuccess", &AnswerRecorder::shareSuccess);
    m("SdkCallShareFail", &AnswerRecorder::shareFail);
  }
  void videoSuccess() { received.push_back("SdkCallVideoSuccess:"); }
  // The argument arrives as text and is joined to the name: "12" is recorded as
  // "SdkCallPaySuccess:12". Answers without an argument end in the bare colon.
  void paySuccess(std::string id) { received.push_back("SdkCallPaySuccess:" + id); }
  void shareSuccess() { received.push_back("SdkCallShareSuccess:"); }
  void shareFail() { received.push_back("SdkCallShareFail:"); }
};

/// Only known to answer "SdkCallPauseGame"; used to tell a bridge without a handler apart
/// from a name nobody knows.
class PauseListener : public Component {
 public:
  static constexpr const char* kTypeName = "PauseListener";
  template <class M>
  static void methods(M& m) {
    m("SdkCallPauseGame", &PauseListener::pause);
  }
  void pause() {}
};

using Received = std::vector<std::string>;

class HostTest : public ::testing::Test {
 protected:
  // Mode "ask" sends no answer by itself, so a test sees just the answers it gives or decides on.
  // The body runs after the members are built, so the engine declared further down is ready for
  // use here.
  explicit HostTest(const char* mode = "ask") {
    options.hostMode = mode;
    installHost(engine, options);
    engine.registry().add<AnswerRecorder>();
    // Registered but not placed on an object, which makes its method name known while the bridge
    // still has no handler for it.
    engine.registry().add<PauseListener>();
  }

  Host& host() { return *engine.service<Host>(); }
  DesktopHost& desktop() { return *host().desktop(); }

  // When a test calls this matters: answers given earlier stay queued until the object exists.
  AnswerRecorder& makeBridge() {
    return engine.createObject(Host::kBridgeObjectName).addComponent<AnswerRecorder>();
  }

  // Declared before the engine so that it is built first and destroyed last, and is in place for
  // the engine's whole life.
  LogCapture quiet;  // the desktop host logs every call
  PlatformOptions options;
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
};

TEST_F(HostTest, AnswersReachTheBridgeAtTheNextFrameStartInOrder) {
  AnswerRecorder& bridge = makeBridge();
  host().answer("SdkCallPaySuccess", "12");
  host().answer("SdkCallVideoSuccess");
  EXPECT_TRUE(bridge.received.empty()) << "answers wait for the frame";
  engine.frame();
  EXPECT_EQ(bridge.received, (Received{"SdkCallPaySuccess:12", "SdkCallVideoSuccess:"}));
  engine.frame();
  EXPECT_EQ(bridge.received.size(), 2u) << "each answer is delivered once";
  EXPECT_TRUE(host().pendingAnswers().empty());
}

TEST_F(HostTest, AnswersWaitUntilTheBridgeExistsAndIsActive) {
  host().answer("SdkCallPaySuccess", "3");
  // Frames that pass without a bridge must not use up the answer.
  engine.runFrames(3);
  EXPECT_EQ(host().pendingAnswers().size(), 1u);

  AnswerRecorder& bridge = makeBridge();
  bridge.object().setActive(false);
  // Joins the queue behind the purchase answer. Once the bridge is active again, both come out in
  // a single frame, oldest first.
  host().answer("SdkCallVideoSuccess");
  engine.frame();
  EXPECT_TRUE(bridge.received.empty());

  bridge.object().setActive(true);
  engine.frame();
  EXPECT_EQ(bridge.received, (Received{"SdkCallPaySuccess:3", "SdkCallVideoSuccess:"}));
}

TEST_F(HostTest, CallsOutAreKeptInOrderAndLogged) {
  LogCapture log;
  host().call("initSdk");
  host().call("showInterstitial", {0});
  host().call("submitScoreToRank", {1, 250});
  host().call("showToastMsg", {std::string("再次点击返回退出游戏")});

  ASSERT_EQ(host().calls().size(), 4u);
  // The text joins arguments with a comma and no space, and the log line carries the same text
  // after "host: ".
  EXPECT_EQ(host().calls()[0].describe(), "initSdk()");
  EXPECT_EQ(host().calls()[1].describe(), "showInterstitial(0)");
  EXPECT_EQ(host().calls()[2].describe(), "submitScoreToRank(1,250)");
  EXPECT_TRUE(log.contains("host: showInterstitial(0)"));
  EXPECT_EQ(desktop().notices(), (Received{"再次点击返回退出游戏"})) << "a toast is a notice";
}

TEST_F(HostTest, AnAnswerTheHostDoesNotSendOrNobodyHandlesIsLoggedAndTheRestStillArrive) {
  AnswerRecorder& bridge = makeBridge();
  LogCapture log;
  // The first two names fail for different reasons: no registered component knows
  // "SdkCallNothing", while "SdkCallPauseGame" is known but has no handler on the bridge. The log
  // must tell the two apart.
  host().answer("SdkCallNothing");
  host().answer("SdkCallPauseGame");
  host().answer(std::string(100, 'x'));
  host().answer("SdkCallVideoSuccess");
  engine.frame();
  EXPECT_TRUE(log.contains("host answer \"SdkCallNothing\" is not one the host sends; ignored"));
  EXPECT_TRUE(log.contains("host answer \"SdkCallPauseGame\": nothing on \"Sdk\" handles it"));
  // A name of 100 characters is cut to its first 40 plus an ellipsis, which keeps log lines short.
  EXPECT_TRUE(log.contains("host answer \"" + std::string(40, 'x') + "…\" is not one"));
  // One warning for each of the three rejected answers. The fourth still arrives, so a bad entry
  // does not block the queue behind it.
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 3);
  EXPECT_EQ(bridge.received, (Received{"SdkCallVideoSuccess:"}));
}

TEST_F(HostTest, TheRecordOfCallsKeepsOnlyTheLatestOnes) {
  const size_t limit = Host::kCallRecordLimit;
  // The argument runs from 0 to limit + 4, so the five oldest calls, 0 to 4, drop out and 5 is
  // left at the front.
  for (size_t i = 0; i < limit + 5; ++i) {
    host().call("submitScoreToRank", {1, static_cast<int>(i)});
  }
  ASSERT_EQ(host().calls().size(), limit);
  EXPECT_EQ(host().calls().front().describe(), "submitScoreToRank(1,5)");
  EXPECT_EQ(host().calls().back().describe(), fmt::format("submitScoreToRank(1,{})", limit + 4));
  EXPECT_EQ(host().callsMade(), limit + 5) << "the count goes on past the record";
}

TEST(HostModeTest, EachModeAnswersRequestsAsTheSimulatedPlayerWould) {
  struct Case {
    const char* mode;
    const char* method;
    std::vector<Value> args;
    Received expected;
  };
  // An empty expected list means the host stays silent. A failed video or purchase sends nothing,
  // while a failed share has an answer of its own; a successful purchase sends back the goods
  // number as text, so 7 gives "SdkCallPaySuccess:7".
  const Case cases[] = {
      {"auto-success", "showRewardVideo", {}, {"SdkCallVideoSuccess:"}},
      {"auto-success", "payGoods", {7}, {"SdkCallPaySuccess:7"}},
      {"auto-success", "share", {std::string("I won")}, {"SdkCallShareSuccess:"}},
      {"auto-success", "showInterstitial", {0}, {}},
      {"auto-fail", "showRewardVideo", {}, {}},
      {"auto-fail", "payGoods", {7}, {}},
      {"auto-fail", "share", {std::string("I won")}, {"SdkCallShareFail:"}},
      {"ask", "showRewardVideo", {}, {}},
      {"ask", "payGoods", {7}, {}},
  };
  for (const Case& c : cases) {
    LogCapture quiet;
    // A new engine for each case keeps queued answers and open questions from leaking into the
    // next one.
    Engine engine(EngineConfig{RIDGELINE_TEST_DATA, 7});
    PlatformOptions options;
    options.hostMode = c.mode;
    installHost(engine, options);
    auto& bridge = engine.createObject("Sdk").addComponent<AnswerRecorder>();
    engine.service<Host>()->call(c.method, c.args);
    // Answers need a frame to arrive. For the silent cases, the extra frame also shows that
    // nothing turns up late.
    engine.runFrames(2);
    EXPECT_EQ(bridge.received, c.expected) << c.mode << " " << c.method;
  }
}

TEST_F(HostTest, AskModeWaitsForThePlayersDecision) {
  AnswerRecorder& bridge = makeBridge();
  host().call("payGoods", {4});
  host().call("showRewardVideo");
  host().call("share", {std::string("Ridgeline Ops")});
  engine.runFrames(2);
  EXPECT_TRUE(bridge.received.empty());
  ASSERT_EQ(desktop().questions().size(), 3u);
  EXPECT_EQ(desktop().questions().front().call.describe(), "payGoods(4)");

  // Decisions settle the oldest question first: the purchase, then the video, then the share. They
  // only queue answers, so the bridge hears nothing before the next frame.
  EXPECT_TRUE(desktop().decide(false));  // refused purchase: no answer at all
  EXPECT_TRUE(desktop().decide(true));   // watched video
  EXPECT_TRUE(desktop().decide(false));  // share cancelled
  EXPECT_FALSE(desktop().decide(true)) << "nothing left to decide";
  engine.frame();
  EXPECT_EQ(bridge.received, (Received{"SdkCallVideoSuccess:", "SdkCallShareFail:"}));
}

TEST(HostInstallTest, UnknownModeIsLoggedAndAsks) {
  // The capture must be open before installHost, which is where the mode is read and the warning
  // given.
  LogCapture log;
  Engine engine(EngineConfig{RIDGELINE_TEST_DATA, 7});
  PlatformOptions options;
  options.hostMode = "always";
  installHost(engine, options);
  EXPECT_TRUE(log.contains("host mode \"always\""));
  EXPECT_EQ(engine.service<Host>()->desktop()->mode(), HostMode::Ask);
}

}  // namespace
}  // namespace rl
