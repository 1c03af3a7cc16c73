/*
 * Reads values of every kind listed below as an int and checks which are accepted and what they
 * become, above all at the edges of the int range.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace rl {
namespace {

TEST(ValueTest, AWholeNumberArgumentTakesOnlyNumbersThatFitOne) {
  struct Case {
    const char* name;
    Value value;
    bool read;
    int expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Floats just below 2^31 lie 128 apart, so 2147483520 is the last one that fits, while -2^31 is
  // itself an int and must be accepted.
  const std::vector<Case> cases = {
      {"whole number", 7, true, 7},
      {"number, cut toward zero", -3.9f, true, -3},
      {"switch", true, true, 1},
      {"largest float below 2^31", 2147483520.0f, true, 2147483520},
      {"smallest whole number", -2147483648.0f, true, std::numeric_limits<int>::min()},
      {"2^31 is one past the largest", 2147483648.0f, false, 0},
      {"ten billion", 1e10f, false, 0},
      {"minus ten billion", -1e10f, false, 0},
      {"infinity", inf, false, 0},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), false, 0},
      {"text", std::string("3"), false, 0},
      {"nothing", std::monostate{}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int out = 0;
    EXPECT_EQ(valueAs(c.value, out), c.read);
    // After a refusal the test asks nothing of out.
    if (c.read) {
      EXPECT_EQ(out, c.expected);
    }
  }
}

}  // namespace
}  // namespace rl
