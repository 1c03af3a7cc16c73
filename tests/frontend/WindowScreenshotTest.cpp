#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/Screenshot.h"
#include "frontend/ui/InterfaceScale.h"
#include "platform/core/Json.h"
#include "platform/ui/RectTransform.h"
#include "support/PictureCheck.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int countLinesWith(const std::string& text, const std::string& fragment) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    n += line.find(fragment) != std::string::npos ? 1 : 0;
  }
  return n;
}

/// Where a widget that sits directly on the mission head-up display's canvas is drawn in a
/// window of `pixels`, as a region of the picture, from the display template's own layout.
PictureRegion canvasChildRegion(const char* name, const fs::path& hudTemplate, const char* child,
                                Vec2 pixels) {
  const Json doc = Json::parse(readAll(hudTemplate));
  const Json* rect = nullptr;
  for (const Json& c : doc["children"][0]["children"]) {
    if (c["name"] == child) {
      for (const Json& component : c["components"]) {
        if (component["type"] == "RectTransform") {
          rect = &component["fields"];
        }
      }
    }
  }
  EXPECT_NE(rect, nullptr) << child;
  if (rect == nullptr) {
    return {name, 0, 0, 0, 0};
  }
  auto vec = [&](const char* key, Vec2 otherwise) {
    return rect->contains(key) ? Vec2{(*rect)[key][0].get<float>(), (*rect)[key][1].get<float>()}
                               : otherwise;
  };
  const InterfaceScale scale(pixels, 1);
  const ScreenRect r = RectTransform::layout(
      {{0, 0}, scale.layoutSize()}, vec("anchorMin", {0.5f, 0.5f}), vec("anchorMax", {0.5f, 0.5f}),
      vec("pivot", {0.5f, 0.5f}), vec("sizeDelta", {100, 100}), vec("anchoredPosition", {0, 0}));
  Vec2 topLeft, bottomRight;
  scale.toPixels(r, topLeft, bottomRight);
  return {name, topLeft.x / pixels.x, topLeft.y / pixels.y, bottomRight.x / pixels.x,
          bottomRight.y / pixels.y};
}

