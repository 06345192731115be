// The room a copy needs on its drive, for the hosts that can tell: a copy
// that cannot fit must be refused before the purge deletes anything for
// it. What the purge deletes and what a copy writes over in place count as
// free.
#ifndef TOVREL_DOS_SERVICES_FREE_SPACE_H_
#define TOVREL_DOS_SERVICES_FREE_SPACE_H_

#include <cstdint>

namespace tovrel {

// `lacking` bytes less what deleting or overwriting a file of `size` bytes
// frees, at the most: a cluster's slack for its last one counted too (FAT's
// clusters reach 64 KB), so that no copy that would fit is turned away.
inline uint64_t LessFreed(uint64_t lacking, uint64_t size) {
  constexpr uint64_t kSlack = 0x10000;
  return size >= lacking || lacking - size <= kSlack ? 0
                                                     : lacking - size - kSlack;
}

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_FREE_SPACE_H_
