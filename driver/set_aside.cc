// The file that the copy writes over stays until the copy is proven: it is
// moved into a directory of this run's own, ~~~~~~~~.~~~\N beside it (N a
// slot from 0 to 9), and keeps its name there. No search of a mask sees a
// directory, on any host, so the check, the scan and the purge never meet
// it. A run that dies leaves it there, and holds no claim on its slot any
// more: the next run into that directory gives it back.
#include "driver/run.h"

namespace tovrel {

namespace {

constexpr char kSlots = 10;

// The place in `dir`, a directory as a search mask has it (a name follows
// it directly).
void Place(SetAside* aside, std::string_view dir) {
  aside->path = dir;
  aside->dir = dir.size();
  aside->path += "~~~~~~~~.~~~\\0\\";
  aside->place = aside->dir + 12;
  aside->slot = aside->place + 2;
}

void SetSlot(SetAside* aside, char slot) {
  aside->path[aside->slot - 1] = slot;
}

bool IsDirectory(DosServices* dos, std::string_view path) {
  return Look(dos, path).kind == PathFacts::Kind::kDirectory;
}

// The file of `name` in the slot, in place of what is there now: what a
// copy that was not proven left.
bool PutBack(DosServices* dos, SetAside* aside, std::string_view name) {
  aside->path.resize(aside->slot + 1);
  aside->path += name;
  std::string original(aside->Upto(aside->dir));
  original += name;
  dos->Delete(original);
  if (!dos->Rename(aside->path, original)) return false;
  dos->Print("\nRestored: "sv);
  dos->Print(original);
  dos->Flush();
  return true;
}

// Every file of a slot that no running program holds, back: the first that
// a search finds, until none is left or one stays.
void EmptySlot(DosServices* dos, SetAside* aside) {
  FindRecord find;
  for (;;) {
    aside->path.resize(aside->slot + 1);
    aside->path += "*.*";
    if (dos->FindFirst(aside->path, 0, &find) != Found::kMatch) return;
    std::string name = find.name;
    find.search.reset();
    if (!PutBack(dos, aside, name)) return;
  }
}

}  // namespace

void GiveBackWhatDeadRunsLeft(Run* run, std::string_view dir) {
  DosServices* dos = run->dos;
  SetAside dead;
  Place(&dead, dir);
  if (!IsDirectory(dos, dead.Upto(dead.place))) return;
  for (char slot = '0'; slot < '0' + kSlots; ++slot) {
    SetSlot(&dead, slot);
    if (!IsDirectory(dos, dead.Upto(dead.slot))) continue;
    dead.claim = dos->ClaimDirectory(dead.Upto(dead.slot));
    if (dead.claim == nullptr) continue;  // a run still going
    EmptySlot(dos, &dead);
    dead.claim.reset();
    dos->RemoveDirectory(dead.Upto(dead.slot));
  }
  // It stays while another run has a slot in it.
  dos->RemoveDirectory(dead.Upto(dead.place));
}

bool MoveAside(Run* run, std::string_view path, std::string_view name) {
  DosServices* dos = run->dos;
  SetAside& aside = run->set_aside;
  std::string_view dir, rest;
  SplitSearchMask(path, &dir, &rest);
  Place(&aside, dir);
  aside.path += name;
  dos->MakeDirectory(aside.Upto(aside.place));  // or it is there already
  // A slot that is there belongs to another run, going or dead.
  for (char slot = '0'; slot < '0' + kSlots; ++slot) {
    SetSlot(&aside, slot);
    if (!dos->MakeDirectory(aside.Upto(aside.slot))) continue;
    aside.claim = dos->ClaimDirectory(aside.Upto(aside.slot));
    aside.holds = aside.claim != nullptr && dos->Rename(path, aside.path);
    if (aside.holds) return true;
    break;
  }
  DropAside(run);
  return false;
}

void GiveBack(Run* run) {
  SetAside& aside = run->set_aside;
  if (aside.holds) {
    std::string name = aside.path.substr(aside.slot + 1);
    // One that could not go back stays for the next run to give back.
    if (!PutBack(run->dos, &aside, name)) return;
    aside.holds = false;
  }
  DropAside(run);
}

void DropAside(Run* run) {
  DosServices* dos = run->dos;
  SetAside& aside = run->set_aside;
  if (aside.place == 0) return;
  if (aside.holds) dos->Delete(aside.path);
  aside.holds = false;
  // A slot that this run made and holds; not one that another run made.
  if (aside.claim != nullptr) {
    aside.claim.reset();
    dos->RemoveDirectory(aside.Upto(aside.slot));
  }
  dos->RemoveDirectory(aside.Upto(aside.place));
  aside.place = 0;
}

}  // namespace tovrel
