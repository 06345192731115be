#include "dos_rules/stamp_key.h"

#include <gtest/gtest.h>

#include "dos_rules/packed_time.h"

namespace tovrel {
namespace {

// Packed values are written out, so that the cases do not lean on the
// packing that they check.
TEST(StampKeyTest, ReadsAsDecimalNumbers) {
  struct Case {
    uint16_t date, time;
    uint32_t date_key, time_key;
  } cases[] = {
      {0x0021, 0x0000, 19800101, 0},       // 1980-01-01 00:00:00
      {0x5821, 0x5000, 20240101, 100000},  // 2024-01-01 10:00:00
      {0x5821, 0x5001, 20240101, 100002},  // one two-second step later
      {0x599F, 0xBF7D, 20241231, 235958},  // 2024-12-31 23:59:58
      // Fields as they stand: month 15, hour 31, minute 63, 62 seconds.
      {0xFFFF, 0xFFFF, 21071531, 316362},
      {0x0000, 0x0000, 19800000, 0},
  };
  for (const Case& c : cases) {
    StampKey key = MakeStampKey(c.date, c.time);
    EXPECT_EQ(key.date, c.date_key) << std::hex << c.date;
    EXPECT_EQ(key.time, c.time_key) << std::hex << c.time;
  }
}

TEST(StampKeyTest, Ordering) {
  struct Case {
    StampKey a, b;
    bool a_at_least_as_new;
  } cases[] = {
      {{20240101, 100000}, {20240101, 100000}, true},  // equal
      {{20240101, 100002}, {20240101, 100000}, true},
      {{20240101, 100000}, {20240101, 100002}, false},
      {{20240101, 110000}, {20240101, 100000}, true},
      {{20250101, 0}, {20241231, 235958}, true},  // across a year
      {{20241231, 235958}, {20250101, 0}, false},
      {{20000101, 0}, {19991231, 235958}, true},
      {{19900101, 0}, {19891231, 235958}, true},
      {{20240102, 10000}, {20240101, 230000}, true},  // the date first
      {{20240101, 230000}, {20240102, 10000}, false},
      {{19800101, 0}, {}, true},  // against the key that a scan starts from
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AtLeastAsNew(c.a, c.b), c.a_at_least_as_new)
        << c.a.date << " " << c.a.time << " vs " << c.b.date << " " << c.b.time;
  }
}

// A host's file time as the driver weighs it: seconds since the epoch,
// packed, then keyed.
TEST(StampKeyTest, FromHostTime) {
  struct Case {
    int64_t unix_seconds;
    uint32_t date_key, time_key;
  } cases[] = {
      {1704103200, 20240101, 100000},
      {1704103201, 20240101, 100000},  // within one two-second step
      {1704103202, 20240101, 100002},
      {1735689599, 20241231, 235958},
      {1735689600, 20250101, 0},
      {0, 19800101, 0},
  };
  for (const Case& c : cases) {
    PackedTime packed = PackUtc(c.unix_seconds);
    StampKey key = MakeStampKey(packed.date, packed.time);
    EXPECT_EQ(key.date, c.date_key) << c.unix_seconds;
    EXPECT_EQ(key.time, c.time_key) << c.unix_seconds;
  }
}

}  // namespace
}  // namespace tovrel
