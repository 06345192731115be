#include "dos_rules/packed_time.h"

namespace tovrel {

namespace {

// 1980-01-01 and 2108-01-01, in seconds since the Unix epoch.
constexpr int64_t kFirst = 315532800;
constexpr int64_t kPastLast = 4354819200;

}  // namespace

PackedTime PackUtc(int64_t unix_seconds) {
  if (unix_seconds < kFirst) unix_seconds = kFirst;
  if (unix_seconds >= kPastLast) unix_seconds = kPastLast - 2;
  int64_t days = unix_seconds / 86400;
  int64_t secs = unix_seconds % 86400;

  // Civil date from a day count (proleptic Gregorian, era of 400 years).
  int64_t z = days + 719468;
  int64_t era = z / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t day = doy - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);

  PackedTime packed;
  packed.date = uint16_t(((year - 1980) << 9) | (month << 5) | day);
  packed.time = uint16_t(((secs / 3600) << 11) | ((secs / 60 % 60) << 5) |
                         (secs % 60 / 2));
  return packed;
}

}  // namespace tovrel
