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
  std::string purge_mask = JoinPath(run->destination, run->pattern);
  for (bool more = dos->FindFirst(purge_mask, 0, &run->find); more;
       more = dos->FindNext(&run->find)) {
    run->work = JoinPath(run->destination, run->find.name);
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
  if (PurgeRequested(*run)) Purge(run);

  CopyCommand command;
  command.source = JoinPath(run->source_dir, run->newest_name);
  command.destination = run->destination;
  command.text = "copy " + command.source + " " + command.destination;
  dos->Print("\nCalling system:\n");
  dos->Print(command.text);
  dos->Print("\n");
  dos->Flush();

  if (dos->RunCommandProcessor(command) == 0) return 0;
  dos->Print("\nCouldn't load command processor\n");
  return 4;
}

}  // namespace tovrel