/// Runs the game under a virtual display; the test is skipped where none can start.
class WindowScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::path(::testing::TempDir()) /
        ("window-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
      GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh adds it)";
    }
    if (std::system("xvfb-run -a true > /dev/null 2>&1") != 0) {
      GTEST_SKIP() << "Xvfb cannot start a virtual display on this machine";
    }
  }

  /// The game's exit code; its output goes to log.txt in the test's folder.
  int runGame(const std::string& arguments) {
    // Leaks inside the display's drivers are not the game's to mend.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
        std::string(RIDGELINE_BINARY) + " " + arguments + " --data-dir " + (dir / "save").string() +
        " --fresh-save --lang en > " + (dir / "log.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    log = readAll(dir / "log.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string log;
};

// A mission drawn in the window shows the level under its sky and the head-up display's
// clock where the scene puts it. The regions keep clear of the display's other parts. The
// same holds after the OpenGL context was lost mid-run and everything was made again on a
// new one (textures, buffers, shaders, batches, the interface's font atlas): the loss is
// one line and the game goes on.
TEST_F(WindowScreenshotTest, MissionOneShowsTheLevelUnderTheSkyAndTheClock) {
  struct Case {
    const char* what;
    const char* arguments;
    int lostLines;
  };
  const Case cases[] = {
      {"drawn from the start", "", 0},
      {"drawn again after a lost context", " --debug-lose-context 12", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path shot = dir / "mission1.png";
    // Taken once the level's fade-in from black (2 s) is over.
    ASSERT_EQ(runGame("--scene 1 --frames 150 --screenshot " + shot.string() + c.arguments), 0)
        << log;
    EXPECT_EQ(countLinesWith(log, "context was lost"), c.lostLines) << log;
    const LoadedPicture picture = loadPicture(shot.string());
    ASSERT_EQ(picture.width, 1280) << log;
    ASSERT_EQ(picture.height, 720);

    const PictureRegion whole{"whole picture", 0, 0, 1, 1};
    const PictureRegion sky{"sky", 0.22f, 0.02f, 0.4f, 0.12f};
    // Left of the gun held at the hip, at the lower right.
    const PictureRegion ground{"ground before the gate", 0.27f, 0.8f, 0.55f, 0.98f};
    const PictureRegion skyline{"the outpost on the skyline", 0.18f, 0.35f, 0.74f, 0.62f};

    EXPECT_GE(distinctColours(picture, whole), 24) << "the picture is nearly one colour";
    const Rgb skyColour = picture.at(picture.width * 3 / 10, picture.height / 20);
    EXPECT_GT(skyColour.b, skyColour.r) << "a blue sky at the top";
    EXPECT_LE(distinctColours(picture, sky), 8) << sky.name << " is a smooth gradient";
    // Sky and haze are bluish; the level's earth, concrete and wood are not.
    auto earthy = [](Rgb c) { return c.r >= c.b; };
    EXPECT_GT(shareWhere(picture, ground, earthy), 0.95f) << ground.name << " is drawn";
    EXPECT_GT(shareWhere(picture, skyline, earthy), 0.3f) << skyline.name << " is drawn";
    EXPECT_GE(distinctColours(picture, skyline), 16)
        << skyline.name << " shows walls, crates, trees";

    // The clock's white figures lie inside its rectangle; the sky beside it has none.
    const PictureRegion clock = canvasChildRegion(
        "the clock", fs::path(RIDGELINE_DATA_ROOT) / "templates" / "MissionHud.json", "TxtTime",
        Vec2{1280, 720});
    const float width = clock.right - clock.left;
    const PictureRegion besideClock{"the sky left of the clock", clock.left - 1.5f * width,
                                    clock.top, clock.left - 0.5f * width, clock.bottom};
    auto figure = [](Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; };
    EXPECT_GT(shareWhere(picture, clock, figure), 0.03f) << clock.name << " shows its figures";
    EXPECT_LT(shareWhere(picture, clock, figure), 0.5f) << clock.name << " is figures on a plate";
    EXPECT_EQ(shareWhere(picture, besideClock, figure), 0.0f) << besideClock.name;
  }
}

// A material whose texture is missing or not a PNG draws in its plain colour and names
// the file once; one with a PNG shows the picture. Pictures of the interface do the same.
TEST_F(WindowScreenshotTest, TexturesAndSpritesDrawOrFallBackToPlainColourWithOneLine) {
  const fs::path root = dir / "data";
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "resources" / "Textures");
  Picture checker{8, 8, {}};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool red = (x / 2 + y / 2) % 2 == 0;
      checker.rgba.insert(checker.rgba.end(),
                          {255, uint8_t(red ? 0 : 255), uint8_t(red ? 0 : 255), 255});
    }
  }
  ASSERT_TRUE(writePng(checker, root / "resources" / "Textures" / "checker.png"));
  std::ofstream(root / "resources" / "Textures" / "notapng.png") << "a text file";
  std::ofstream(root / "scenes" / "index.json") << R"({"scenes": ["Textures"]})";
  auto crate = [](const char* name, float x, const char* texture) {
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [{"type": "MeshFilter", "fields": {"primitive": "box", "size": [1.8, 1.8, 1.8]}},
            {"type": "MeshRenderer", "fields": {"materials": [{"color": [1, 1, 1], "texture": ")" +
           texture + R"("}]}}]})";
  };
  std::ofstream(root / "scenes" / "Textures.json")
      << R"({"name": "Textures", "settings": {"render": {"ambientLight": [0.3, 0.3, 0.3]}}, "objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -6], "components": [
          {"type": "Camera", "fields": {"clearFlags": 1, "backgroundColor": [0, 0, 0, 1]}}]},
        {"name": "Sun", "components": [{"type": "Light", "fields": {"type": 0, "intensity": 0.7}}]},)"
      << crate("Checker", -2.5f, "Textures/checker") << ",\n"
      << crate("Missing", 0, "Textures/missing") << ",\n"
      << crate("NotAPng", 2.5f, "Textures/notapng.png") << ",\n"
      << R"({"name": "Overlay", "components": [{"type": "Canvas"}], "children": [
          {"name": "Sprite", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.05, 0.8], "anchorMax": [0.25, 0.95], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"sprite": "Textures/checker"}}]},
          {"name": "NoSprite", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.75, 0.8], "anchorMax": [0.95, 0.95], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"sprite": "Sprites/missing", "color": [0, 1, 0, 1]}}]}]}]})";

  const fs::path shot = dir / "textures.png";
  ASSERT_EQ(runGame("--data-root " + root.string() +
                    " --resolution 640x360 --frames 20 --screenshot " + shot.string()),
            0)
      << log;
  EXPECT_EQ(countLinesWith(log, "Textures/missing"), 1) << log;
  EXPECT_EQ(countLinesWith(log, "notapng.png"), 1) << log;
  EXPECT_EQ(countLinesWith(log, "Sprites/missing"), 1) << log;

  const LoadedPicture picture = loadPicture(shot.string());
  ASSERT_EQ(picture.width, 640) << log;
  // The crates' front faces, each a third of the picture across.
  const PictureRegion checkerFace{"checker crate", 0.2f, 0.42f, 0.28f, 0.58f};
  const PictureRegion missingFace{"crate with a missing texture", 0.46f, 0.42f, 0.54f, 0.58f};
  const PictureRegion plainFace{"crate with a text file for a texture", 0.72f, 0.42f, 0.8f, 0.58f};
  auto reddish = [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; };
  auto whitish = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  EXPECT_GT(shareWhere(picture, checkerFace, reddish), 0.2f) << checkerFace.name;
  EXPECT_GT(shareWhere(picture, checkerFace, whitish), 0.2f) << checkerFace.name;
  for (const PictureRegion& plain : {missingFace, plainFace}) {
    EXPECT_GT(shareWhere(picture, plain, whitish), 0.95f) << plain.name;
    EXPECT_EQ(shareWhere(picture, plain, reddish), 0.0f) << plain.name;
  }
  const PictureRegion sprite{"interface picture", 0.06f, 0.06f, 0.24f, 0.19f};
  const PictureRegion noSprite{"interface picture without its sprite", 0.76f, 0.06f, 0.94f, 0.19f};
  EXPECT_GT(shareWhere(picture, sprite, reddish), 0.2f) << sprite.name;
  EXPECT_GT(shareWhere(picture, sprite, whitish), 0.2f) << sprite.name;
  auto green = [](Rgb c) { return c.g > 200 && c.r < 40 && c.b < 40; };
  EXPECT_GT(shareWhere(picture, noSprite, green), 0.95f) << noSprite.name << " in its plain colour";
}

}  // namespace
}  // namespace rl::test
