// Why a copy is refused before anything is deleted, and the line that says
// so. The vetting (driver/vet_copy.cc) decides once, for every host, from
// what the host tells; so the same cause gives the same line everywhere,
// and a batch file's log reads alike on every host. Where several causes
// meet, the first in this order is the one reported:
//   1. the command cannot be handed over as it stands: kCannotBePassed (a
//      name that no quoting carries), kTooLong (the command tail);
//   2. the destination: kNoDosCurrentDirectory, kCannotBePassed,
//      kPathTooLong, kNoDirectory, kDevice;
//   3. the target, the file the copy makes or replaces: the same, then
//      kNotAFile, kHidden, kReadOnly;
//   4. the source: the same, then kUnreadable;
//   5. the command processor: kNotFullPath, kNoCommandProcessor,
//      kNotAProgram, kCannotStart;
//   6. kStillBeingWritten, after a short wait for the source to settle;
//   7. the room: kTooLarge (the file size limit), kNoRoom.
#ifndef TOVREL_DOS_RULES_REFUSAL_H_
#define TOVREL_DOS_RULES_REFUSAL_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrel {

enum class Refusal : uint8_t {
  kNone,
  // A path that the host or its command processor would read otherwise
  // than the search did, or not at all.
  kCannotBePassed,
  kTooLong,
  // A path completed by a current directory that has no DOS name.
  kNoDosCurrentDirectory,
  kNoDirectory,
  kDevice,
  // A directory, a FIFO or a socket where the copy would put its file.
  kNotAFile,
  // A file that a search does not see and a copy may not write over.
  kHidden,
  // DOS's read-only attribute, which no copy may write over.
  kReadOnly,
  // A path that the host cannot take whole.
  kPathTooLong,
  // A source that the search saw but the copy may not open.
  kUnreadable,
  // A bare name would be looked for in the working directory, which may
  // receive files from anywhere.
  kNotFullPath,
  kNoCommandProcessor,
  kNotAProgram,
  // A command processor that is there but that this machine cannot start.
  kCannotStart,
  // A source whose last write is too recent for its stamp to tell it from
  // a later, complete version, and that did not settle within a short wait.
  kStillBeingWritten,
  // A source larger than the largest file the command processor may write.
  kTooLarge,
  // A copy that the destination's drive has no room for, even with what
  // the run surely frees first.
  kNoRoom,
};

// The line for `why` about `subject` (a path, or the command processor);
// empty for kNone.
std::string RefusalLine(Refusal why, std::string_view subject);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_REFUSAL_H_
