// The file that the copy writes over stays until the copy is proven: it is
// moved into a directory of this run's own, TOVREL.$$$\N beside it (N a
// slot from 0 to 15), and keeps its name there. No search of a mask sees a
// directory, on any host, so the check, the scan and the purge never meet
// it. A run that dies leaves it there, and holds no claim on its slot any
// more: the next run into that directory gives it back.
#include "driver/run.h"

namespace tovrel {

namespace {

constexpr char kPlace[] = "TOVREL.$$$";
constexpr int kSlots = 16;

std::string Slot(std::string_view dir, int k) {
  char digits[3] = {char('0' + k / 10), char('0' + k % 10), '\0'};
  return JoinInDirectory(JoinInDirectory(dir, kPlace),
                         digits + (k < 10 ? 1 : 0));
}

bool IsDirectory(DosServices* dos, const std::string& path) {
  PathFacts facts;
  dos->Examine(path, &facts);
  return facts.kind == PathFacts::Kind::kDirectory;
}

void PrintRestored(DosServices* dos, std::string_view path) {
  dos->Print("\nRestored: ");
  dos->Print(path);
  dos->Flush();
}

// In place of what is there now: what a copy that was not proven left.
bool PutBack(DosServices* dos, const std::string& aside,
             const std::string& original) {
  dos->Delete(original);
  if (!dos->Rename(aside, original)) return false;
  PrintRestored(dos, original);
  return true;
}

// Every file of a slot that no running program holds, back into `dir`:
// the first that a search finds, until none is left or one stays.
void EmptySlot(DosServices* dos, std::string_view dir,
               const std::string& slot) {
  std::string mask = JoinInDirectory(slot, "*.*");
  FindRecord find;
  while (dos->FindFirst(mask, 0, &find) == Found::kMatch) {
    std::string name = find.name;
    find.search.reset();
    if (!PutBack(dos, JoinInDirectory(slot, name), JoinInDirectory(dir, name)))
      return;
  }
}

std::string_view DirectoryOf(std::string_view path) {
  std::string_view dir, name;
  SplitSearchMask(path, &dir, &name);
  return dir;
}

}  // namespace

void GiveBackWhatDeadRunsLeft(Run* run, std::string_view dir) {
  DosServices* dos = run->dos;
  std::string place = JoinInDirectory(dir, kPlace);
  if (!IsDirectory(dos, place)) return;
  for (int k = 0; k < kSlots; ++k) {
    std::string slot = Slot(dir, k);
    if (!IsDirectory(dos, slot)) continue;
    std::unique_ptr<Claim> claim = dos->ClaimDirectory(slot);
    if (claim == nullptr) continue;  // a run still going
    EmptySlot(dos, dir, slot);
    claim.reset();
    dos->RemoveDirectory(slot);
  }
  dos->RemoveDirectory(place);  // stays while another run has a slot
}

bool MoveAside(Run* run, std::string_view path, std::string_view name) {
  DosServices* dos = run->dos;
  SetAside& aside = run->set_aside;
  std::string_view dir = DirectoryOf(path);
  aside.place = JoinInDirectory(dir, kPlace);
  dos->MakeDirectory(aside.place);  // or it is there already
  // A slot that is there belongs to another run, going or dead.
  for (int k = 0; k < kSlots; ++k) {
    std::string slot = Slot(dir, k);
    if (!dos->MakeDirectory(slot)) continue;
    aside.slot = slot;
    aside.claim = dos->ClaimDirectory(slot);
    aside.aside = JoinInDirectory(slot, name);
    if (aside.claim == nullptr || !dos->Rename(path, aside.aside)) break;
    aside.original = JoinInDirectory(dir, name);
    return true;
  }
  DropAside(run);
  return false;
}

void GiveBack(Run* run) {
  SetAside& aside = run->set_aside;
  if (!aside.original.empty() &&
      PutBack(run->dos, aside.aside, aside.original))
    aside.original.clear();
  // One that could not go back stays for the next run to give back.
  if (aside.original.empty()) DropAside(run);
}

void DropAside(Run* run) {
  DosServices* dos = run->dos;
  SetAside& aside = run->set_aside;
  if (!aside.original.empty()) dos->Delete(aside.aside);
  aside.original.clear();
  aside.claim.reset();
  if (!aside.slot.empty()) dos->RemoveDirectory(aside.slot);
  // Stays while another run has a slot in it.
  if (!aside.place.empty()) dos->RemoveDirectory(aside.place);
  aside.slot.clear();
  aside.place.clear();
}

}  // namespace tovrel
