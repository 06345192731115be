// The state of one run, shared by its stages.
#ifndef TOVREL_DRIVER_RUN_H_
#define TOVREL_DRIVER_RUN_H_

#include <string>
#include <string_view>

#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/stamp_key.h"

namespace tovrel {

struct Run {
  DosServices* dos = nullptr;

  // Set by the driver before the stages, and not changed by them.
  std::string mask;               // upper case
  std::string typed_destination;  // upper case, as typed
  std::string destination;        // without one trailing backslash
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

  // Set by CheckDestination: what is at the destination.
  PathFacts destination_facts;
  // Set by VetCopy: what the command processor is handed, the command
  // processor, and the source as the vetting last saw it.
  PreparedCommand prepared;
  ProcessorFacts processor;
  PathFacts source_facts;
};

// A stage returns the errorlevel that ends the run, or kGoOn.
constexpr int kGoOn = -1;

int FindNewestMatch(Run* run);
int FormCopyCommand(Run* run);
int CheckDestination(Run* run);
int PurgeAndCopy(Run* run);

// Waits while the source, whose facts are `facts`, may still be written;
// false if it does not settle. `facts` ends as the last look found it.
bool SettleSource(DosServices* dos, std::string_view source, PathFacts* facts);

// Why the copy cannot happen, or empty when it can: asked before anything
// is deleted.
std::string VetCopy(Run* run);

// Whether the purge may delete a match (in the destination) that DOS's
// read-only attribute does not keep: not the file the copy reads, by
// another name or a link to it, where the host tells identities.
bool PurgeMayDelete(const Run& run, bool read_only, uint64_t device,
                    uint64_t inode);

}  // namespace tovrel

#endif  // TOVREL_DRIVER_RUN_H_
