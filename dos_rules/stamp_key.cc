/*
 * Unpacks the bit fields by shift and mask and weights them into decimal places; seconds are
 * stored halved, hence the doubling.
 */
#include "dos_rules/stamp_key.h"

namespace tovrel {

StampKey MakeStampKey(uint16_t packed_date, uint16_t packed_time) {
  StampKey key;
  key.date = (1980u + (packed_date >> 9)) * 10000u +
             ((packed_date >> 5) & 0xFu) * 100u + (packed_date & 0x1Fu);
  key.time = (packed_time >> 11) * 10000u +
             ((packed_time >> 5) & 0x3Fu) * 100u + 2u * (packed_time & 0x1Fu);
  return key;
}

}  // namespace tovrel
