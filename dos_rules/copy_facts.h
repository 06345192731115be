// What a host tells the driver about its own world: what is at a path, how
// much room a drive has, and its command processor. Plain facts: every
// decision taken on them (the vetting in driver/vet_copy.cc, the purge and
// the copy's check in driver/purge_and_copy.cc) is made once, for every
// host alike.
#ifndef TOVREL_DOS_RULES_COPY_FACTS_H_
#define TOVREL_DOS_RULES_COPY_FACTS_H_

#include <cstdint>
#include <string>

#include "dos_rules/packed_time.h"

namespace tovrel {

// The one record of a file: what Examine tells of a path, as finely as the
// host can tell it.
struct PathFacts {
  enum class Kind : uint8_t { kMissing, kFile, kDirectory, kDevice, kOther };
  // What keeps the host from handing the path on as it stands.
  enum class Passage : uint8_t {
    kFine,
    kNoCurrentDirectory,  // it leans on a current directory without a DOS name
    kCannotBePassed,      // the host would read it otherwise, or not at all
    kTooLong,             // beyond what the host's calls take
  };
  Kind kind;
  Passage passage;
  bool read_only;
  bool hidden;  // hidden or system: no search sees it
  bool unreadable;
  PackedTime stamp;
  uint32_t links;  // 0 where the host cannot tell: one
  // What deleting it surely frees on its drive: its own blocks as the drive
  // keeps them (none that another file shares, none stored compressed);
  // nothing for a link to a file, nor where the host cannot tell.
  uint64_t allocated;
  // What tells one state of a file from a later one, beside its stamp: its
  // size, and where the host can tell (0 where it cannot) its identity
  // (POSIX: device and inode; Windows: volume serial and file index), its
  // last write and last change in nanoseconds of the host's clock. The
  // content's lie side by side, from `size` to `written_ns`, and are
  // compared so (copy_check.cc); the last change is not among them: it
  // moves alone for a new link, mode or owner, which change no byte.
  uint64_t size;
  uint64_t device;
  uint64_t inode;
  int64_t written_ns;
  int64_t changed_ns;
  // The host's clock when it looked.
  int64_t seen_ns;
  // Whether some program holds it open for writing, where the host can
  // tell.
  enum class Writing : uint8_t { kCannotTell, kNo, kYes };
  Writing writing;

  // Every fact starts at 0, the first of each kind above: one clearing of
  // the record, where TOVREL.COM would spend a store on each.
  PathFacts() { __builtin_memset(static_cast<void*>(this), 0, sizeof *this); }
};

// Whether the file at `a` is the file (device, inode): the same file by
// another name, a link to it or a hard link of it. False where the host
// cannot tell an identity. Not inlined: TOVREL.COM, whose 64-bit compares
// are long, keeps one copy.
[[gnu::noinline]] inline bool IsFile(const PathFacts& a, uint64_t device,
                                     uint64_t inode) {
  return (a.device != 0 || a.inode != 0) && a.device == device &&
         a.inode == inode;
}

struct DriveFacts {
  bool known = false;  // false: the drive cannot tell its room
  uint64_t free = 0;   // bytes this user may fill
  uint64_t unit = 1;   // the allocation unit, a cluster or a block
  // The largest file the command processor may write, a limit it inherits.
  uint64_t largest_file = UINT64_MAX;
  // Where the figure may be one that the drive makes up, not the disk's own
  // count: DOS cannot tell DOSBox's directories of the host, whose room is
  // of DOSBox's making, from a disk of its own.
  bool may_be_made_up = false;
};

struct ProcessorFacts {
  enum class State : uint8_t {
    kReady,
    kNotFound,     // none set and none found, or named but not there
    kNotAProgram,  // a directory, a text, a program of another system
    kCannotStart,  // a program this machine cannot start
  };
  State state = State::kNotFound;
  // False for one the user named (COMSPEC) by a path that is not full in
  // the host's terms; the host then looks no further, and `state` says
  // nothing.
  bool full_path = true;
  // Writes over the target in place, rather than beside it and then in its
  // place: what the target holds counts as free for the copy.
  bool writes_in_place = true;
  // Reports a failed copy itself, a source that changed while it copied
  // included, and leaves nothing of one: a status of 0 is a whole copy.
  // The bundled tovrel-cmd is such a one (and, on POSIX, takes the files it
  // copies as the run resolved them); the copy of any other is looked at
  // afterwards.
  bool checks_own_copy = false;
  // After the flags, which share a word with `state`.
  std::string name;     // as the lines show it
  std::string program;  // as the host starts it, in the host's own text
};

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_COPY_FACTS_H_
