/*
 * Checks that the packed DOS date and time words become decimal numbers, and that comparing those
 * numbers gives the order of the stamps. A helper packs calendar fields into the two words, so
 * that the expectations can be written as plain dates.
 */
#include "dos_services/stamp_key.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

// Takes years 1980 to 2107, as seven bits hold the year. Halving drops an odd second, so 10:00:01
// packs like 10:00:00 and counts as equally new in Ordering.
StampKey Key(int y, int m, int d, int h, int mi, int s) {
  return MakeStampKey(uint16_t((y - 1980) << 9 | m << 5 | d),
                      uint16_t(h << 11 | mi << 5 | s / 2));
}

TEST(StampKeyTest, ReadsAsDecimalNumbers) {
  StampKey k = Key(2024, 12, 31, 23, 59, 58);
  EXPECT_EQ(k.date, 20241231u);
  EXPECT_EQ(k.time, 235958u);
  // Fields are taken as they stand: month 15, day 31, hour 31, minute 63.
  StampKey odd = MakeStampKey(0xFFFF, 0xFFFF);
  EXPECT_EQ(odd.date, (1980u + 127u) * 10000u + 15u * 100u + 31u);
  // The seconds field 31 doubles to 62, which gives 316362.
  EXPECT_EQ(odd.time, 31u * 10000u + 63u * 100u + 62u);
}

TEST(StampKeyTest, Ordering) {
  struct Case {
    StampKey a, b;
    bool a_at_least_as_new;
  } cases[] = {
      {Key(2024, 1, 1, 10, 0, 0), Key(2024, 1, 1, 10, 0, 0), true},
      {Key(2024, 1, 1, 10, 0, 0), Key(2024, 1, 1, 10, 0, 1), true},  // step
      {Key(2024, 1, 1, 10, 0, 2), Key(2024, 1, 1, 10, 0, 0), true},
      {Key(2024, 1, 1, 10, 0, 0), Key(2024, 1, 1, 10, 0, 2), false},
      {Key(2024, 1, 1, 11, 0, 0), Key(2024, 1, 1, 10, 0, 0), true},
      {Key(2025, 1, 1, 0, 0, 0), Key(2024, 12, 31, 23, 59, 58), true},
      {Key(2024, 12, 31, 23, 59, 58), Key(2025, 1, 1, 0, 0, 0), false},
      {Key(2000, 1, 1, 0, 0, 0), Key(1999, 12, 31, 23, 59, 58), true},
      {Key(1990, 1, 1, 0, 0, 0), Key(1989, 12, 31, 23, 59, 58), true},
      {Key(2024, 1, 2, 1, 0, 0), Key(2024, 1, 1, 23, 0, 0),
       true},  // date first
      {Key(1980, 1, 1, 0, 0, 0), StampKey{}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AtLeastAsNew(c.a, c.b), c.a_at_least_as_new)
        << c.a.date << " " << c.a.time << " vs " << c.b.date << " " << c.b.time;
  }
}

}  // namespace
}  // namespace tovrel
