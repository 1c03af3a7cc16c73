/*
 * Exercises resource loading against a temporary data root written afresh for each test. Names are
 * resolved below the root's "resources" folder: texts come back as strings, pictures as handles
 * with a path and, where the header can be read, a size. The remaining tests cover paths that lead
 * outside that folder, missing resources, and the service as installed on an engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PlatformModules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

/// A data root with a few resources of each kind, removed afterwards.
class ResourceFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    put("Localization/DefaultLanguage.txt", "a = b\n");
    put("notes", "plain");
    put("UI/Flag.png", png(64, 32));
    put("UI/Photo.jpg", "\xff\xd8\xff\xe0 not decoded");
    put("UI/Broken.png", "\x89PNG");
    // Lies in the data root beside "resources", not in it, so a path has to leave the folder to
    // reach it.
    std::ofstream(root_ / "secret.txt") << "outside";
  }
  void put(const std::string& path, const std::string& bytes) {
    const fs::path file = root_ / "resources" / path;
    // Opening a file for writing does not create its folders, so they have to be made first.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // Builds just the start of a PNG, without pixel data, which is enough to read a size from. Width
  // and height are written highest byte first: 64 becomes 00 00 00 40.
  static std::string png(uint32_t w, uint32_t h) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal contains zero bytes; without it the string would end
    // at the first of them.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h}) {
      for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((v >> shift) & 0xff);
      }
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
  }

  rl::test::TempFolder folder_{"res"};
  // Initialised from folder_, so it must stay declared after it.
  const fs::path& root_ = folder_.path();
};

}  // namespace

TEST_F(ResourceFolder, TextsLoadWithOrWithoutTheirExtension) {
  rl::Resources resources(root_);
  EXPECT_EQ(resources.loadText("Localization/DefaultLanguage"), "a = b\n");
  EXPECT_EQ(resources.loadText("Localization/DefaultLanguage.txt"), "a = b\n");
  EXPECT_EQ(resources.loadText("notes"), "plain");
}

TEST_F(ResourceFolder, PicturesAreHandlesWithNamePathAndPngSize) {
  rl::Resources resources(root_);
  const auto flag = resources.loadSprite("UI/Flag");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->name, "Flag");
  // The handle records the file that was found, extension included, relative to the resources
  // folder.
  EXPECT_EQ(flag->path, "UI/Flag.png");
  EXPECT_EQ(flag->width, 64);
  EXPECT_EQ(flag->height, 32);

  const auto photo = resources.loadTexture("UI/Photo");
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->path, "UI/Photo.jpg");
  EXPECT_FALSE(photo->hasSize());

  const auto broken = resources.loadSprite("UI/Broken.png");
  ASSERT_TRUE(broken);
  EXPECT_FALSE(broken->hasSize()) << "a cut-off header gives no size, not garbage";
}

TEST_F(ResourceFolder, PathsLeavingTheResourceFolderAreRefused) {
  // This name looks harmless, so checking the text of the path is not enough; where the link leads
  // has to be checked too.
  fs::create_symlink(root_ / "secret.txt", root_ / "resources" / "link");
  rl::Resources resources(root_);
  // Covers an absolute path, climbing out at the start or in the middle, naming the resources
  // folder itself, and the link.
  const std::vector<std::string> refused = {(root_ / "secret.txt").string(),
                                            "../secret",
                                            "../secret.txt",
                                            "UI/../../secret",
                                            "UI/..",
                                            "",
                                            "link"};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    rl::LogCapture log;
    EXPECT_FALSE(resources.loadText(path));
    EXPECT_FALSE(resources.loadSprite(path));
    // One refusal from each of the two loads above.
    EXPECT_EQ(log.count("refused"), 2);
  }
}

TEST_F(ResourceFolder, AMissingResourceGivesOneLineAndNothing) {
  rl::Resources resources(root_);
  rl::LogCapture log;
  EXPECT_FALSE(resources.loadText("Localization/Klingon"));
  EXPECT_EQ(log.count("no text \"Localization/Klingon\""), 1);
  EXPECT_FALSE(resources.loadTexture("UI/Nothing"));
  EXPECT_EQ(log.count("no texture \"UI/Nothing\""), 1);
  EXPECT_FALSE(resources.loadText("Localization/Klingon", rl::Resources::IfMissing::Quiet));
  // The quiet load still returns nothing but adds no line, so the two earlier ones are all there
  // is.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(ResourceFolder, TheInstalledServiceReadsTheEngineDataRoot) {
  // The engine gets the data root, not the resources folder; "notes" is found because the service
  // looks in "resources" below it.
  rl::Engine engine(rl::EngineConfig{root_, 7});
  rl::installResources(engine, {});
  ASSERT_NE(engine.service<rl::Resources>(), nullptr);
  EXPECT_EQ(engine.service<rl::Resources>()->loadText("notes"), "plain");
}
