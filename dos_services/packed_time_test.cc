/*
 * Checks PackUtc against a table of moments, including a leap day, odd seconds and both ends of
 * the range, where the result is clamped.
 */
#include "dos_services/packed_time.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

// Years count from 1980, above the month and day: 2000-02-29 gives 20 << 9 | 2 << 5 | 29 = 10333.
uint16_t Date(int y, int m, int d) {
  return uint16_t((y - 1980) << 9 | m << 5 | d);
}
uint16_t Time(int h, int mi, int s) {
  // Seconds are held in steps of two: 1704103201 is 10:00:01, expected as 10:00:00.
  return uint16_t(h << 11 | mi << 5 | s / 2);
}

TEST(PackedTimeTest, Table) {
  struct Case {
    int64_t unix_seconds;
    uint16_t date, time;
  } cases[] = {
      {315532800, Date(1980, 1, 1), Time(0, 0, 0)},
      {0, Date(1980, 1, 1), Time(0, 0, 0)},  // before 1980: clamped
      {-5000000000LL, Date(1980, 1, 1), Time(0, 0, 0)},
      {315532799, Date(1980, 1, 1), Time(0, 0, 0)},
      {946684799, Date(1999, 12, 31), Time(23, 59, 58)},  // odd second
      {946684800, Date(2000, 1, 1), Time(0, 0, 0)},
      {951782400, Date(2000, 2, 29), Time(0, 0, 0)},  // leap day
      {1704103201, Date(2024, 1, 1), Time(10, 0, 0)},
      {1704103202, Date(2024, 1, 1), Time(10, 0, 2)},
      {4354819199LL, Date(2107, 12, 31), Time(23, 59, 58)},
      {4354819200LL, Date(2107, 12, 31), Time(23, 59, 58)},  // past the end
      {99999999999LL, Date(2107, 12, 31), Time(23, 59, 58)},
  };
  for (const Case& c : cases) {
    PackedTime p = PackUtc(c.unix_seconds);
    // The input is printed on failure to tell which row it was.
    EXPECT_EQ(p.date, c.date) << c.unix_seconds;
    EXPECT_EQ(p.time, c.time) << c.unix_seconds;
  }
}

}  // namespace
}  // namespace tovrel
