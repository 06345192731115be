// Why a copy is refused before anything is deleted, and the line that says
// so. The vetting (driver/vet_copy.cc) decides once, for every host, from
// what the host tells; so the same cause gives the same line everywhere,
// and a batch file's log reads alike on every host.
//
// The ladder: the reasons below, in this order, are the order the vetting
// asks in, rung by rung. Where several causes meet, the first is the one
// reported. This is the one place the ladder is written; the vetting and
// DEVELOPING.md point here.
#ifndef TOVREL_DOS_RULES_REFUSAL_H_
#define TOVREL_DOS_RULES_REFUSAL_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrel {

enum class Refusal : uint8_t {
  kNone,
  // Rung 1, the command as handed over (PrepareCommandProcessor).
  //
  // A path that the host or its command processor would read otherwise
  // than the search did, or not at all. Rungs 2 to 4 give it as well, as
  // a path's passage.
  kCannotBePassed,
  // A command tail too long for the command processor.
  kTooLong,
  // Rung 2, the destination; rung 3, the target, the file the copy makes
  // or replaces; rung 4, the source. Each asks its path's passage first
  // (kCannotBePassed, and these two), then what is there.
  //
  // A path completed by a current directory that has no DOS name.
  kNoDosCurrentDirectory,
  // A path that the host cannot take whole.
  kPathTooLong,
  // The destination: missing, or typed as a directory over a file.
  kNoDirectory,
  // Any of the three.
  kDevice,
  // The target: a directory, a FIFO or a socket where the copy would put
  // its file.
  kNotAFile,
  // The target: a file that a search does not see and a copy may not
  // write over.
  kHidden,
  // The target: DOS's read-only attribute, which no copy may write over.
  kReadOnly,
  // The source: one that the search saw but the copy may not open.
  kUnreadable,
  // Rung 5, the command processor.
  //
  // A bare name would be looked for in the working directory, which may
  // receive files from anywhere.
  kNotFullPath,
  kNoCommandProcessor,
  kNotAProgram,
  // A command processor that is there but that this machine cannot start.
  kCannotStart,
  // Rung 6: a source that someone holds open for writing, or whose last
  // write or change is too recent for its stamp to tell it from a later,
  // complete version, and that did not settle within a short wait
  // (SettleWatch in settle.h).
  kStillBeingWritten,
  // Rung 7, the room (room.h). A source larger than the largest file the
  // command processor may write.
  kTooLarge,
  // A copy that the destination's drive has no room for, even with what
  // the run surely frees first.
  kNoRoom,
  // Not a reason: how many there are. A new reason goes above, at its rung.
  kCount,
};

// The line for `why` about `subject` (a path, or the command processor);
// empty for kNone.
std::string RefusalLine(Refusal why, std::string_view subject);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_REFUSAL_H_
