// Whether a copy happened, told from the target's state before and after:
// a DOS command processor reports success for a copy that it could not
// make (a full disk, a read-only target). Nothing is opened or read.
#ifndef TOVREL_DOS_SERVICES_COPY_CHECK_H_
#define TOVREL_DOS_SERVICES_COPY_CHECK_H_

#include <cstdint>

namespace tovrel {

struct FileState {
  bool exists = false;
  uint16_t date = 0;  // packed, as a search gives them
  uint16_t time = 0;
  uint32_t size = 0;
};

// The copy is there when the target has the source's size and either is
// new, changed, or carries the source's stamp: a copy keeps the source's
// date and time, or takes the time of copying (DOSBox, or any stamp a
// disk gives). What a failed copy leaves is missing, cut short, or the
// file as it was.
inline bool CopyArrivedAt(const FileState& source, const FileState& before,
                          const FileState& after) {
  if (!source.exists || !after.exists || after.size != source.size)
    return false;
  bool same_stamp = after.date == source.date && after.time == source.time;
  bool unchanged = before.exists && after.date == before.date &&
                   after.time == before.time && after.size == before.size;
  return !unchanged || same_stamp;
}

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_COPY_CHECK_H_
