// Whether the destination already holds the newest match, as new or newer.
#include "driver/run.h"

namespace tovrel {

int CheckDestination(Run* run) {
  DosServices* dos = run->dos;
  const CopyCommand& copy = run->copy;
  dos->Print("\nChecking ");
  dos->Print(run->typed_destination);
  dos->Print(" for newer version of ");
  dos->Print(copy.source);
  dos->Print(" ...");
  dos->Flush();

  FindRecord find;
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
  bool copy_needed = true;
  for (bool more = found == Found::kMatch; more; more = dos->FindNext(&find)) {
    StampKey key = MakeStampKey(find.date, find.time);
    if (AtLeastAsNew(key, run->newest_key)) {
      copy_needed = false;
      break;
    }
  }
  if (copy_needed) return kGoOn;

  dos->Print("\nNewer or equal version of ");
  dos->Print(copy.source);
  dos->Print(" exists in ");
  dos->Print(copy.destination);
  dos->Print("\n");
  dos->Flush();
  return 2;
}

}  // namespace tovrel
