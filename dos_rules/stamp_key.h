// The one measure of newness: a file's packed last-write date and time read
// as two decimal numbers, YYYYMMDD and HHMMSS.
#ifndef TOVREL_DOS_RULES_STAMP_KEY_H_
#define TOVREL_DOS_RULES_STAMP_KEY_H_

#include <cstdint>

namespace tovrel {

struct StampKey {
  uint32_t date = 0;
  uint32_t time = 0;
};

// The fields are taken as they stand, without a check that they form a
// real date or time.
StampKey MakeStampKey(uint16_t packed_date, uint16_t packed_time);

inline bool AtLeastAsNew(StampKey a, StampKey b) {
  return a.date > b.date || (a.date == b.date && a.time >= b.time);
}

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_STAMP_KEY_H_
