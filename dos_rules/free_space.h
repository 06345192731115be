// The room a copy needs on its drive, for the hosts that can tell: a copy
// that cannot fit must be refused before the purge deletes anything for
// it. What the purge deletes and what a copy writes over in place count as
// free.
#ifndef TOVREL_DOS_RULES_FREE_SPACE_H_
#define TOVREL_DOS_RULES_FREE_SPACE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/refusal.h"

namespace tovrel {

// `lacking` bytes less what deleting or overwriting a file of `size` bytes
// frees, at the most: a cluster's slack for its last one counted too (FAT's
// clusters reach 64 KB), so that no copy that would fit is turned away.
inline uint64_t LessFreed(uint64_t lacking, uint64_t size) {
  constexpr uint64_t kSlack = 0x10000;
  return size >= lacking || lacking - size <= kSlack ? 0
                                                     : lacking - size - kSlack;
}

// Whether a copy of `need` bytes fits the `free` bytes of its drive, with
// the file it writes over in place (`in_place` bytes, none for a copy made
// beside its target) and the destination's matches of the purge mask, each
// sized by `size_of(dos_path, &bytes)`, counted as free; `why` says so when
// it does not. The purge's matches are looked at only when the rest is not
// enough.
template <typename SizeOf>
bool CopyFits(DosServices* dos, const CopyCommand& copy, uint64_t need,
              uint64_t free, std::optional<uint64_t> in_place, SizeOf size_of,
              std::string* why) {
  if (need <= free) return true;
  uint64_t lacking = need - free;
  if (in_place) lacking = LessFreed(lacking, *in_place);
  if (!copy.purge_mask.empty()) {
    FindRecord find;
    for (bool more = dos->FindFirst(copy.purge_mask, 0, &find) == Found::kMatch;
         more && lacking != 0; more = dos->FindNext(&find)) {
      uint64_t size;
      if (size_of(JoinInDirectory(copy.destination, find.name), &size))
        lacking = LessFreed(lacking, size);
    }
  }
  if (lacking == 0) return true;
  *why = WhyNoRoom(copy.destination);
  return false;
}

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_FREE_SPACE_H_
