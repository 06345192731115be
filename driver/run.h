// The state of one run, shared by its stages.
#ifndef TOVREL_DRIVER_RUN_H_
#define TOVREL_DRIVER_RUN_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/stamp_key.h"

namespace tovrel {

// One file of the purge, as the destination check's pass over the purge
// mask saw it.
struct PurgeMatch {
  char name[kMaxDosName + 1] = {};
  StampKey key;
  bool read_only = false;
  uint64_t device = 0, inode = 0;  // 0: not told by the search
  enum class Fate : uint8_t {
    kAfterCopy,  // deleted once the copy is proven
    kFirst,      // deleted before the copy, for its room
    kKept,       // cannot be deleted: read-only, or the file the copy reads
    kTarget,     // the file the copy writes over, moved aside or written over
  };
  Fate fate = Fate::kAfterCopy;
};

// The file the copy writes over, moved out of every search's sight until
// the copy is proven: `slot` is this run's directory for it inside `place`,
// `claim` keeps other runs from taking it.
struct SetAside {
  std::string place;
  std::string slot;
  std::unique_ptr<Claim> claim;
  std::string original;  // the file's own path, empty while none is aside
  std::string aside;     // where it is meanwhile
};

struct Run {
  DosServices* dos = nullptr;

  // Set by the driver before the stages, and not changed by them.
  std::string mask;               // upper case
  std::string typed_destination;  // upper case, as typed
  std::string destination;        // without one trailing backslash
  // Typed as a directory ("D:\NODE\", "D:\NODE\."): never a file of
  // that name. The destination as the refusal names it then.
  bool typed_as_directory = false;
  std::string directory_as_typed;
  bool purge = false;             // "-r" as the third of three arguments

  // Set by FindNewestMatch.
  std::string source_dir;
  std::string_view pattern;  // the name pattern, a view into `mask`
  std::string newest_name;
  StampKey newest_key;

  // Set by FormCopyCommand. The later stages name the source, the
  // destination and the target by it alone, so that what is checked, what
  // is purged around and what is copied are the same places.
  CopyCommand copy;

  // Set by CheckDestination: what is at the destination, and under -r the
  // purge's matches, through a search that stays open for the deletions.
  PathFacts destination_facts;
  std::vector<PurgeMatch> purge_list;
  FindRecord purge_find;
  // Set by VetCopy: the target as it was, and whether it goes aside; what
  // the command processor inherits.
  PathFacts target_facts;
  bool set_aside_target = false;
  SetAside set_aside;
  // Set by VetCopy for a command processor it refuses, as the line names it.
  std::string processor_name;
};

// A stage returns the errorlevel that ends the run, or kGoOn.
constexpr int kGoOn = -1;

int FindNewestMatch(Run* run);
int FormCopyCommand(Run* run);
int CheckDestination(Run* run);
int PurgeAndCopy(Run* run);

// Why the copy cannot happen, or empty when it can: asked before anything
// is deleted. It marks each purge match's fate.
std::string VetCopy(Run* run);

// What a run that died left aside in the directory `dir`, given back under
// its own names; none of a run still going is touched.
void GiveBackWhatDeadRunsLeft(Run* run, std::string_view dir);
// Moves `path` aside for this run; false when no place can be had.
bool MoveAside(Run* run, std::string_view path, std::string_view name);
// Back under its own name, in place of whatever a failed copy left there.
void GiveBack(Run* run);
// The copy is proven: what is aside goes for good.
void DropAside(Run* run);

}  // namespace tovrel

#endif  // TOVREL_DRIVER_RUN_H_
