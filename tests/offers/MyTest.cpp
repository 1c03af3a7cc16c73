/*
 * Sends each button handler of My by name to its object and checks the log line, the host calls
 * and the "Sdk" object that result. OnGameMEnu is the one row that logs without reaching the host.
 */
#include "offers/My.h"

#include "offers/BridgeFixture.h"
#include "offers/GameSdkOrvel.h"

namespace rl::test {
namespace {

/// A button handler of My, its log text and what reaches the host ("" for nothing).
struct HostButton {
  const char* method;
  const char* logText;
  const char* hostCall;
};

class HostButtonsTest : public BridgeFixture, public ::testing::WithParamInterface<HostButton> {};

TEST_P(HostButtonsTest, EachButtonReachesTheBridgeMadeOnFirstUse) {
  SceneObject& buttons = engine.createObject("Buttons");
  buttons.addComponent<My>();
  // Looked for between adding My and the send, so adding the component alone must not create the
  // object.
  EXPECT_EQ(engine.find("Sdk"), nullptr);
  EXPECT_EQ(engine.send(buttons, GetParam().method), 1);
  EXPECT_NE(engine.find("Sdk"), nullptr);
  EXPECT_EQ(logged(GetParam().logText), 1);
  const std::string expected = GetParam().hostCall;
  // The whole list is compared, so an extra or repeated host call fails as well.
  EXPECT_EQ(hostCalls(),
            expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Buttons, HostButtonsTest,
                         ::testing::Values(HostButton{"OnGameMEnu", "打开游戏菜单", ""},
                                           HostButton{"OnGengDuo", "更多游戏", "openMoreGames()"},
                                           HostButton{"OnGood", "游戏评价", "openReteGame()"}),
                         [](const ::testing::TestParamInfo<HostButton>& info) {
                           return std::string(info.param.method);
                         });

}  // namespace
}  // namespace rl::test
