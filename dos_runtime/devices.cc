#include "dos_runtime/devices.h"

#include <cstdint>

#include "dos_runtime/int21.h"

namespace tovrel::dos {

bool IsInstalledDevice(const char name[8]) {
  // 52h gives the kernel's list of lists, which holds the NUL device's
  // header at 22h (DOS 3.1 and later); each header links to the next.
  uint16_t offset, segment;
  asm volatile(
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "movw %%es, %w1\n\t"
      "popw %%es"
      : "=b"(offset), "=r"(segment)
      : "a"(0x5200)
      : "memory", "cc");
  offset = static_cast<uint16_t>(offset + 0x22);
  // A broken chain could loop: no DOS has this many devices.
  for (int guard = 0; guard < 100 && offset != 0xFFFF; ++guard) {
    bool character = (PeekFar16(segment, offset + 4) & 0x8000) != 0;
    bool same = character;
    for (uint16_t i = 0; same && i < 8; ++i)
      same = PeekFar(segment, static_cast<uint16_t>(offset + 10 + i)) ==
             static_cast<uint8_t>(name[i]);
    if (same) return true;
    uint16_t next = PeekFar16(segment, offset);
    segment = PeekFar16(segment, offset + 2);
    offset = next;
  }
  return false;
}

}  // namespace tovrel::dos
