/*
 * Drives sliding panels through a real engine, frame by frame, and checks their state, anchored
 * position and active flag. Most cases share a fixture that loads one shown and one hidden panel
 * with automatic play off, so a slide begins only when a test asks for it. The remaining cases
 * build their own engine, because automatic play and bad settings have to be arranged before the
 * scene loads. A slide's first frame only applies its starting position, so a move of 1 s takes
 * five frames of 0.25 s, not four.
 */
#include "platform/ui/PanelSlide.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFixture.h"

namespace rl::test {
namespace {

using State = PanelSlide::State;

// Two panels of 400 x 300 pixels centred on a 1280 x 720 screen, one shown and one hidden,
// both sliding from the left over 1 s of linear motion.
constexpr const char* kPanels = R"({"name": "Menu", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "MainMenu", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [400, 300], "anchoredPosition": [0, 20]}},
      {"type": "PanelSlide", "fields": {"side": "left", "duration": 1, "easing": "linear"}}]},
    {"name": "Shop", "active": false, "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [400, 300]}},
      {"type": "PanelSlide", "fields": {"side": "right", "duration": 1, "easing": "linear"}}],
     "children": [{"name": "Buy", "components": [{"type": "Button"}]}]}
  ]}
]})";

class PanelSlides : public UiFixture {
 public:
  void SetUp() override {
    // The menu runs its own transitions.
    ui().setPanelAutoPlay(false);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks up panels in
    // a scene that failed to load.
    ASSERT_TRUE(load(kPanels));
    // One frame lets the panels take their starting state before a test moves them.
    engine.frame();
  }
  PanelSlide& main() { return at<PanelSlide>("/Canvas/MainMenu"); }
  // The lookup works while Shop is inactive, so a hidden panel can be told to move in.
  PanelSlide& shop() { return at<PanelSlide>("/Canvas/Shop"); }
  Vec2 position(std::string_view path) { return at<RectTransform>(path).anchoredPosition; }
};

TEST_F(PanelSlides, AShownPanelStartsInAndAHiddenOneOut) {
  EXPECT_EQ(main().state(), State::In);
  EXPECT_EQ(shop().state(), State::Out);
  EXPECT_EQ(position("/Canvas/MainMenu"), Vec2(0, 20));
}

TEST_F(PanelSlides, MovingOutAndBackInGoesThroughEveryState) {
  // Centred 400 wide, the panel's right edge is at 840: it must move 840 to the left.
  main().MoveOut();
  EXPECT_EQ(main().state(), State::MovingOut);
  engine.frame(0.25f);  // first step: at the start
  engine.frame(0.25f);
  // The second frame is the first to advance: a quarter of 840 is 210. The y offset of 20 stays,
  // as a slide from the side changes x only.
  EXPECT_EQ(position("/Canvas/MainMenu"), Vec2(-210, 20));
  engine.runFrames(3, 0.25f);
  EXPECT_EQ(main().state(), State::Out);
  EXPECT_EQ(position("/Canvas/MainMenu"), Vec2(-840, 20));
  // A panel that is fully out deactivates its object; MoveIn has to activate it again before any
  // frame runs.
  EXPECT_FALSE(engine.find("/Canvas/MainMenu")->activeSelf());

  main().MoveIn();
  EXPECT_EQ(main().state(), State::MovingIn);
  EXPECT_TRUE(engine.find("/Canvas/MainMenu")->activeSelf());
  engine.runFrames(3, 0.25f);
  // Three frames give progress 0, 0.25 and 0.5, so the panel is halfway back from -840.
  EXPECT_EQ(position("/Canvas/MainMenu"), Vec2(-420, 20));
  engine.runFrames(2, 0.25f);
  EXPECT_EQ(main().state(), State::In);
  EXPECT_EQ(position("/Canvas/MainMenu"), Vec2(0, 20));
}

TEST_F(PanelSlides, AHiddenPanelComesInFromItsSideAndItsButtonsWorkAgain) {
  // The button itself is enabled, but its parent panel is inactive, so the press is refused.
  EXPECT_FALSE(at<Button>("/Canvas/Shop/Buy").press());
  shop().MoveIn();
  engine.frame(0.25f);
  // From the right: its left edge (440) goes to the screen's right edge (1280).
  EXPECT_EQ(position("/Canvas/Shop"), Vec2(840, 0));
  engine.runFrames(4, 0.25f);
  EXPECT_EQ(shop().state(), State::In);
  EXPECT_TRUE(at<Button>("/Canvas/Shop/Buy").press());
}

TEST_F(PanelSlides, AskingForTheMoveUnderWayChangesNothing) {
  main().MoveIn();  // already in
  EXPECT_EQ(main().state(), State::In);
  main().MoveOut();
  // Progress is now 0.5. Two more frames reach 1 only if the second request is ignored; a
  // restarted slide would be at 0.25 and still MovingOut.
  engine.runFrames(3, 0.25f);
  main().MoveOut();  // does not restart
  engine.runFrames(2, 0.25f);
  EXPECT_EQ(main().state(), State::Out);
}

