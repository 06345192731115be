#include "dos_rules/packed_time.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

// Packed values are written out, with the date and time they stand for.
TEST(PackedTimeTest, Table) {
  struct Case {
    int64_t unix_seconds;
    uint16_t date, time;
  } cases[] = {
      {315532800, 0x0021, 0x0000},  // 1980-01-01 00:00:00
      {0, 0x0021, 0x0000},          // before 1980: clamped
      {-5000000000LL, 0x0021, 0x0000},
      {315532799, 0x0021, 0x0000},
      {946684799, 0x279F, 0xBF7D},     // 1999-12-31 23:59:58, an odd second
      {946684800, 0x2821, 0x0000},     // 2000-01-01
      {951782400, 0x285D, 0x0000},     // 2000-02-29, a leap day
      {1704103201, 0x5821, 0x5000},    // 2024-01-01 10:00:00
      {1704103202, 0x5821, 0x5001},    // 10:00:02
      {4354819199LL, 0xFF9F, 0xBF7D},  // 2107-12-31 23:59:58
      {4354819200LL, 0xFF9F, 0xBF7D},  // past the end
      {99999999999LL, 0xFF9F, 0xBF7D},
  };
  for (const Case& c : cases) {
    PackedTime p = PackUtc(c.unix_seconds);
    EXPECT_EQ(p.date, c.date) << c.unix_seconds;
    EXPECT_EQ(p.time, c.time) << c.unix_seconds;
  }
}

}  // namespace
}  // namespace tovrel
