// Whether a copy happened, told from the source and the target before and
// after it, as Examine gives them: a command processor may report success
// for a copy that it could not make (a full disk, a read-only target), and
// a source may change while it is copied. Nothing is opened or read. The
// driver asks (driver/purge_and_copy.cc), for every host alike.
#ifndef TOVREL_DOS_RULES_COPY_CHECK_H_
#define TOVREL_DOS_RULES_COPY_CHECK_H_

#include "dos_rules/copy_facts.h"

namespace tovrel {

// One last-write time: to the host's finest where both looks have it (a
// copy that keeps the source's time keeps it whole), else the DOS stamp.
bool SameStamp(const PathFacts& a, const PathFacts& b);

// A file there both times, and the same version: nothing written or put
// in its place between the looks, by the finest facts the host gives (its
// identity and last write to the nanosecond where it tells them, 0 on both
// looks where it cannot). A change time that moves alone (a backup's hard
// link, a new mode) changes no byte, and counts for nothing here. Within a
// two-second step DOS tells a version by its size alone.
bool Unchanged(const PathFacts& before, const PathFacts& after);

// The copy is there when the source is the version it was as the copy
// began, and the target has its size and either is new, changed, or
// carries its stamp: a copy keeps the source's date and time, or takes the
// time of copying (DOSBox, or any stamp a disk gives). What a failed copy
// leaves is missing, cut short, or the file as it was. A source that
// changed while it was copied (a mailer still writing it) gives a copy of
// no one version, whose stamp may already be the finished file's.
bool CopyArrivedAt(const PathFacts& source, const PathFacts& source_after,
                   const PathFacts& before, const PathFacts& after);

// What a failed copy left of the target, to be taken away: a file that the
// copy changed and either left at another size than the source's, cut
// short (a full disk), or made from a source that changed meanwhile. A
// later run could keep either as current. A target that the copy did not
// touch stays.
bool LeftBehind(const PathFacts& source, const PathFacts& source_after,
                const PathFacts& before, const PathFacts& after);

// A copy cut short, on a drive whose room may be of its own making and did
// not fall while the copy took more than the file's old blocks held: the
// drive has no more room than the copy took (DOSBox's directories of the
// host, on a full disk). A real disk gives such a copy blocks of its room.
// `free` is what the drive told before the copy, `drive` what it tells now.
bool CutShortForRoom(const PathFacts& source, const PathFacts& before,
                     const PathFacts& after, uint64_t free,
                     const DriveFacts& drive);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_COPY_CHECK_H_
