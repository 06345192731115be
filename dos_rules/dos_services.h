// The services that the driver takes from the host: the DOS directory
// search, delete, current directory, what is at a path, the command
// processor and standard output. Each host implements them in its own
// files (hosts/host_services-*.cc).
#ifndef TOVREL_DOS_RULES_DOS_SERVICES_H_
#define TOVREL_DOS_RULES_DOS_SERVICES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos_rules/copy_facts.h"
#include "dos_rules/dos_name.h"
#include "dos_rules/refusal.h"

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
  // Set by a search that takes a name's matches in any order and may stop
  // at one (the destination check stops at the first as new): a host may
  // hand the likeliest spelling of a name without wildcards first.
  bool any_order = false;
  uint16_t time = 0;
  uint16_t date = 0;
  char name[kMaxDosName + 1] = {};
  // What the host's search already knows of the match, so that the driver
  // need not look again: DOS's read-only attribute, and the identity that
  // Examine gives (PathFacts::device and inode), 0 and 0 where the search
  // does not know it.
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

// The copy command as the host hands it to its command processor, in the
// host's own text: made by PrepareCommandProcessor, held by the driver and
// handed to RunCommandProcessor.
struct PreparedCommand {
  std::string line;
  // The copy's source and target file as the run names them, for a host
  // that hands its own command processor the files resolved.
  std::string source, target;
};

// How a search began: a match, none (the directory may be missing too),
// or a directory that exists but may not be listed, which says nothing of
// what it holds.
enum class Found { kMatch, kNone, kDenied };

// Every call answers from its own arguments and from the host's world as
// it is then: none relies on an earlier call, and the host keeps no state
// between calls but a live search's, in its record. Which file to delete,
// what to refuse, whether a copy arrived is the driver's to decide, from
// what these calls tell.
class DosServices {
 public:
  virtual ~DosServices() = default;

  // Attribute mask 0 (the only one the driver uses): normal files only.
  // kMatch with `record` filled; FindNext is false when nothing more
  // matches.
  virtual Found FindFirst(std::string_view mask, int attributes,
                          FindRecord* record) = 0;
  virtual bool FindNext(FindRecord* record) = 0;

  // Removes the file at `path`, a link as the link itself: false when
  // nothing went (nothing there, a directory; a host whose own delete
  // refuses a read-only file, as DOS's and Windows' do, says false for
  // one). Keeps nothing back of its own accord: what the run keeps, read-
  // only files and the file the copy reads among them, is the driver's to
  // say.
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

  // What is at `path` now, as the host would hand the path on: the one
  // record of a file, for the vetting, the purge and the copy's check.
  virtual void Examine(std::string_view path, PathFacts* facts) = 0;
  // The room on the drive that holds the directory `path` names its last
  // part in (the target's: the destination's drive).
  virtual void Room(std::string_view path, DriveFacts* facts) = 0;
  // The command processor, found as the host finds it. The host tells
  // whether a name the user gave is a full path; the driver refuses one
  // that is not.
  virtual void FindCommandProcessor(ProcessorFacts* facts) = 0;
  // Waits, while a source settles.
  virtual void Pause(int64_t nanoseconds) = 0;

  // Builds what the command processor is handed. Refusal::kNone, or why
  // the command cannot be handed over as it stands (a name no quoting
  // carries, a tail too long) with `subject` the text the line names
  // (within `command`); the driver shows the line.
  virtual Refusal PrepareCommandProcessor(const CopyCommand& command,
                                          PreparedCommand* prepared,
                                          std::string_view* subject) = 0;
  // Starts `processor` (as FindCommandProcessor found it, kReady) on the
  // prepared command and waits: its status, 0 for success, -1 when it
  // could not be started. A command processor may report success for a
  // copy that it could not make: the driver looks (copy_check.h).
  virtual int RunCommandProcessor(const ProcessorFacts& processor,
                                  const PreparedCommand& prepared) = 0;

  virtual void Print(std::string_view text) = 0;
  virtual void Flush() = 0;
};

// The services of the host that the program is built for.
std::unique_ptr<DosServices> MakeHostServices();

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_DOS_SERVICES_H_
