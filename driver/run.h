// The state of one run, shared by its stages.
#ifndef TOVREL_DRIVER_RUN_H_
#define TOVREL_DRIVER_RUN_H_

#include <memory>
#include <string>
#include <string_view>

#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/stamp_key.h"

namespace tovrel {

// What the stages print is written "text"sv: of a length known when it is
// built, which TOVREL.COM then need not measure at every call.
using namespace std::string_view_literals;

// One file of the purge, as the destination check's pass over the purge
// mask saw it.
struct PurgeMatch {
  char name[kMaxDosName + 1];
  StampKey key;
  bool read_only;
  uint64_t device, inode;  // 0: not told by the search
  enum class Fate : uint8_t {
    kAfterCopy,  // deleted once the copy is proven
    kFirst,      // deleted before the copy, for its room
    kKept,       // cannot be deleted: read-only, or the file the copy reads
    kTarget,     // the file the copy writes over, moved aside or written over
  };
  Fate fate;
};

// The purge's matches in search order: a plain array that grows by
// doubling, since TOVREL.COM has room for little more.
class PurgeList {
 public:
  PurgeList() = default;
  PurgeList(const PurgeList&) = delete;
  PurgeList& operator=(const PurgeList&) = delete;
  ~PurgeList() { delete[] items_; }
  void Add(const PurgeMatch& match);
  PurgeMatch* begin() { return items_; }
  PurgeMatch* end() { return items_ + size_; }

 private:
  PurgeMatch* items_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

// Where a run keeps the file that its copy writes over until the copy is
// proven: "DIR\~~~~~~~~.~~~\N\NAME", a name in slot N of the place beside
// the file, each shorter path a part of it from the start; `claim` keeps
// other runs from taking the slot.
struct SetAside {
  std::string path;
  size_t dir = 0, place = 0, slot = 0;  // where each ends in `path`
  bool holds = false;                   // a file is aside
  std::unique_ptr<Claim> claim;
  std::string_view Upto(size_t end) const { return {path.data(), end}; }
};

struct Run {
  DosServices* dos = nullptr;

  // Set by the driver before the stages, and not changed by them.
  std::string mask;               // upper case
  std::string typed_destination;  // upper case, as typed
  std::string destination;        // without one trailing backslash
  // Typed as a directory ("D:\NODE\", "D:\NODE\."): never a file of
  // that name.
  bool typed_as_directory = false;
  bool purge = false;  // "-r" as the third of three arguments
  // Set by VetCopy: whether the target goes aside while it copies. Beside
  // the other two flags, which share one word with it.
  bool set_aside_target = false;
  // The destination as the refusal names it when typed as a directory.
  std::string directory_as_typed;

  // Set by FindNewestMatch.
  std::string source_dir;
  std::string_view pattern;  // the name pattern, a view into `mask`
  std::string newest_name;
  StampKey newest_key;

  // Set by FormCopyCommand. The later stages name the source, the
  // destination and the target by it alone, so that what is checked, what
  // is purged around and what is copied are the same places.
  CopyCommand copy;

  // Set by CheckDestination: under -r the purge's matches.
  PurgeList purge_list;
  // Set by VetCopy: what the command processor is handed, the command
  // processor, and where the target goes aside.
  PreparedCommand prepared;
  ProcessorFacts processor;
  SetAside set_aside;

  // The large records last, so that TOVREL.COM reaches the fields above
  // within a one-byte offset. Set by CheckDestination: what is at the
  // destination, and the purge's search, which stays open for the
  // deletions. Set by VetCopy: the source and the target as the vetting
  // last saw them.
  PathFacts destination_facts;
  FindRecord purge_find;
  PathFacts source_facts;
  PathFacts target_facts;
};

// A stage returns the errorlevel that ends the run, or kGoOn.
constexpr int kGoOn = -1;

int FindNewestMatch(Run* run);
int FormCopyCommand(Run* run);
int CheckDestination(Run* run);
int PurgeAndCopy(Run* run);

// What is at `path`, as Examine tells it.
PathFacts Look(DosServices* dos, std::string_view path);

// Waits while the source, whose facts are `facts`, may still be written;
// false if it does not settle. `facts` ends as the last look found it.
bool SettleSource(DosServices* dos, std::string_view source, PathFacts* facts);

// Why the copy cannot happen, or empty when it can: asked before anything
// is deleted. It marks each purge match's fate.
std::string VetCopy(Run* run);
// After a copy cut short for want of a room that the drive did not tell,
// the weighing once more with the room that the copy had: true where the
// copy fits so, with what must go first marked; else nothing more goes.
bool WeighAgain(Run* run, const DriveFacts& room);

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
