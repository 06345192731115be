// Under -r, the destination's files that match the name pattern go first;
// then the command processor copies the newest match into the destination.
#include "driver/run.h"

namespace tovrel {

namespace {

void Purge(const Run& run) {
  DosServices* dos = run.dos;
  const std::string& destination = run.copy.destination;
  FindRecord find;
  for (bool more =
           dos->FindFirst(run.copy.purge_mask, 0, &find) == Found::kMatch;
       more; more = dos->FindNext(&find)) {
    std::string path = JoinInDirectory(destination, find.name);
    if (dos->Delete(path))
      dos->Print("\nDeleted: ");
    else
      dos->Print("\nCouldn't delete ");
    dos->Print(path);
    dos->Flush();
  }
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
  } else if (dos->RunCommandProcessor() == 0) {
    std::string_view target;
    if (dos->CopyArrived(&target)) return 0;
    dos->Print("\nNot copied: ");
    dos->Print(target);
  }
  dos->Print("\nCouldn't load command processor\n");
  return 4;
}

}  // namespace tovrel
