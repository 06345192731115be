// Under -r, the destination's files that match the name pattern go first;
// then the command processor copies the newest match into the destination.
#include "driver/run.h"

namespace tovrel {

namespace {

bool PurgeRequested(const Run& run) {
  return run.argc == 4 && DosEqualNoCase(run.option, "-r");
}

void Purge(Run* run) {
  DosServices* dos = run->dos;
  std::string purge_mask = JoinInDirectory(run->destination, run->pattern);
  for (bool more = dos->FindFirst(purge_mask, 0, &run->find) == Found::kMatch;
       more; more = dos->FindNext(&run->find)) {
    run->work = JoinInDirectory(run->destination, run->find.name);
    if (dos->Delete(run->work))
      dos->Print("\nDeleted: ");
    else
      dos->Print("\nCouldn't delete ");
    dos->Print(run->work);
    dos->Flush();
  }
}

}  // namespace

int PurgeAndCopy(Run* run) {
  DosServices* dos = run->dos;
  CopyCommand command;
  command.source = JoinPath(run->source_dir, run->newest_name);
  command.destination = run->destination;
  command.target = JoinInDirectory(run->destination, run->newest_name);
  command.text = "copy " + command.source + " " + command.destination;
  // Whatever keeps the copy from being handed over is known now, and a run
  // that cannot copy must not delete what the copy was to replace.
  std::string why;
  bool ready = dos->PrepareCommandProcessor(command, &why);
  if (ready && PurgeRequested(*run)) Purge(run);

  dos->Print("\nCalling system:\n");
  dos->Print(command.text);
  dos->Print("\n");
  dos->Flush();

  if (!ready) {
    dos->Print(why);
  } else if (dos->RunCommandProcessor() == 0) {
    if (dos->CopyArrived()) return 0;
    dos->Print("\nNot copied: ");
    dos->Print(command.target);
  }
  dos->Print("\nCouldn't load command processor\n");
  return 4;
}

}  // namespace tovrel
