#include "driver/driver.h"

#include "driver/run.h"

namespace tovrel {

namespace {

void PrintUsage(DosServices* dos) {
  dos->Print(
      "\nUsage: Tovrel <in_file_mask> <destination_directory> [-r]\n"
      "\n   Eg: Tovrel d:\\mail\\in\\nodelist.* d:\\node\n\n"
      "\nCopies the newest file matching <in_file_mask> to the destination "
      "directory"
      "\nif the source is newer than the file of the same name in the "
      "destination"
      "\ndirectory or if the source doesn't exist in the destination "
      "directory.\n"
      "\nThe -r option will cause Tovrel to remove any files in the "
      "destination"
      "\ndirectory that match the <in_file_mask> before the copy takes "
      "place. USE"
      "\nTHIS WITH CAUTION.\n"
      "\nErrorlevels:  0 = success"
      "\n              1 = no arguments given"
      "\n              2 = newer version already in destination"
      "\n              3 = can't find match to source file mask"
      "\n              4 = can't load command processor for copy"
      "\n              5 = unknown error (aka: weird stuff)\n\n"sv);
}

}  // namespace

int RunTovrel(int argc, const char* const* argv, DosServices* dos) {
  dos->Print("\nTovrel v1.00 [DOS] - "sv);
  dos->Print("Compiled Oct 01 1995 at 19:58:56\n"sv);
  dos->Flush();
  if (argc < 3) {
    PrintUsage(dos);
    dos->Flush();
    return 1;
  }

  Run run;
  run.dos = dos;
  run.mask = argv[1];
  DosUpperInPlace(&run.mask);
  run.typed_destination = argv[2];
  DosUpperInPlace(&run.typed_destination);
  run.destination = run.typed_destination;
  // One trailing backslash goes, but not that of "D:\" or "\": without it
  // they would name the current directory instead of the root. Whoever
  // typed it meant a directory all the same, as DOS's copy reads it.
  if (!run.destination.empty() && run.destination.back() == '\\' &&
      !IsDosRoot(run.destination))
    run.destination.pop_back();
  run.typed_as_directory = run.destination != run.typed_destination ||
                           TypedAsDirectory(run.destination);
  run.directory_as_typed = TypedAsDirectory(run.destination)
                               ? run.destination
                               : run.typed_destination;
  // A fourth argument behind "-r" leaves the purge out.
  run.purge = argc == 4 && DosEqualNoCase(argv[3], "-r"sv);

  for (int (*stage)(Run*) :
       {FindNewestMatch, FormCopyCommand, CheckDestination, PurgeAndCopy}) {
    int errorlevel = stage(&run);
    if (errorlevel != kGoOn) return errorlevel;
  }
  return 5;  // every stage above ends the run before this
}

}  // namespace tovrel
