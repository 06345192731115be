// Whether the destination already holds the newest match, as new or newer:
// the file of its name, the destination itself where that is a file, and
// under -r every file the purge would delete.
#include "driver/run.h"

namespace tovrel {

namespace {

int NewerOrEqual(const Run& run) {
  DosServices* dos = run.dos;
  dos->Print("\nNewer or equal version of ");
  dos->Print(run.copy.source);
  dos->Print(" exists in ");
  dos->Print(run.copy.destination);
  dos->Print("\n");
  dos->Flush();
  return 2;
}

// A newer file among the purge's matches would be given up for an older
// one. Equal stamps are purged and replaced. The host may hand out only
// ever newer matches, and keep no list.
bool PurgeWouldDropNewer(const Run& run) {
  FindRecord find;
  find.newest_only = true;
  for (bool more =
           run.dos->FindFirst(run.copy.purge_mask, 0, &find) == Found::kMatch;
       more; more = run.dos->FindNext(&find)) {
    if (!AtLeastAsNew(run.newest_key, MakeStampKey(find.date, find.time)))
      return true;
  }
  return false;
}

}  // namespace

int CheckDestination(Run* run) {
  DosServices* dos = run->dos;
  CopyCommand& copy = run->copy;
  dos->Print("\nChecking ");
  dos->Print(run->typed_destination);
  dos->Print(" for newer version of ");
  dos->Print(copy.source);
  dos->Print(" ...");
  dos->Flush();
  FindRecord find;
  // The first match as new ends the search, whichever it is.
  find.any_order = true;
  Found found = dos->FindFirst(copy.target, 0, &find);
  if (found == Found::kDenied) {
    // A directory that hides what it holds may hold a newer file.
    dos->Print("\nCan't search ");
    dos->Print(copy.destination);
    dos->Print("\n");
    dos->Flush();
    return 4;
  }
  // The first match as new ends the search: a host may go on looking for
  // twins only when asked.
  for (bool more = found == Found::kMatch; more; more = dos->FindNext(&find)) {
    StampKey key = MakeStampKey(find.date, find.time);
    if (AtLeastAsNew(key, run->newest_key)) return NewerOrEqual(*run);
  }
  PathFacts& facts = run->destination_facts;
  dos->Examine(copy.destination, &facts);
  bool file = facts.kind == PathFacts::Kind::kFile;
  if (found == Found::kNone &&
      (file || facts.kind == PathFacts::Kind::kOther) &&
      !TypedAsDirectory(copy.destination)) {
    // A destination that is no directory is what the copy replaces; the
    // purge's mask names nothing inside it.
    copy.target = copy.destination;
    copy.purge_mask.clear();
    StampKey key = MakeStampKey(facts.stamp.date, facts.stamp.time);
    if (file && !facts.hidden && AtLeastAsNew(key, run->newest_key))
      return NewerOrEqual(*run);
  }
  if (!copy.purge_mask.empty() && PurgeWouldDropNewer(*run))
    return NewerOrEqual(*run);
  return kGoOn;
}

}  // namespace tovrel
