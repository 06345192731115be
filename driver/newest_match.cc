// The newest file that matches the mask, by stamp key.
#include "driver/run.h"

namespace tovrel {

int FindNewestMatch(Run* run) {
  DosServices* dos = run->dos;
  const std::string& mask = run->mask;
  // The search takes "/" for a separator as well, so the source directory
  // must too, or it would name another directory than the one searched.
  size_t separator = mask.find_last_of("\\/");
  if (separator != std::string::npos) {
    run->source_dir = mask.substr(0, separator);
    run->pattern = std::string_view(mask).substr(separator + 1);
  } else {
    // With a drive ("D:*.TXT") the search looks in that drive's current
    // directory, so the source directory must name the same one.
    bool has_drive = mask.size() >= 2 && mask[1] == ':';
    char drive = has_drive ? mask[0] : 0;
    run->pattern = std::string_view(mask).substr(has_drive ? 2 : 0);
    if (!dos->CurrentDirectory(drive, &run->source_dir))
      run->source_dir.clear();
  }

  dos->Print("\nScanning ");
  dos->Print(run->source_dir);
  dos->Print(" for newest file matching ");
  dos->Print(run->pattern);
  dos->Print(" ...");
  dos->Flush();

  run->newest_key = StampKey{};
  // Only this search may leave out what cannot become the newest: the
  // check and the purge need every match.
  run->find.newest_only = true;
  bool found = dos->FindFirst(mask, 0, &run->find) == Found::kMatch;
  for (bool more = found; more; more = dos->FindNext(&run->find)) {
    StampKey key = MakeStampKey(run->find.date, run->find.time);
    if (AtLeastAsNew(key, run->newest_key)) {
      run->newest_name = run->find.name;
      run->newest_key = key;
    }
  }
  run->find.newest_only = false;
  if (!found) {
    dos->Print("\nCan't find a match to ");
    dos->Print(mask);
    dos->Print("\n");
    return 3;
  }
  return kGoOn;
}

}  // namespace tovrel
