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

// A file as it was: there before, with the same date, time and size.
inline bool Unchanged(const FileState& before, const FileState& after) {
  return before.exists && after.exists && after.date == before.date &&
         after.time == before.time && after.size == before.size;
}

// The copy is there when the source is the version it was as the copy
// began, and the target has its size and either is new, changed, or
// carries its stamp: a copy keeps the source's date and time, or takes the
// time of copying (DOSBox, or any stamp a disk gives). What a failed copy
// leaves is missing, cut short, or the file as it was. A source that
// changed while it was copied (a mailer still writing it) gives a copy of
// no one version, whose stamp may already be the finished file's.
inline bool CopyArrivedAt(const FileState& source,
                          const FileState& source_after,
                          const FileState& before, const FileState& after) {
  if (!Unchanged(source, source_after) || !after.exists ||
      after.size != source.size)
    return false;
  bool same_stamp = after.date == source.date && after.time == source.time;
  return !Unchanged(before, after) || same_stamp;
}

// What a failed copy left of the target, to be taken away: a file that the
// copy changed and either left at another size than the source's, cut
// short (a full disk), or made from a source that changed meanwhile. A
// later run could keep either as current. A target that the copy did not
// touch stays.
inline bool LeftBehind(const FileState& source, const FileState& source_after,
                       const FileState& before, const FileState& after) {
  return after.exists && !Unchanged(before, after) &&
         (after.size != source.size || !Unchanged(source, source_after));
}

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_COPY_CHECK_H_
