// Whether a copy happened, told from the source and the target before and
// after it: a command processor may report success for a copy that it
// could not make (a full disk, a read-only target), and a source may
// change while it is copied. Nothing is opened or read.
//
// Each host keeps its own record of a file, as finely as it can tell it:
// the rules read a record's `exists` and `size`, and ask Unchanged(before,
// after) (the same file, the same version) and SameStamp(a, b) (one
// last-write time), which the host defines beside its record's type.
#ifndef TOVREL_DOS_RULES_COPY_CHECK_H_
#define TOVREL_DOS_RULES_COPY_CHECK_H_

#include <cstdint>

namespace tovrel {

// The copy is there when the source is the version it was as the copy
// began, and the target has its size and either is new, changed, or
// carries its stamp: a copy keeps the source's date and time, or takes the
// time of copying (DOSBox, or any stamp a disk gives). What a failed copy
// leaves is missing, cut short, or the file as it was. A source that
// changed while it was copied (a mailer still writing it) gives a copy of
// no one version, whose stamp may already be the finished file's.
template <typename State>
bool CopyArrivedAt(const State& source, const State& source_after,
                   const State& before, const State& after) {
  if (!Unchanged(source, source_after) || !after.exists ||
      after.size != source.size)
    return false;
  return !Unchanged(before, after) || SameStamp(after, source);
}

// What a failed copy left of the target, to be taken away: a file that the
// copy changed and either left at another size than the source's, cut
// short (a full disk), or made from a source that changed meanwhile. A
// later run could keep either as current. A target that the copy did not
// touch stays.
template <typename State>
bool LeftBehind(const State& source, const State& source_after,
                const State& before, const State& after) {
  return after.exists && !Unchanged(before, after) &&
         (after.size != source.size || !Unchanged(source, source_after));
}

// A file as a DOS search gives it.
struct FileState {
  bool exists = false;
  uint16_t date = 0;  // packed
  uint16_t time = 0;
  uint32_t size = 0;
};

inline bool SameStamp(const FileState& a, const FileState& b) {
  return a.date == b.date && a.time == b.time;
}

// There before and after, with the same date, time and size: within a
// two-second step DOS tells a version by its size alone.
inline bool Unchanged(const FileState& before, const FileState& after) {
  return before.exists && after.exists && SameStamp(before, after) &&
         after.size == before.size;
}

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_COPY_CHECK_H_
