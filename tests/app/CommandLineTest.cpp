/*
 * Checks how command-line arguments turn into options, an exit code and printed text. Most cases
 * call the parser directly in this process and inspect what it returns together with what it wrote
 * to two string streams; the last one starts the built executable through the shell and judges its
 * exit status and log. An empty exitCode means the program goes on to run, and a filled one means
 * it ends with that code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "frontend/WindowOptions.h"

namespace rl::test {
namespace {

struct Parsed {
  ParsedCommandLine result;
  std::string out;
  std::string err;
};

// The program name goes in first because the real arguments start after argv[0]; args is a copy,
// so the caller's list stays as it was. The two strings start empty and are filled only after the
// parser has finished writing to the streams.
Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "ridgeline");
  std::ostringstream out, err;
  Parsed p{parseCommandLine(static_cast<int>(args.size()), args.data(), out, err), "", ""};
  p.out = out.str();
  p.err = err.str();
  return p;
}

// Counts newline characters, not pieces of text, so an unfinished last line is left out: a,
// newline, b gives 1.
int lineCount(const std::string& text) {
  int n = 0;
  for (char c : text) {
    n += c == '\n' ? 1 : 0;
  }
  return n;
}

TEST(CommandLineTest, WindowFlagsFillTheWindowOptions) {
  const Parsed p =
      parse({"--fullscreen", "--resolution", "1920x1080", "--scene", "1", "--frame-cap", "off",
             "--keep-running-unfocused", "--hud-scale", "1.5", "--all-weapons"});
  ASSERT_FALSE(p.result.exitCode) << p.err;
  const CommandLine& o = p.result.options;
  EXPECT_TRUE(o.window.fullscreen);
  EXPECT_EQ(o.window.width, 1920);
  EXPECT_EQ(o.window.height, 1080);
  EXPECT_EQ(o.scene, 1);
  EXPECT_EQ(o.launch.window.frameCap, 0);
  EXPECT_FALSE(o.launch.window.pauseOnFocusLoss);
  EXPECT_FLOAT_EQ(o.launch.window.hudScale, 1.5f);
  EXPECT_TRUE(o.launch.allWeapons);

  // With no arguments the defaults show. The window values checked above all differ from these, so
  // a flag that was ignored could not pass unnoticed.
  const Parsed defaults = parse({});
  EXPECT_EQ(defaults.result.options.window.width, 1280);
  EXPECT_EQ(defaults.result.options.window.height, 720);
  EXPECT_FALSE(defaults.result.options.window.fullscreen);
  EXPECT_EQ(defaults.result.options.launch.window.frameCap, 60);
  EXPECT_TRUE(defaults.result.options.launch.window.pauseOnFocusLoss);
  EXPECT_FLOAT_EQ(defaults.result.options.launch.window.hudScale, 1.0f);
  EXPECT_FALSE(defaults.result.options.launch.allWeapons);

  const Parsed shot = parse({"--screenshot", "out.png"});
  EXPECT_EQ(shot.result.options.window.frames, 60) << "a screenshot alone draws 60 frames";
  EXPECT_EQ(shot.result.options.window.screenshot, "out.png");

  // The debug aid that takes the window's OpenGL context away is read but not offered.
  const Parsed lose = parse({"--debug-lose-context", "10"});
  ASSERT_FALSE(lose.result.exitCode) << lose.err;
  EXPECT_EQ(lose.result.options.window.loseContextAtFrame, 10);
  EXPECT_EQ(defaults.result.options.window.loseContextAtFrame, 0);
  const Parsed help = parse({"--help"});
  EXPECT_EQ(help.out.find("--debug"), std::string::npos) << help.out;
}

// What ends the run at once: its code and the one line (or page) it prints.
TEST(CommandLineTest, HelpVersionAndBadFlagsEndTheRun) {
  struct Case {
    std::vector<const char*> args;
    int code;
    const char* says;  // in the output for 0, in the single error line for 2
  };
  const Case cases[] = {
      {{"--version"}, 0, "Ridgeline Ops 0."},
      {{"--help"}, 0, "--resolution"},
      {{"--bogus"}, 2, "--bogus"},
      {{"--resolution", "0x720"}, 2, "0x720"},
      {{"--resolution=-1280x720"}, 2, "-1280x720"},
      {{"--resolution", "wide"}, 2, "WIDTHxHEIGHT"},
      {{"--frame-cap", "45"}, 2, "45"},
      {{"--windowed", "--fullscreen"}, 2, "--fullscreen"},
      {{"--frames", "0"}, 2, "--frames"},
      {{"--hud-scale", "3"}, 2, "--hud-scale"},
      {{"--hud-scale", "big"}, 2, "--hud-scale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Parsed p = parse(c.args);
    // Dereferencing an empty optional is undefined, so the test stops here before the code is
    // read.
    ASSERT_TRUE(p.result.exitCode);
    EXPECT_EQ(*p.result.exitCode, c.code);
    if (c.code == 0) {
      EXPECT_NE(p.out.find(c.says), std::string::npos) << p.out;
      EXPECT_TRUE(p.err.empty()) << p.err;
    } else {
      EXPECT_EQ(lineCount(p.err), 1) << p.err;
      EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }
  }
}

TEST(CommandLineTest, ResolutionsAreWholeSizesOfAtLeastOnePixel) {
  std::string why;
  const std::optional<Resolution> ok = parseResolution("800x600", why);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->width, 800);
  EXPECT_EQ(ok->height, 600);
  // The last two are about size: 99999999999 does not fit a 32-bit int, while 20000x20000 does and
  // must still be refused, so overflow is not the only upper limit.
  for (const char* bad : {"", "800", "800x", "x600", "800x600x2", "0x0", "-1x5", "1.5x2",
                          "99999999999x2", "20000x20000"}) {
    SCOPED_TRACE(bad);
    // Emptied each round, so a reason left by the previous string cannot satisfy the check below.
    why.clear();
    EXPECT_FALSE(parseResolution(bad, why));
    EXPECT_FALSE(why.empty());
  }
}

// Without a display the executable says so once and runs the headless demo, as before;
// an unknown flag is one line and exit code 2.
TEST(CommandLineExecutable, NoDisplayFallsBackToTheDemoAndBadFlagsExitTwo) {
  const std::string dir = ::testing::TempDir();
  const std::string log = dir + "/no-display.txt";
  const std::string binary = RIDGELINE_BINARY;
  // env -u drops the display variables for the child only, so the fallback is reached on a desktop
  // too. The log redirection comes before 2>&1, which sends both streams to the file.
  const std::string demo = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + binary +
                           " --scene 1 --demo-seconds 0.2 --data-dir " + dir +
                           "/no-display-save --fresh-save > " + log + " 2>&1";
  const int status = std::system(demo.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  int saying = 0;
  for (std::string line; std::getline(text, line);) {
    saying += line.find("running the headless demo") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(saying, 1) << text.str();
  // getline moved only the read position; str() still returns the whole log.
  EXPECT_NE(text.str().find("scene \"Mission1\" loaded"), std::string::npos)
      << "--scene reaches the demo: " << text.str();

  const int bad = std::system((binary + " --bogus > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(bad), 2);
}

}  // namespace
}  // namespace rl::test
