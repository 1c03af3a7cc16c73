/*
 * Checks two things the readers of JSON rely on: that a growing object moves its values without
 * copying them, and that parseJson refuses documents that are malformed, hold numbers beyond a
 * double or nest too deeply, giving the reason.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Json.h"

namespace rl {
namespace {

TEST(JsonTest, SubtreesMoveRatherThanCopyAsTheirObjectGrows) {
  // A copied subtree gets new storage; a moved one keeps its own. The first key's list
  // must keep its storage however many keys come after it.
  Json object = Json::object();
  object["waypoints"] = Json::array({1, 2, 3});
  // Points to the list's own heap storage, which a move hands over and a copy would allocate anew.
  const Json::array_t* storage = object["waypoints"].get_ptr<const Json::array_t*>();
  // Enough keys to make the object outgrow its storage several times.
  for (int i = 0; i < 200; ++i) {
    object["key" + std::to_string(i)] = Json::array({i});
    ASSERT_EQ(object["waypoints"].get_ptr<const Json::array_t*>(), storage) << "after key " << i;
  }
  EXPECT_EQ(object.begin().key(), "waypoints") << "keys stay in the order they came";
  EXPECT_EQ(object.size(), 201u);
}

std::string repeated(int n, std::string_view text) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += text;
  }
  return out;
}

TEST(JsonTest, DocumentsTheReadersCannotUseAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;  // part of the reason; null when the document is accepted
  };
  const int limit = kMaxJsonDepth;
  // The line in a depth error is where the limit is passed: two levels open on the first two
  // lines, and the 255th object on the third makes 257. In the last row the escaped quote must not
  // end the text, or the brackets after it would be counted.
  const Case cases[] = {
      {"largest double", "[1.7976931348623157e308, -4.9e-324]", nullptr},
      {"number beyond a double", R"({"a": 1e999})", "malformed JSON"},
      {"negative number beyond a double", "[-2e308]", "malformed JSON"},
      {"syntax error", R"({"a": )", "malformed JSON"},
      {"lists at the limit", repeated(limit, "[") + repeated(limit, "]"), nullptr},
      {"lists past the limit", repeated(limit + 1, "[") + repeated(limit + 1, "]"),
       "nested deeper than 256 lists and objects (line 1)"},
      {"objects past the limit, on the third line",
       "{\"a\":\n[\n" + repeated(limit, "{\"b\": ") + "0" + repeated(limit, "}") + "]}",
       "(line 3)"},
      {"brackets inside text do not count",
       "[\"" + repeated(limit + 1, "[{") + "\\\"" + repeated(limit, "[") + "\"]", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json out;
    std::string error;
    const bool ok = parseJson(c.text, out, error);
    if (c.error == nullptr) {
      EXPECT_TRUE(ok) << error;
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace rl
