/*
 * Reads and copies the environment byte by byte, since the block lies in a segment of its own.
 * Lookup and copy both walk it with ForEachSetting and take a segment of 0 as no environment. The
 * copy walks it twice, first to add up the size, then to write.
 */
#include "dos_runtime/environment.h"

#include "dos_runtime/int21.h"

namespace tovrel::dos {

namespace {

// A near address is an offset into our segment, and a .COM has its PSP at offset 0 there.
uint16_t EnvironmentSegment() {
  return *reinterpret_cast<volatile uint16_t*>(0x2C);
}

// Bounds the walk over a block that lacks its closing 0, and keeps the 16-bit offsets from
// wrapping.
constexpr uint16_t kMaxEnvironment = 0x8000;

// Calls `each(offset, length)` for every string of the block.
template <typename Each>
void ForEachSetting(uint16_t segment, Each each) {
  uint16_t at = 0;
  while (at < kMaxEnvironment && PeekFar(segment, at) != 0) {
    uint16_t length = 0;
    while (at + length < kMaxEnvironment &&
           PeekFar(segment, static_cast<uint16_t>(at + length)) != 0)
      ++length;
    each(at, length);
    at = static_cast<uint16_t>(at + length + 1);
  }
}

bool SettingIs(uint16_t segment, uint16_t at, uint16_t length,
               std::string_view name) {
  if (length <= name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (PeekFar(segment, static_cast<uint16_t>(at + i)) != name[i])
      return false;
  return PeekFar(segment, static_cast<uint16_t>(at + name.size())) == '=';
}

}  // namespace

bool GetEnvironment(std::string_view name, std::string* value) {
  uint16_t segment = EnvironmentSegment();
  if (segment == 0) return false;
  bool found = false;
  ForEachSetting(segment, [&](uint16_t at, uint16_t length) {
    // The walk cannot stop early, so `found` makes it pass over later settings of the same name.
    if (found || !SettingIs(segment, at, length, name)) return;
    value->clear();
    for (uint16_t i = static_cast<uint16_t>(name.size() + 1); i < length; ++i)
      *value += static_cast<char>(PeekFar(segment, at + i));
    found = true;
  });
  return found;
}

uint16_t MakeChildEnvironment() {
  static constexpr char kCopyCmd[] = "COPYCMD=/Y";
  uint16_t parent = EnvironmentSegment();
  // sizeof counts the string's own 0, and the 1 is for the block's closing 0: 11 + 1 = 12 bytes.
  uint32_t size = sizeof kCopyCmd + 1;
  if (parent != 0) {
    // Counts an old COPYCMD too, though the copy drops it, so the size is never too small.
    ForEachSetting(parent,
                   [&](uint16_t, uint16_t length) { size += length + 1u; });
  }
  Registers r;
  r.ax = 0x4800;  // allocate memory
  r.bx = static_cast<uint16_t>((size + 15) / 16);
  Int21(&r);
  if (r.carry) return 0;
  uint16_t child = r.ax;
  uint16_t out = 0;
  auto put = [&](uint8_t c) { PokeFar(child, out++, c); };
  if (parent != 0) {
    ForEachSetting(parent, [&](uint16_t at, uint16_t length) {
      if (SettingIs(parent, at, length, "COPYCMD")) return;
      for (uint16_t i = 0; i < length; ++i)
        put(PeekFar(parent, static_cast<uint16_t>(at + i)));
      put(0);
    });
  }
  // The array's own 0 is written here as well; the put after it closes the block.
  for (char c : kCopyCmd) put(static_cast<uint8_t>(c));
  put(0);
  return child;
}

}  // namespace tovrel::dos
