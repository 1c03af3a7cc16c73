/*
 * Runs the built combine tool as its own process on scene files in a temporary folder and checks
 * what it leaves behind. The main tests place the scene in an engine, record world positions, run
 * the tool, which rewrites the file in place, then place the scene again in a new engine and
 * compare. The recording therefore has to come before the run. Refused input is checked by exit
 * status, a single line of error output and unchanged bytes. The closing test starts no process:
 * it parses the game's data files and writes them back in their own layout.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Bootstrap.h"
#include "app/CombineCommand.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempFolder.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, which the byte-for-byte comparisons rely on.
// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A newline ends a line rather than starting another, so two lines that both end in a newline give
// two entries and no empty third. Empty text gives none, and a last line without a newline still
// counts.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end - start));
    // After the last line, end is npos, and npos + 1 would wrap to 0 and start the loop over, so
    // that case jumps to the end of the text.
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

struct ToolRun {
  // No exit status is negative, so -1 marks a run that has not finished.
  int status = -1;
  std::string out;
  std::string err;
};

/// A data folder of its own holding a copy of the small yard, and the tool run on it.
class CombineCommandTest : public ::testing::Test {
 protected:
  CombineCommandTest() {
    fs::create_directories(folder / "templates");
    fs::copy_file(fs::path(RIDGELINE_TEST_DATA) / "combine/templates/CombineYard.json", yard);
  }

  ToolRun run(const std::string& args) {
    // The shell splits args into words and sends the two streams to separate files, so a test can
    // require either one to be empty. Each run overwrites both files.
    const std::string command = std::string(RIDGELINE_TOOLS_BINARY) + " " + args + " > " +
                                (folder / "out.txt").string() + " 2> " +
                                (folder / "err.txt").string();
    ToolRun r;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS takes the 2 out of it.
    r.status = WEXITSTATUS(std::system(command.c_str()));
    r.out = readFile(folder / "out.txt");
    r.err = readFile(folder / "err.txt");
    return r;
  }

  /// The yard as the game places it, from the file as it now is.
  struct Placed {
    Engine engine;
    SceneObject* root = nullptr;
    explicit Placed(const fs::path& dataRoot) : engine(EngineConfig{dataRoot, 1}) {
      LaunchOptions options;
      options.dataRoot = dataRoot;
      options.platform.memorySave = true;
      bootstrap(engine, options);
      SceneObject* original = engine.templates().get("CombineYard");
      // root stays null when no template of that name was loaded, which is why the yard test
      // asserts on it before going on.
      root = original ? engine.spawn(*original, Vec3(0), kIdentity) : nullptr;
    }
  };

  // Declared before yard, whose initial value is built from it; members are initialised in the
  // order they are declared.
  test::TempFolder folder{"combine"};
  fs::path yard = folder / "templates/CombineYard.json";
};

/// World positions of every vertex a renderer below `object` draws, child by child.
std::vector<Vec3> worldVertices(const std::vector<SceneObject*>& objects) {
  std::vector<Vec3> out;
  // Vertices are appended in the order of the list. Each object must exist and carry a filter with
  // a mesh.
  for (SceneObject* o : objects) {
    const Mesh& m = *o->component<MeshFilter>()->mesh;
    for (const Vec3& v : m.vertices) {
      out.push_back(o->transform().transformPoint(v));
    }
  }
  return out;
}

TEST_F(CombineCommandTest, CombinedYardLooksTheSameAndKeepsItsColliders) {
  std::vector<Vec3> before;
  {
    // The braces end this engine before the tool rewrites the file.
    Placed p(folder.path());
    ASSERT_NE(p.root, nullptr);
    // Wall, roof, crate is the order in which the combined mesh has to hold them, because the
    // comparison below goes index by index.
    before = worldVertices({p.engine.find("/Yard/Sheds/Wall"), p.engine.find("/Yard/Sheds/Roof"),
                            p.engine.find("/Yard/Sheds/Crate")});
  }
  const ToolRun r = run("combine " + yard.string() + " /Yard/Sheds[1]");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("3 meshes, 72 vertices, 2 submeshes in 1 group"), std::string::npos)
      << r.out;

  // A new engine reads the rewritten file, whereas the earlier one had loaded it as it was before
  // the run.
  Placed p(folder.path());
  ASSERT_NE(p.root, nullptr);
  SceneObject* sheds = p.engine.find("/Yard/Sheds");
  ASSERT_NE(sheds, nullptr);
  const Mesh& m = *sheds->component<MeshFilter>()->mesh;
  const std::vector<Vec3> after = worldVertices({sheds});
  // Equal sizes keep the indexing below in range, and the test stops here if a mesh was lost or
  // taken twice.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_NEAR(glm::length(after[i] - before[i]), 0, 1e-3f) << "vertex " << i;
  }
  // Grey (the wall and the crate) and red (the roof), each one submesh.
  const auto& materials = sheds->component<MeshRenderer>()->materials;
  ASSERT_EQ(m.subMeshCount(), 2);
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0]->color, (Color{0.58f, 0.56f, 0.52f, 1}));
  EXPECT_EQ(materials[1]->color, (Color{0.55f, 0.24f, 0.16f, 1}));
  // The sizes count indices, three to a triangle: 72 are the 24 triangles of wall and crate
  // together, 36 the 12 of the roof.
  EXPECT_EQ(m.triangles(0).size(), 72u);
  EXPECT_EQ(m.triangles(1).size(), 36u);

  // Children keep what shots and footsteps need; a mesh-only one is gone; one drawn
  // without shadows and an object with no mesh are as they were.
  struct Child {
    const char* path;
    bool exists;
    // Stands for the filter and the renderer together, which are expected to be both present or
    // both absent.
    bool mesh;
    bool collider;
    const char* tag;
  };
  for (const Child& c : {Child{"/Yard/Sheds/Wall", true, false, true, "Concrete"},
                         Child{"/Yard/Sheds/Crate", true, false, true, "Wood"},
                         Child{"/Yard/Sheds/Roof", false, false, false, ""},
                         Child{"/Yard/Sheds/Vent", true, true, false, "Untagged"},
                         Child{"/Yard/Sheds/Trigger", true, false, true, "Untagged"},
                         Child{"/Yard/Empty/Post", true, false, true, "Untagged"},
                         Child{"/Yard/Lone/Rock", true, true, false, "Untagged"}}) {
    SCOPED_TRACE(c.path);
    SceneObject* o = p.engine.find(c.path);
    ASSERT_EQ(o != nullptr, c.exists);
    // Roof is meant to be missing, so there is no object for the remaining checks to look at.
    if (o == nullptr) {
      continue;
    }
    EXPECT_EQ(o->component<MeshFilter>() != nullptr, c.mesh);
    EXPECT_EQ(o->component<MeshRenderer>() != nullptr, c.mesh);
    EXPECT_EQ(o->component<BoxCollider>() != nullptr, c.collider);
    EXPECT_EQ(o->tag(), c.tag);
  }
}

/// Scene data of a piece of `count` vertices in a row, one triangle, at `x`.
std::string pieceJson(const std::string& name, int count, float x, bool collider) {
  std::string j = "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(x) +
                  ", 0, 0], \"components\": [{\"type\": \"MeshFilter\", \"fields\": {\"mesh\": "
                  "{\"vertices\": [";
  for (int i = 0; i < count; ++i) {
    // Rows of 100: vertex 101 lands at (1, 1, 0). The triangle 0, 1, 100 has its corners at (0,
    // 0), (1, 0) and (0, 1), so count must be above 100 for its last index to exist.
    j += (i ? ", [" : "[") + std::to_string(i % 100) + ", " + std::to_string(i / 100) + ", 0]";
  }
  j += "], \"submeshes\": [[0, 1, 100]]}}}, {\"type\": \"MeshRenderer\"}";
  if (collider) {
    j += ", {\"type\": \"BoxCollider\"}";
  }
  return j + "]}";
}

TEST_F(CombineCommandTest, TooManyVerticesSplitIntoGroupsAtTheTopOfTheTemplate) {
  // Three pieces of 30,000 vertices under a placed, turned pit: the first goes into one
  // group by itself, the other two into a second group that holds them combined.
  std::string quarry =
      R"({"name": "Quarry", "children": [{"name": "Pit", "position": [5, 1, 0], "rotation": [0, 90, 0], "children": [)";
  // All three make 90,000 vertices, too many for one mesh, while B and C make 60,000, which fits.
  // C has a collider to leave behind after combining and B has nothing but its mesh.
  quarry += pieceJson("A", 30000, 0, true) + ", " + pieceJson("B", 30000, 10, false) + ", " +
            pieceJson("C", 30000, 20, true) + "]}, {\"name\": \"Gate\"}]}";
  // The unnamed stream closes at the end of this statement, so the file is complete before an
  // engine reads it.
  std::ofstream(folder / "templates/Quarry.json") << quarry;
  std::vector<Vec3> before;
  {
    Placed p(folder.path());
    SceneObject* q = p.engine.templates().get("Quarry");
    ASSERT_NE(q, nullptr);
    SceneObject* placed = p.engine.spawn(*q, Vec3(0), kIdentity);
    for (const char* piece : {"Pit/A", "Pit/B", "Pit/C"}) {
      SceneObject* o = placed->findChild(piece);
      ASSERT_NE(o, nullptr);
      // Vertex 101 is at (1, 1, 0) within the piece, away from its origin, so a wrong turn of the
      // pit would show as well as a wrong shift.
      before.push_back(
          o->transform().transformPoint(o->component<MeshFilter>()->mesh->vertices[101]));
    }
  }
  const ToolRun r = run("combine " + (folder / "templates/Quarry.json").string() + " /Quarry/Pit");
  ASSERT_EQ(r.status, 0) << r.err;
  // The group holding just A is reported as left alone and does not turn the run into a failure.
  EXPECT_NE(r.out.find("2 meshes, 60000 vertices, 1 submeshes in 1 group, 1 left as they were"),
            std::string::npos)
      << r.out;

  Placed p(folder.path());
  SceneObject* q = p.engine.templates().get("Quarry");
  ASSERT_NE(q, nullptr);
  SceneObject* placed = p.engine.spawn(*q, Vec3(0), kIdentity);
  std::vector<std::string> names;
  for (Transform* t : placed->transform().children()) {
    names.push_back(t->object().name());
  }
  // Pit stood before Gate in the file; its two groups now follow Gate, the one with a single piece
  // first.
  EXPECT_EQ(names, (std::vector<std::string>{"Gate", "Pit", "Pit"}));
  SceneObject& lone = placed->transform().child(1)->object();
  SceneObject& pair = placed->transform().child(2)->object();
  ASSERT_EQ(lone.transform().childCount(), 1);
  SceneObject* a = lone.findChild("A");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->component<MeshFilter>(), nullptr);  // left as it was
  EXPECT_NEAR(
      glm::length(a->transform().transformPoint(a->component<MeshFilter>()->mesh->vertices[101]) -
                  before[0]),
      0, 1e-3f);
  ASSERT_NE(pair.component<MeshFilter>(), nullptr);
  const Mesh& m = *pair.component<MeshFilter>()->mesh;
  ASSERT_EQ(m.vertexCount(), 60000);
  EXPECT_NEAR(glm::length(pair.transform().transformPoint(m.vertices[101]) - before[1]), 0, 1e-3f);
  // B fills the first 30,000 places, so vertex 101 of C is found at 30,000 + 101.
  EXPECT_NEAR(glm::length(pair.transform().transformPoint(m.vertices[30101]) - before[2]), 0,
              1e-3f);
  // The collider of C stays, in its place; B held only its mesh and is gone.
  EXPECT_EQ(pair.findChild("B"), nullptr);
  SceneObject* c = pair.findChild("C");
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->component<BoxCollider>(), nullptr);
  EXPECT_EQ(c->component<MeshFilter>(), nullptr);
  // C sits 20 along X inside the pit. The quarter turn about Y sends that to -20 along Z, and the
  // pit's own (5, 1, 0) is added.
  EXPECT_NEAR(glm::length(c->transform().position() - Vec3(5, 1, -20)), 0, 1e-3f);
}

TEST_F(CombineCommandTest, BadInputIsOneLineAndTheFileIsUnchanged) {
  // A yard whose one piece is more than a combined mesh holds, beside a small one.
  {
    std::string big = R"({"name": "Quarry", "children": [{"name": "Pit", "children": [)";
    big +=
        R"({"name": "Rock", "components": [{"type": "MeshFilter", "fields": {"mesh": {"vertices": [)";
    // Splitting shares whole pieces out between groups, so it cannot help with 65,001 vertices in
    // a single piece.
    for (int i = 0; i < 65001; ++i) {
      big += (i ? ", [" : "[") + std::to_string(i % 100) + ", " + std::to_string(i / 100) + ", 0]";
    }
    big += R"(], "submeshes": [[0, 1, 2]]}}}, {"type": "MeshRenderer"}]}, )";
    big +=
        R"({"name": "Pebble", "components": [{"type": "MeshFilter", "fields": {"primitive": "box"}}, {"type": "MeshRenderer"}]}]}]})";
    std::ofstream(folder / "templates/Quarry.json") << big;
  }
  const fs::path quarry = folder / "templates/Quarry.json";
  struct Case {
    std::string args;
    // 1 is for input that cannot be combined, 2 for a command line that lacks an argument.
    int status;
    const char* line;
    // The file whose bytes must not change. Nowhere.json does not exist, so the yard is watched in
    // that case.
    fs::path untouched;
  };
  const std::vector<Case> cases = {
      {"combine " + (folder / "templates/Nowhere.json").string() + " /Yard/Sheds", 1,
       "Nowhere.json: no such file", yard},
      {"combine " + yard.string() + " /Yard/Barn", 1,
       "templates/CombineYard.json: no object at /Yard/Barn", yard},
      {"combine " + yard.string() + " Sheds", 1, "no object at Sheds", yard},
      {"combine " + yard.string() + " /Yard/Sheds[2]", 1, "no object at /Yard/Sheds[2]", yard},
      {"combine " + yard.string() + " /Yard/Stall", 1, "/Yard/Stall/Lamp carries AudioSource",
       yard},
      {"combine " + yard.string() + " /Yard/Empty", 1, "no mesh below the object", yard},
      {"combine " + quarry.string() + " /Quarry/Pit", 1,
       "the mesh of /Quarry/Pit/Rock holds 65001 vertices", quarry},
      {"combine " + yard.string(), 2, "expected \"combine SCENE OBJECT\"", yard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Read again for each case, so a case that altered the file does not make the next one fail
    // too.
    const std::string before = readFile(c.untouched);
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = linesOf(r.err);
    // Exactly one line is wanted, and the assertion also makes lines[0] below valid.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    EXPECT_EQ(readFile(c.untouched), before);
  }
}

// The files the tool rewrites: the missions' levels and scenes. Read and written back
// unchanged, each is the same text, so a combine's change is all its diff shows.
TEST(CombineLayoutTest, LevelsAndMissionsComeBackByteForByte) {
  // Two levels above the test data and then into data: /a/b/c would lead to /a/data.
  const fs::path data = fs::path(RIDGELINE_TEST_DATA).parent_path().parent_path() / "data";
  for (const char* file :
       {"templates/OutpostLevel.json", "templates/DesertCampLevel.json",
        "templates/FactoryLevel.json", "templates/VillageLevel.json", "templates/HarbourLevel.json",
        "scenes/Mission1.json", "scenes/Mission2.json", "scenes/Mission3.json",
        "scenes/Mission4.json", "scenes/Mission5.json"}) {
    SCOPED_TRACE(file);
    const std::string text = readFile(data / file);
    Json doc;
    std::string why;
    ASSERT_TRUE(parseJson(text, doc, why)) << why;
    const std::string written = writeInLayoutOf(doc, text);
    size_t differ = 0;
    // Counts the equal bytes from the start. Stopping at the end of the shorter text keeps both
    // reads in range and leaves differ no larger than either size, as the substr calls below need.
    while (differ < text.size() && differ < written.size() && text[differ] == written[differ]) {
      ++differ;
    }
    EXPECT_EQ(written.size(), text.size());
    // This alone would pass if the written text had extra bytes at its end; the size check above
    // catches that. The message starts 40 bytes before the difference, or at the beginning when
    // there are fewer.
    EXPECT_EQ(differ, text.size())
        << "first difference: \"" << text.substr(differ > 40 ? differ - 40 : 0, 80)
        << "\" became \"" << written.substr(differ > 40 ? differ - 40 : 0, 80) << "\"";
  }
}

}  // namespace
}  // namespace rl
