/*
 * Checks how numbers are turned into text, both one value against a pattern of zeros and several
 * values placed into numbered slots. Each case compares the whole string, and the last test also
 * expects three unreadable formats to leave exactly three warnings in the log.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "text/NumberFormat.h"

namespace rl {
namespace {

struct CustomCase {
  double value;
  const char* pattern;
  const char* shown;
};

TEST(NumberFormatTest, ZeroPatternsPadAndRoundHalvesAwayFromZero) {
  // 2.5 tells this rounding apart from half-to-even, which would give 02. -0.2 rounds to zero and
  // loses its sign.
  for (const CustomCase& c :
       {CustomCase{7, "00", "07"}, CustomCase{0, "00", "00"}, CustomCase{123, "00", "123"},
        CustomCase{59.7, "00", "60"}, CustomCase{59.4, "00", "59"}, CustomCase{2.5, "00", "03"},
        CustomCase{0.5, "0", "1"}, CustomCase{-3, "00", "-03"}, CustomCase{-0.2, "00", "00"},
        CustomCase{1.25, "0.0", "1.3"}, CustomCase{0.25, ".00", ".25"}}) {
    EXPECT_EQ(NumberFormat::custom(c.value, c.pattern), c.shown) << c.value << " as " << c.pattern;
  }
}

struct ClockCase {
  const char* format;
  double minutes;
  double seconds;
  const char* shown;
};

TEST(NumberFormatTest, ClockFormatsRoundTheSecondsButNotTheMinutes) {
  // Each slot is rounded on its own, so 59.7 seconds become 60 without carrying into the minutes.
  // Doubled braces come out as single ones.
  for (const ClockCase& c :
       {ClockCase{"{0:0}:{1:00}", 0, 59.7, "0:60"}, ClockCase{"{0:0}:{1:00}", 12, 5, "12:05"},
        ClockCase{"{0:0}:{1:00}", 1, 0.4, "1:00"}, ClockCase{"{0:00}:{1:00}", 3, 9.2, "03:09"},
        ClockCase{"{0:00}:{1:00}", 0, 0, "00:00"}, ClockCase{"{{{0}}} {1:00}", 4, 2, "{4} 02"}}) {
    EXPECT_EQ(NumberFormat::composite(c.format, {c.minutes, c.seconds}), c.shown) << c.format;
  }
}

TEST(NumberFormatTest, FormatsItCannotReadAreLoggedAndShowThePlainNumber) {
  LogCapture log;
  EXPECT_EQ(NumberFormat::custom(4.5, "#,##"), "4.5");
  EXPECT_TRUE(log.contains("number format \"#,##\""));
  EXPECT_EQ(NumberFormat::composite("{0:00}:{2:00}", {1, 2}), "01:");
  EXPECT_TRUE(log.contains("slot {2:00} names no argument"));
  EXPECT_EQ(NumberFormat::composite("{0:00", {1}), "{0:00");
  EXPECT_EQ(log.countAtLeast(LogLevel::Warning), 3);
}

}  // namespace
}  // namespace rl
