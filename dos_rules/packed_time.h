// DOS packed last-write date and time, as a host makes them from its own
// file times. Stamps are weighed by their stamp key (stamp_key.h).
#ifndef TOVREL_DOS_RULES_PACKED_TIME_H_
#define TOVREL_DOS_RULES_PACKED_TIME_H_

#include <cstdint>

namespace tovrel {

struct PackedTime {
  uint16_t date = 0;  // year-1980 << 9 | month << 5 | day
  uint16_t time = 0;  // hour << 11 | minute << 5 | seconds / 2
};

// Packs a moment given in seconds since 1970-01-01 00:00:00 UTC. Odd seconds
// round down; moments outside what the format holds (1980-01-01 00:00:00 to
// 2107-12-31 23:59:58) pack as its nearest end.
PackedTime PackUtc(int64_t unix_seconds);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_PACKED_TIME_H_
