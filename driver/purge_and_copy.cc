// Under -r, the destination's files that match the name pattern go; then
// the command processor copies the newest match into the destination. What
// the run removes stays until the copy is proven: the matches are deleted
// once the copy is there (but for those that its room needs first), and the
// file that the copy writes over is moved aside meanwhile. A copy that
// fails gives every one of them back.
#include "driver/run.h"

namespace tovrel {

namespace {

using Fate = PurgeMatch::Fate;

void PrintPath(DosServices* dos, const char* line, std::string_view path) {
  dos->Print(line);
  dos->Print(path);
  dos->Flush();
}

// The purge as the screen shows it, in search order; those that the room
// needs go now.
void Purge(Run* run) {
  DosServices* dos = run->dos;
  for (PurgeMatch& match : run->purge_list) {
    std::string path = JoinInDirectory(run->copy.destination, match.name);
    if (match.fate == Fate::kFirst &&
        !dos->DeleteFound(run->purge_find, path))
      match.fate = Fate::kKept;
    PrintPath(dos, match.fate == Fate::kKept ? "\nCouldn't delete " : "\nDeleted: ",
              path);
  }
}

// Under the spelling it has on the host, which it keeps when it is given
// back. Where no place can be had, or a twin in case would answer to the
// name once it is aside and take the copy, it is written over as it would
// be without.
// A search by a wildcard lists every twin, where a host may look a name
// without one up as one file.
void SetTargetAside(Run* run) {
  const std::string& target = run->copy.target;
  std::string mask = target;
  mask.back() = '?';
  std::string_view dir, name;
  SplitSearchMask(target, &dir, &name);
  std::string spelling;
  int spellings = 0;
  FindRecord find;
  for (bool more = run->dos->FindFirst(mask, 0, &find) == Found::kMatch; more;
       more = run->dos->FindNext(&find)) {
    if (!DosEqualNoCase(find.name, name)) continue;
    spelling = find.name;
    ++spellings;
  }
  find.search.reset();
  if (spellings == 1) MoveAside(run, target, spelling);
}

// A match of the target's name other than the file the copy wrote: a twin
// in case, on a host that tells one file from another.
bool IsOtherThanCopy(Run* run, const std::string& path,
                     const PathFacts& copy) {
  PathFacts facts;
  run->dos->Examine(path, &facts);
  return (copy.device != 0 || copy.inode != 0) &&
         (facts.device != copy.device || facts.inode != copy.inode);
}

void DeleteAfterCopy(Run* run) {
  DosServices* dos = run->dos;
  PathFacts copy;
  bool looked = false;
  for (const PurgeMatch& match : run->purge_list) {
    if (match.fate != Fate::kAfterCopy) continue;
    std::string path = JoinInDirectory(run->copy.destination, match.name);
    if (DosEqualNoCase(match.name, run->newest_name)) {
      if (!looked) dos->Examine(run->copy.target, &copy);
      looked = true;
      if (!IsOtherThanCopy(run, path, copy)) continue;
    }
    if (!dos->DeleteFound(run->purge_find, path))
      PrintPath(dos, "\nCouldn't delete ", path);
  }
  run->purge_find.search.reset();
}

// Every file that the screen named as deleted and that is still there:
// the target, moved aside or kept by a command processor that replaces it
// only with a whole copy, and the matches.
void GiveBackAll(Run* run) {
  DosServices* dos = run->dos;
  bool kept = !run->set_aside_target;
  GiveBack(run);
  for (const PurgeMatch& match : run->purge_list) {
    std::string path = JoinInDirectory(run->copy.destination, match.name);
    PathFacts facts;
    if (match.fate == Fate::kTarget && kept) {
      dos->Examine(path, &facts);
      if (facts.kind != PathFacts::Kind::kFile) continue;
    } else if (match.fate != Fate::kAfterCopy) {
      continue;
    }
    PrintPath(dos, "\nRestored: ", path);
  }
  run->purge_find.search.reset();
}

}  // namespace

int PurgeAndCopy(Run* run) {
  DosServices* dos = run->dos;
  const CopyCommand& copy = run->copy;
  // Whatever keeps the copy from being handed over is known now, and a run
  // that cannot copy must not delete what the copy was to replace.
  std::string why = VetCopy(run);
  bool ready = why.empty();
  if (ready) {
    Purge(run);
    if (run->set_aside_target) SetTargetAside(run);
  }

  dos->Print("\nCalling system:\n");
  dos->Print(copy.text);
  dos->Print("\n");
  dos->Flush();

  if (!ready) {
    dos->Print(why);
  } else {
    if (dos->RunCommandProcessor() == 0) {
      std::string_view target;
      if (dos->CopyArrived(&target)) {
        DropAside(run);
        DeleteAfterCopy(run);
        return 0;
      }
      PrintPath(dos, "\nNot copied: ", target);
    }
    GiveBackAll(run);
  }
  dos->Print("\nCouldn't load command processor\n");
  return 4;
}

}  // namespace tovrel
