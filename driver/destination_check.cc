// Whether the destination already holds the newest match, as new or newer:
// the file of its name, the destination itself where that is a file, and
// under -r every file the purge would delete.
#include <algorithm>

#include "driver/run.h"

namespace tovrel {

namespace {

int NewerOrEqual(const Run& run) {
  DosServices* dos = run.dos;
  dos->Print("\nNewer or equal version of "sv);
  dos->Print(run.copy.source);
  dos->Print(" exists in "sv);
  dos->Print(run.copy.destination);
  dos->Print("\n"sv);
  dos->Flush();
  return 2;
}

// A newer file among the purge's matches would be given up for an older
// one; equal stamps are purged and replaced. The same pass lists each match
// with what its search knows of it, for the purge to delete from once the
// copy is proven: the destination is read once, each match looked at once.
bool PurgeWouldDropNewer(Run* run) {
  FindRecord& find = run->purge_find;
  for (bool more =
           run->dos->FindFirst(run->copy.purge_mask, 0, &find) == Found::kMatch;
       more; more = run->dos->FindNext(&find)) {
    PurgeMatch match = {};
    match.key = MakeStampKey(find.date, find.time);
    if (!AtLeastAsNew(run->newest_key, match.key)) return true;
    std::copy(std::begin(find.name), std::end(find.name), match.name);
    match.read_only = find.read_only;
    match.device = find.device;
    match.inode = find.inode;
    run->purge_list.Add(match);
  }
  return false;
}

// What a run that died left aside beside a destination that is no
// directory (a file, or one that is aside itself): looked for only then,
// and the destination looked at again.
void GiveBackBeside(Run* run, PathFacts* facts) {
  if (facts->kind == PathFacts::Kind::kDirectory) return;
  std::string_view dir, name;
  SplitSearchMask(run->copy.destination, &dir, &name);
  if (name.empty()) return;
  GiveBackWhatDeadRunsLeft(run, dir);
  run->dos->Examine(run->copy.destination, facts);
}

}  // namespace

void PurgeList::Add(const PurgeMatch& match) {
  if (size_ == capacity_) {
    capacity_ = capacity_ == 0 ? 16 : 2 * capacity_;
    PurgeMatch* grown = new PurgeMatch[capacity_];
    std::copy(items_, items_ + size_, grown);
    delete[] items_;
    items_ = grown;
  }
  items_[size_++] = match;
}

int CheckDestination(Run* run) {
  DosServices* dos = run->dos;
  CopyCommand& copy = run->copy;
  dos->Print("\nChecking "sv);
  dos->Print(run->typed_destination);
  dos->Print(" for newer version of "sv);
  dos->Print(copy.source);
  dos->Print(" ..."sv);
  dos->Flush();
  // What a run that died left aside, before anything is looked at.
  GiveBackWhatDeadRunsLeft(run, JoinInDirectory(copy.destination, ""));
  FindRecord find;
  // The first match as new ends the search, whichever it is.
  find.any_order = true;
  Found found = dos->FindFirst(copy.target, 0, &find);
  if (found == Found::kDenied) {
    // A directory that hides what it holds may hold a newer file.
    dos->Print("\nCan't search "sv);
    dos->Print(copy.destination);
    dos->Print("\n"sv);
    dos->Flush();
    return 4;
  }
  // The first match as new ends the search: a host may go on looking for
  // twins only when asked.
  for (bool more = found == Found::kMatch; more; more = dos->FindNext(&find)) {
    StampKey key = MakeStampKey(find.date, find.time);
    if (AtLeastAsNew(key, run->newest_key)) return NewerOrEqual(*run);
  }
  PathFacts& facts = run->destination_facts;
  dos->Examine(copy.destination, &facts);
  GiveBackBeside(run, &facts);
  bool file = facts.kind == PathFacts::Kind::kFile;
  if (found == Found::kNone &&
      (file || facts.kind == PathFacts::Kind::kOther) &&
      !run->typed_as_directory) {
    // A destination that is no directory is what the copy replaces; the
    // purge's mask names nothing inside it.
    copy.target = copy.destination;
    copy.purge_mask.clear();
    StampKey key = MakeStampKey(facts.stamp.date, facts.stamp.time);
    if (file && !facts.hidden && AtLeastAsNew(key, run->newest_key))
      return NewerOrEqual(*run);
  }
  if (!copy.purge_mask.empty() && PurgeWouldDropNewer(run))
    return NewerOrEqual(*run);
  return kGoOn;
}

}  // namespace tovrel
