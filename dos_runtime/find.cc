#include "dos_runtime/find.h"

#include "dos_runtime/int21.h"

namespace tovrel::dos {

namespace {

// The transfer area is set before every call, since the command processor
// and other searches move it.
uint16_t Search(uint8_t function, const char* mask, int attributes,
                FindArea* area) {
  Registers r;
  r.ax = 0x1A00;
  r.dx = Near(area);
  Int21(&r);
  r = {};
  r.ax = static_cast<uint16_t>(function << 8);
  r.cx = static_cast<uint16_t>(attributes);
  r.dx = Near(mask);
  Int21(&r);
  return r.carry ? r.ax : 0;
}

}  // namespace

uint16_t FindFirstFile(const char* mask, int attributes, FindArea* area) {
  return Search(0x4E, mask, attributes, area);
}

uint16_t FindNextFile(FindArea* area) { return Search(0x4F, "", 0, area); }

}  // namespace tovrel::dos
