// Whether the destination already holds the newest match, as new or newer.
#include "driver/run.h"

namespace tovrel {

namespace {

// "\" and "D:\" name a root; without the backslash they would name the
// current directory instead.
bool IsRoot(std::string_view path) {
  return path == "\\" ||
         (path.size() == 3 && path[1] == ':' && path[2] == '\\');
}

}  // namespace

int CheckDestination(Run* run) {
  DosServices* dos = run->dos;
  const std::string source = JoinPath(run->source_dir, run->newest_name);
  dos->Print("\nChecking ");
  dos->Print(run->destination);
  dos->Print(" for newer version of ");
  dos->Print(source);
  dos->Print(" ...");
  dos->Flush();

  if (!run->destination.empty() && run->destination.back() == '\\' &&
      !IsRoot(run->destination))
    run->destination.pop_back();
  run->work = JoinInDirectory(run->destination, run->newest_name);

  Found found = dos->FindFirst(run->work, 0, &run->find);
  if (found == Found::kDenied) {
    // A directory that hides what it holds may hold a newer file.
    dos->Print("\nCan't search ");
    dos->Print(run->destination);
    dos->Print("\n");
    dos->Flush();
    return 4;
  }
  bool copy_needed = true;
  for (bool more = found == Found::kMatch; more && copy_needed;
       more = dos->FindNext(&run->find)) {
    StampKey key = MakeStampKey(run->find.date, run->find.time);
    if (AtLeastAsNew(key, run->newest_key)) copy_needed = false;
  }
  if (copy_needed) return kGoOn;

  dos->Print("\nNewer or equal version of ");
  dos->Print(source);
  dos->Print(" exists in ");
  dos->Print(run->destination);
  dos->Print("\n");
  dos->Flush();
  return 2;
}

}  // namespace tovrel
