// Under -r, the destination's files that match the name pattern go; then
// the command processor copies the newest match into the destination. What
// the run removes stays until the copy is proven: the matches are deleted
// once the copy is there (but for those that its room needs first), and the
// file that the copy writes over is moved aside meanwhile. A copy that
// fails gives every one of them back.
#include "dos_rules/copy_check.h"
#include "driver/run.h"

namespace tovrel {

namespace {

using Fate = PurgeMatch::Fate;

void PrintPath(DosServices* dos, const char* line, std::string_view path) {
  dos->Print(line);
  dos->Print(path);
  dos->Flush();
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

enum class Stage { kPurge, kRoom, kCopied, kFailed };

// One pass over the purge's matches in search order, as the screen names
// them. The purge: those that the room needs go now. Once the copy is
// proven: the rest go, through the search's directory by their own
// spellings (a twin in case among them: the copy keeps the target's, since
// a target with a twin stays in place). After a
// copy that failed: every one still there is named as given back, the
// target too where a command processor that replaces it only with a whole
// copy kept it.
void Pass(Run* run, Stage stage) {
  DosServices* dos = run->dos;
  bool kept = !run->set_aside_target;
  for (PurgeMatch& match : run->purge_list) {
    std::string path = JoinInDirectory(run->copy.destination, match.name);
    const char* line = nullptr;
    Fate fate = match.fate;
    if (stage <= Stage::kRoom) {
      // A second weighing names only what it could not delete.
      if (stage == Stage::kRoom && fate != Fate::kFirst) continue;
      bool stays = fate == Fate::kKept;
      if (fate == Fate::kFirst) {
        stays = !dos->DeleteFound(run->purge_find, path);
        match.fate = Fate::kKept;  // gone, or staying for good
      }
      if (stays)
        line = "\nCouldn't delete ";
      else if (stage == Stage::kPurge)
        line = "\nDeleted: ";
    } else if ((fate == Fate::kAfterCopy || fate == Fate::kFirst) &&
               stage == Stage::kFailed) {
      // kFirst: weighed to go, then not deleted.
      line = "\nRestored: ";
    } else if (match.fate == Fate::kAfterCopy) {
      if (!dos->DeleteFound(run->purge_find, path)) line = "\nCouldn't delete ";
    } else if (match.fate == Fate::kTarget && kept && stage == Stage::kFailed) {
      if (Look(dos, path).kind == PathFacts::Kind::kFile) line = "\nRestored: ";
    }
    if (line == nullptr) continue;
    dos->Print(line);
    dos->Print(path);
  }
  // A pass's lines go out together, before its next step: a write for
  // each would cost a purge of many matches a third more system calls.
  dos->Flush();
}

// The source and the target, at one moment.
struct Looks {
  PathFacts source;
  PathFacts target;
};

Looks LookAtCopy(const Run& run) {
  return {Look(run.dos, run.copy.source), Look(run.dos, run.copy.target)};
}

// Runs the command processor and checks its copy: true when the copy is
// whole. A copy that failed leaves no file that a later run could keep as
// current: what it left of the target goes, on every host alike. The
// target is looked for under the name the copy wrote, as the host finds
// it now. `*room` is the room the copy had where it was cut short for
// want of a room that the drive did not tell (CutShortForRoom); else not
// known.
bool CopyMade(const Run& run, DriveFacts* room) {
  DosServices* dos = run.dos;
  const CopyCommand& copy = run.copy;
  if (run.processor.checks_own_copy)
    return dos->RunCommandProcessor(run.processor, run.prepared) == 0;
  // After the purge, which may have moved the target aside.
  Looks before = LookAtCopy(run);
  dos->Room(copy.target, room);
  uint64_t free = room->free;
  int status = dos->RunCommandProcessor(run.processor, run.prepared);
  Looks after = LookAtCopy(run);
  if (status == 0 &&
      CopyArrivedAt(before.source, after.source, before.target, after.target))
    return true;
  dos->Room(copy.target, room);
  room->known = status == 0 && CutShortForRoom(before.source, before.target,
                                               after.target, free, *room);
  // What it took, and no more: less than the copy needs.
  room->free = after.target.size;
  if (LeftBehind(before.source, after.source, before.target, after.target))
    dos->Delete(copy.target);
  // A command processor may report success for a copy that it could not
  // make: say so, since its own lines may say it copied.
  if (status == 0) PrintPath(dos, "\nNot copied: ", copy.target);
  return false;
}

}  // namespace

int PurgeAndCopy(Run* run) {
  DosServices* dos = run->dos;
  // Whatever keeps the copy from being handed over is known now, and a run
  // that cannot copy must not delete what the copy was to replace.
  std::string why = VetCopy(run);
  bool ready = why.empty();
  if (ready) {
    Pass(run, Stage::kPurge);
    if (run->set_aside_target) SetTargetAside(run);
  }

  // A drive that told a room of its own making had no more than the copy
  // took: weighed with that, what the copy needs goes first, as it would
  // have, and it copies once more, and only once.
  DriveFacts room;
  bool made = false, again = ready;
  for (;;) {
    dos->Print("\nCalling system:\n"sv);
    dos->Print(run->copy.text);
    dos->Print("\n"sv);
    dos->Flush();
    if (!ready || (made = CopyMade(*run, &room)) || !room.known || !again ||
        !WeighAgain(run, room))
      break;
    again = false;
    Pass(run, Stage::kRoom);
  }
  if (!ready) {
    dos->Print(why);
  } else if (made) {
    DropAside(run);
    Pass(run, Stage::kCopied);
    run->purge_find.search.reset();
    return 0;
  } else {
    GiveBack(run);
    Pass(run, Stage::kFailed);
  }
  dos->Print("\nCouldn't load command processor\n"sv);
  return 4;
}

}  // namespace tovrel
