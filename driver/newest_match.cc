// The newest file that matches the mask, by stamp key.
#include "driver/run.h"

namespace tovrel {

int FindNewestMatch(Run* run) {
  DosServices* dos = run->dos;
  const std::string& mask = run->mask;
  std::string_view dir;
  SplitSearchMask(mask, &dir, &run->pattern);
  if (!dir.empty() && IsDosSeparator(dir.back())) {
    // The search takes "/" for a separator as well, so the source directory
    // does too, or it would name another directory than the one searched.
    run->source_dir = dir.substr(0, dir.size() - 1);
  } else {
    // With a drive ("D:*.TXT") the search looks in that drive's current
    // directory, so the source directory must name the same one.
    char drive = HasDrivePrefix(dir) ? dir[0] : 0;
    if (!dos->CurrentDirectory(drive, &run->source_dir))
      run->source_dir.clear();
  }

  dos->Print("\nScanning "sv);
  dos->Print(run->source_dir);
  dos->Print(" for newest file matching "sv);
  dos->Print(run->pattern);
  dos->Print(" ..."sv);
  dos->Flush();

  run->newest_key = StampKey{};
  // Only this search may leave out what cannot become the newest: the
  // check and the purge need every match.
  FindRecord find;
  find.newest_only = true;
  bool found = dos->FindFirst(mask, 0, &find) == Found::kMatch;
  for (bool more = found; more; more = dos->FindNext(&find)) {
    StampKey key = MakeStampKey(find.date, find.time);
    if (AtLeastAsNew(key, run->newest_key)) {
      run->newest_name = find.name;
      run->newest_key = key;
    }
  }
  if (!found) {
    dos->Print("\nCan't find a match to "sv);
    dos->Print(mask);
    dos->Print("\n"sv);
    return 3;
  }
  return kGoOn;
}

}  // namespace tovrel
