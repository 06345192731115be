// The kernel's directory search: find first (4Eh) and find next (4Fh) into
// a find-first data area of our own.
#ifndef TOVREL_DOS_RUNTIME_FIND_H_
#define TOVREL_DOS_RUNTIME_FIND_H_

#include <cstdint>

namespace tovrel::dos {

// The find-first data area as the kernel fills it.
struct __attribute__((packed)) FindArea {
  uint8_t state[21];  // the kernel's own, kept between the calls
  uint8_t attributes;
  uint16_t time;
  uint16_t date;
  uint32_t size;
  char name[13];
};
static_assert(sizeof(FindArea) == 43);

// DOS error codes that a search gives when there is nothing to find.
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kNoMoreFiles = 18;

// Find first with `mask` and `attributes` into `area`; 0 or the DOS error.
uint16_t FindFirstFile(const char* mask, int attributes, FindArea* area);
// Find next of the search that `area` holds; 0 or the DOS error.
uint16_t FindNextFile(FindArea* area);

}  // namespace tovrel::dos

#endif  // TOVREL_DOS_RUNTIME_FIND_H_
