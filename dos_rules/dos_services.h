// The services that the driver takes from the host: the DOS directory
// search, delete, current directory, the command processor and standard
// output. Each host implements them in its own files.
#ifndef TOVREL_DOS_RULES_DOS_SERVICES_H_
#define TOVREL_DOS_RULES_DOS_SERVICES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos_rules/copy_facts.h"
#include "dos_rules/dos_name.h"

namespace tovrel {

// Host state of one directory search; a new search on a record drops it.
class SearchState {
 public:
  virtual ~SearchState() = default;
};

// The find-first data area: one record serves every search of a run.
struct FindRecord {
  std::unique_ptr<SearchState> search;
  // Set by a scan that keeps only the newest match (of equal stamps, the
  // last in search order). A host may then hand out only the matches that
  // come after all it handed out before, by stamp key and then search
  // order, and keep no list; one that hands out every match is right too.
  bool newest_only = false;
  uint16_t time = 0;
  uint16_t date = 0;
  char name[kMaxDosName + 1] = {};
  // What the search already knows of the match: its read-only attribute,
  // and its identity where the host can tell it without another look (0
  // where it cannot), so that the purge needs no look of its own.
  bool read_only = false;
  uint64_t device = 0;
  uint64_t inode = 0;
};

// A directory taken by this run alone, for as long as the claim lives: a
// run that ends, however it ends, holds none.
class Claim {
 public:
  virtual ~Claim() = default;
};

// The copy of one run, formed once before anything is deleted: the command
// as the driver shows it, the two paths it names (so that a host can hand
// them on without splitting the text again), and the file that the copy
// makes or replaces (in the destination directory, or the destination
// itself where that is a file); under -r the mask of what the purge
// deletes first (empty without).
struct CopyCommand {
  std::string text;
  std::string source;
  std::string destination;
  std::string target;
  std::string purge_mask;
};

// How a search began: a match, none (the directory may be missing too),
// or a directory that exists but may not be listed, which says nothing of
// what it holds.
enum class Found { kMatch, kNone, kDenied };

class DosServices {
 public:
  virtual ~DosServices() = default;

  // Attribute mask 0 (the only one the driver uses): normal files only.
  // kMatch with `record` filled; FindNext is false when nothing more
  // matches.
  virtual Found FindFirst(std::string_view mask, int attributes,
                          FindRecord* record) = 0;
  virtual bool FindNext(FindRecord* record) = 0;

  // Removes one file; a link goes as the link itself, never the file it
  // names.
  virtual bool Delete(std::string_view path) = 0;
  // The same for a file that `found`'s search handed out in the directory
  // it looked in, after that search ended too: a host may delete through
  // the directory the search still holds.
  virtual bool DeleteFound(const FindRecord& found, std::string_view path) = 0;
  // Moves a file, or a link as itself, to a name on the same drive that
  // nothing holds yet.
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  virtual bool MakeDirectory(std::string_view path) = 0;
  virtual bool RemoveDirectory(std::string_view path) = 0;
  // Takes the directory `path` for this run; null while another running
  // program holds it. A host that runs one program at a time always grants
  // it.
  virtual std::unique_ptr<Claim> ClaimDirectory(std::string_view path) = 0;

  // The current directory of `drive` ('A' to 'Z', or 0 for the current
  // drive) as "D:\PATH", or "D:\" for a root; false when the host cannot
  // tell.
  virtual bool CurrentDirectory(char drive, std::string* out) = 0;

  // The questions that the vetting of a copy asks before anything is
  // deleted (driver/vet_copy.cc decides on the answers). What is at a path
  // the copy names, as the host would hand it on; the host keeps what it
  // needs of the source's, the destination's and the target's answers for
  // the calls below.
  virtual void Examine(std::string_view path, PathFacts* facts) = 0;
  // The room on the drive that holds `path`'s directory.
  virtual void Room(std::string_view path, DriveFacts* facts) = 0;
  // The command processor, found as the host finds it.
  virtual void FindCommandProcessor(ProcessorFacts* facts) = 0;
  // Waits, while a source settles.
  virtual void Pause(int64_t nanoseconds) = 0;

  // Builds what the command processor is handed. False when the command
  // cannot be handed over as it stands (a name no quoting carries, a tail
  // too long), with `why` holding the line to show.
  virtual bool PrepareCommandProcessor(const CopyCommand& command,
                                       std::string* why) = 0;
  // Runs the prepared command and waits: its status, 0 for success, -1 when
  // the command processor could not be started.
  virtual int RunCommandProcessor() = 0;
  // After a status of 0: whether the copy is there. A command processor
  // may report success for a copy that it could not make. `target` names
  // the file looked at as the run shows paths (the destination itself where
  // that is the file the copy replaces), valid until the next call.
  virtual bool CopyArrived(std::string_view* target) = 0;

  virtual void Print(std::string_view text) = 0;
  virtual void Flush() = 0;
};

// The services of the host that the program is built for.
std::unique_ptr<DosServices> MakeHostServices();

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_DOS_SERVICES_H_
