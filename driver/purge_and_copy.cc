// Under -r, the destination's files that match the name pattern go first;
// then the command processor copies the newest match into the destination,
// and the copy is checked: one rule for every host (dos_rules/copy_check.h).
#include "dos_rules/copy_check.h"
#include "driver/run.h"

namespace tovrel {

bool PurgeMayDelete(const Run& run, bool read_only, uint64_t device,
                    uint64_t inode) {
  // The source may be a link to a file that the purge matches, or a hard
  // link of one: deleting it would leave nothing to copy (a hard link
  // costs no room).
  return !read_only && !IsFile(run.source_facts, device, inode);
}

namespace {

void Purge(const Run& run) {
  DosServices* dos = run.dos;
  const std::string& destination = run.copy.destination;
  const PathFacts& source = run.source_facts;
  bool tells_identity = source.device != 0 || source.inode != 0;
  FindRecord find;
  for (bool more =
           dos->FindFirst(run.copy.purge_mask, 0, &find) == Found::kMatch;
       more; more = dos->FindNext(&find)) {
    std::string path = JoinInDirectory(destination, find.name);
    uint64_t device = find.device, inode = find.inode;
    if (tells_identity && device == 0 && inode == 0) {
      // A search that does not know the match's identity.
      PathFacts match;
      dos->Examine(path, &match);
      device = match.device;
      inode = match.inode;
    }
    if (PurgeMayDelete(run, find.read_only, device, inode) && dos->Delete(path))
      dos->Print("\nDeleted: ");
    else
      dos->Print("\nCouldn't delete ");
    dos->Print(path);
    dos->Flush();
  }
}

// The source and the target, at one moment.
struct Looks {
  PathFacts source;
  PathFacts target;
};

Looks LookAtCopy(const Run& run) {
  Looks looks;
  run.dos->Examine(run.copy.source, &looks.source);
  run.dos->Examine(run.copy.target, &looks.target);
  return looks;
}

// Runs the command processor and checks its copy: true when the copy is
// whole. A copy that failed leaves no file that a later run could keep as
// current: what it left of the target goes, on every host alike.
bool CopyMade(const Run& run) {
  DosServices* dos = run.dos;
  const CopyCommand& copy = run.copy;
  if (run.processor.checks_own_copy)
    return dos->RunCommandProcessor(run.processor, run.prepared) == 0;
  // After the purge, which may have taken the target away.
  Looks before = LookAtCopy(run);
  int status = dos->RunCommandProcessor(run.processor, run.prepared);
  Looks after = LookAtCopy(run);
  if (status == 0 &&
      CopyArrivedAt(before.source, after.source, before.target, after.target))
    return true;
  if (LeftBehind(before.source, after.source, before.target, after.target))
    dos->Delete(copy.target);
  // A command processor may report success for a copy that it could not
  // make: say so, since its own lines may say it copied.
  if (status == 0) {
    dos->Print("\nNot copied: ");
    dos->Print(copy.target);
  }
  return false;
}

}  // namespace

int PurgeAndCopy(Run* run) {
  DosServices* dos = run->dos;
  const CopyCommand& copy = run->copy;
  // Whatever keeps the copy from being handed over is known now, and a run
  // that cannot copy must not delete what the copy was to replace.
  std::string why = VetCopy(run);
  bool ready = why.empty();
  if (ready && !copy.purge_mask.empty()) Purge(*run);

  dos->Print("\nCalling system:\n");
  dos->Print(copy.text);
  dos->Print("\n");
  dos->Flush();

  if (!ready) {
    dos->Print(why);
  } else if (CopyMade(*run)) {
    return 0;
  }
  dos->Print("\nCouldn't load command processor\n");
  return 4;
}

}  // namespace tovrel