TEST_F(PanelSlides, MovingInHalfwayOutReturnsFromWhereItIs) {
  main().MoveOut();
  engine.runFrames(3, 0.25f);
  EXPECT_EQ(position("/Canvas/MainMenu"), Vec2(-420, 20));
  main().MoveIn();
  engine.frame(0.25f);
  // The return starts from the current -420, not from the fully-out -840, so the panel does not
  // jump on its first frame.
  EXPECT_EQ(position("/Canvas/MainMenu"), Vec2(-420, 20));
  engine.runFrames(4, 0.25f);
  EXPECT_EQ(main().state(), State::In);
  EXPECT_EQ(position("/Canvas/MainMenu"), Vec2(0, 20));
}

TEST_F(PanelSlides, PanelsSlideWhileTheGameIsPaused) {
  // Scaled time stands still here, so the slide can finish only by following unscaled time.
  engine.time().timeScale = 0;
  shop().MoveIn();
  engine.runFrames(5, 0.25f);
  EXPECT_EQ(shop().state(), State::In);
}

TEST_F(PanelSlides, OperationsByNameSlideThePanel) {
  engine.send(*engine.find("/Canvas/MainMenu"), "MoveOut");
  EXPECT_EQ(main().state(), State::MovingOut);
}

TEST(PanelAutoPlay, APanelSlidesInByItselfWhenSwitchedOnUnlessTurnedOff) {
  struct Case {
    bool kitAutoPlay;
    bool playOnEnable;
    State expected;
  };
  // Both switches must be on for a panel to slide in by itself; with either one off it is In from
  // the start.
  for (const Case& c : {Case{true, true, State::MovingIn}, Case{false, true, State::In},
                        Case{true, false, State::In}}) {
    SCOPED_TRACE(testing::Message()
                 << "auto play " << c.kitAutoPlay << ", playOnEnable " << c.playOnEnable);
    Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
    installUi(engine, PlatformOptions{});
    engine.service<UiService>()->setPanelAutoPlay(c.kitAutoPlay);
    // The doubled braces are fmt escapes for literal JSON braces, and fmt writes the bool as true
    // or false, which is valid JSON. Duration and easing are left at their defaults, as only the
    // state and the starting position are checked.
    ASSERT_TRUE(engine.scenes().loadSceneText(
        "test", fmt::format(R"({{"name": "Intro", "objects": [{{"name": "Title", "components": [
          {{"type": "RectTransform", "fields": {{"anchorMin": [0, 1], "anchorMax": [1, 1],
            "pivot": [0.5, 1], "sizeDelta": [0, 100]}}}},
          {{"type": "PanelSlide", "fields": {{"side": "top", "playOnEnable": {}}}}}]}}]}})",
                            c.playOnEnable)));
    engine.frame();
    const PanelSlide& title = *engine.find("/Title")->component<PanelSlide>();
    EXPECT_EQ(title.state(), c.expected);
    if (c.expected == State::MovingIn) {
      // A bar along the top edge starts just above the screen.
      EXPECT_EQ(engine.find("/Title")->component<RectTransform>()->anchoredPosition, Vec2(0, 100));
    }
  }
}

TEST(PanelAutoPlay, AMoveAskedForBeforeTheFirstUpdateReplacesAutomaticPlay) {
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
  installUi(engine, PlatformOptions{});
  ASSERT_TRUE(engine.scenes().loadSceneText("test", R"({"name": "Intro", "objects": [
    {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "PanelSlide"}]}]})"));
  PanelSlide& title = *engine.find("/Title")->component<PanelSlide>();
  // The request comes before the first frame, where automatic play would otherwise begin. Although
  // it moves nothing, it still counts as the panel's first instruction.
  title.MoveIn();  // already in: stays where it is
  engine.frame();
  EXPECT_EQ(title.state(), State::In);
  EXPECT_EQ(engine.find("/Title")->component<RectTransform>()->anchoredPosition, Vec2(0, 0));
}

TEST(PanelData, BadSettingsAreNamedOnceAndTheDefaultsUsed) {
  Engine engine{EngineConfig{RIDGELINE_TEST_DATA, 7}};
  installUi(engine, PlatformOptions{});
  // Capturing starts before the load, so that messages logged while the scene is read are counted
  // too.
  LogCapture cap;
  ASSERT_TRUE(engine.scenes().loadSceneText("test", R"({"name": "Bad", "objects": [
    {"name": "Notice", "components": [
      {"type": "PanelSlide", "fields": {"side": "sideways", "easing": "bouncy", "duration": 0}}]}]})"));
  EXPECT_EQ(cap.count("PanelSlide on /Notice: no RectTransform"), 1);
  EXPECT_EQ(cap.count("PanelSlide on /Notice: side \"sideways\""), 1);
  EXPECT_EQ(cap.count("PanelSlide on /Notice: unknown easing \"bouncy\""), 1);
  // It still shows and hides.
  PanelSlide& notice = *engine.find("/Notice")->component<PanelSlide>();
  // With no rect there is nothing to slide, so one frame is enough to reach Out and deactivate the
  // object.
  notice.MoveOut();
  engine.frame();
  EXPECT_EQ(notice.state(), State::Out);
  EXPECT_FALSE(engine.find("/Notice")->activeSelf());
}

}  // namespace
}  // namespace rl::test
