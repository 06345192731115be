// Whether a copy happened, told from the target's state before and after:
// a DOS command processor reports success for a copy that it could not
// make (a full disk, a read-only target). Nothing is opened or read.
#ifndef TOVREL_DOS_RULES_COPY_CHECK_H_
#define TOVREL_DOS_RULES_COPY_CHECK_H_

#include <cstdint>

namespace tovrel {

struct FileState {
  bool exists = false;
  uint16_t date = 0;  // packed, as a search gives them
  uint16_t time = 0;
  uint32_t size = 0;
};

// A file as it was: there before, with the same date, time and size.
inline bool Unchanged(const FileState& before, const FileState& after) {
  return before.exists && after.exists && after.date == before.date &&
         after.time == before.time && after.size == before.size;
}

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
  return !Unchanged(before, after) || same_stamp;
}

// What a failed copy left of the target, to be taken away: a file that the
// copy changed and left at another size than the source's, cut short (a
// full disk), which a later run would keep as newer. A target that the copy
// did not touch stays.
inline bool CutShort(const FileState& source, const FileState& before,
                     const FileState& after) {
  return after.exists && after.size != source.size && !Unchanged(before, after);
}

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_COPY_CHECK_H_
