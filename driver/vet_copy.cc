// Whether the copy can happen, decided before anything is deleted, from
// what the host tells of its world: one ladder for every host, so that the
// same cause gives the same line everywhere. The ladder, its rungs and the
// reasons on each in the order they are asked, is written in
// dos_rules/refusal.h; Vet below climbs it.
#include "dos_rules/refusal.h"
#include "dos_rules/room.h"
#include "driver/run.h"

namespace tovrel {

// Out of line, so that TOVREL.COM has one copy of a record's first state.
PathFacts Look(DosServices* dos, std::string_view path) {
  PathFacts facts;
  dos->Examine(path, &facts);
  return facts;
}

namespace {

Refusal PassageRefusal(const PathFacts& facts) {
  switch (facts.passage) {
    case PathFacts::Passage::kFine:
      break;
    case PathFacts::Passage::kNoCurrentDirectory:
      return Refusal::kNoDosCurrentDirectory;
    case PathFacts::Passage::kCannotBePassed:
      return Refusal::kCannotBePassed;
    case PathFacts::Passage::kTooLong:
      return Refusal::kPathTooLong;
  }
  return Refusal::kNone;
}

Refusal DestinationRefusal(const Run& run, const PathFacts& facts) {
  Refusal why = PassageRefusal(facts);
  if (why != Refusal::kNone) return why;
  switch (facts.kind) {
    case PathFacts::Kind::kMissing:
      // Into nothing, the copy would make a file of the directory's name.
      return Refusal::kNoDirectory;
    case PathFacts::Kind::kDevice:
      return Refusal::kDevice;
    case PathFacts::Kind::kFile:
      // "D:\NODE\" or "D:\NODE\." over a file: the check looked inside
      // it, and the user meant a directory.
      if (run.typed_as_directory) return Refusal::kNoDirectory;
      break;
    case PathFacts::Kind::kDirectory:
    case PathFacts::Kind::kOther:
      break;  // anything but a directory is weighed as the target
  }
  return Refusal::kNone;
}

// What the copy would write over must be a plain file that it may replace,
// and one the check could see: else the purge would go before a copy that
// fails, or before one over a file that may be the newer.
Refusal TargetRefusal(const PathFacts& facts) {
  Refusal why = PassageRefusal(facts);
  if (why != Refusal::kNone) return why;
  switch (facts.kind) {
    case PathFacts::Kind::kMissing:
      return Refusal::kNone;
    case PathFacts::Kind::kDevice:
      return Refusal::kDevice;
    case PathFacts::Kind::kDirectory:
    case PathFacts::Kind::kOther:
      return Refusal::kNotAFile;
    case PathFacts::Kind::kFile:
      break;
  }
  if (facts.hidden) return Refusal::kHidden;
  if (facts.read_only) return Refusal::kReadOnly;
  return Refusal::kNone;
}

Refusal SourceRefusal(const PathFacts& facts) {
  Refusal why = PassageRefusal(facts);
  if (why != Refusal::kNone) return why;
  // The search found it: the copy must find it by the same name.
  if (facts.kind == PathFacts::Kind::kDevice) return Refusal::kDevice;
  if (facts.kind != PathFacts::Kind::kFile) return Refusal::kCannotBePassed;
  if (facts.unreadable) return Refusal::kUnreadable;
  return Refusal::kNone;
}

Refusal ProcessorRefusal(const ProcessorFacts& facts) {
  // A bare name would be looked for in the working directory, which may
  // receive files from anywhere: a command processor the user names must
  // be named by a full path, on every host.
  if (!facts.full_path) return Refusal::kNotFullPath;
  switch (facts.state) {
    case ProcessorFacts::State::kReady:
      break;
    case ProcessorFacts::State::kNotFound:
      return Refusal::kNoCommandProcessor;
    case ProcessorFacts::State::kNotAProgram:
      return Refusal::kNotAProgram;
    case ProcessorFacts::State::kCannotStart:
      return Refusal::kCannotStart;
  }
  return Refusal::kNone;
}

// The file the copy reads stays (the newest match may be a link to a file
// of the destination, or a hard link of one), and so does a read-only
// match. Where the search did not tell a match's identity and the host can
// tell it, the match is looked at.
bool MayDelete(const Run& run, const PurgeMatch& match,
               const PathFacts& source) {
  if (match.read_only) return false;
  if (source.device == 0 && source.inode == 0) return true;
  uint64_t device = match.device, inode = match.inode;
  if (device == 0 && inode == 0) {
    PathFacts facts =
        Look(run.dos, JoinInDirectory(run.copy.destination, match.name));
    if (facts.read_only) return false;
    device = facts.device;
    inode = facts.inode;
  }
  return !IsFile(source, device, inode);
}

// A match of the target's name is the target where it is that file, or
// where the host cannot tell.
bool IsTarget(const Run& run, const PurgeMatch& match,
              const PathFacts& target) {
  if (!DosEqualNoCase(match.name, run.newest_name)) return false;
  bool known = match.device != 0 || match.inode != 0;
  return !known || IsFile(target, match.device, match.inode);
}

// Twins in case of the target's name go before the copy, as they always
// did: the one left would take the copy's name, and the copy with it.
void MarkFates(Run* run, const PathFacts& source, const PathFacts& target) {
  int twins = 0;
  for (PurgeMatch& match : run->purge_list) {
    twins += DosEqualNoCase(match.name, run->newest_name);
    if (IsTarget(*run, match, target) && target.kind == PathFacts::Kind::kFile)
      match.fate = PurgeMatch::Fate::kTarget;
    else if (!MayDelete(*run, match, source))
      match.fate = PurgeMatch::Fate::kKept;
  }
  if (twins < 2) return;
  for (PurgeMatch& match : run->purge_list)
    if (DosEqualNoCase(match.name, run->newest_name) &&
        match.fate != PurgeMatch::Fate::kKept)
      match.fate = PurgeMatch::Fate::kFirst;
}

// The oldest match that may still go first (the target among them, by its
// own stamp); of equal stamps the first in search order.
PurgeMatch* OldestLeft(Run* run) {
  PurgeMatch* oldest = nullptr;
  for (PurgeMatch& match : run->purge_list) {
    bool may = match.fate == PurgeMatch::Fate::kAfterCopy ||
               match.fate == PurgeMatch::Fate::kTarget;
    if (may && (oldest == nullptr || !AtLeastAsNew(match.key, oldest->key)))
      oldest = &match;
  }
  return oldest;
}

// Whether the copy fits, and with what deleted first. The purge's matches
// go after the copy, once it is proven, and the target is moved aside
// while a command processor that writes over it in place copies (in two
// directories of its own): where the copy fits so, nothing is deleted
// first. Else the fewest of the oldest matches go first, each looked at
// only when the room still lacks; the target is one of them under -r, and
// without -r its room counts last, written over in place as the command
// processor does. Those alone may be lost when the copy then fails.
bool Fits(Run* run, const PathFacts& source, const PathFacts& target,
          const DriveFacts& drive, bool in_place) {
  bool is_file = target.kind == PathFacts::Kind::kFile;
  // A target under -r spelt otherwise than the newest match goes aside for
  // any command processor, so that the copy takes the source's name as it
  // did when the purge went first.
  bool respelt = false;
  for (const PurgeMatch& match : run->purge_list)
    respelt |= match.fate == PurgeMatch::Fate::kTarget &&
               std::string_view(match.name) != run->newest_name;
  run->set_aside_target = is_file && (in_place || respelt);
  if (!drive.known) return true;
  uint64_t aside = run->set_aside_target ? 2 * drive.unit : 0;
  Room room(Allocated(source.size, drive.unit) + aside, drive.free);
  while (!room.Fits()) {
    PurgeMatch* match = OldestLeft(run);
    if (match == nullptr) break;
    uint64_t freed = 0;
    if (match->fate == PurgeMatch::Fate::kTarget) {
      freed = FreedByDeleting(target.allocated, target.links) + aside;
      run->set_aside_target = false;
    } else {
      PathFacts facts =
          Look(run->dos, JoinInDirectory(run->copy.destination, match->name));
      if (facts.kind == PathFacts::Kind::kFile)
        freed = FreedByDeleting(facts.allocated, facts.links);
    }
    match->fate = PurgeMatch::Fate::kFirst;
    room.Frees(freed);
  }
  if (room.Fits() || !in_place || !run->set_aside_target) return room.Fits();
  run->set_aside_target = false;
  room.Frees(FreedByDeleting(target.allocated, target.links) + aside);
  return room.Fits();
}

}  // namespace

bool WeighAgain(Run* run, const DriveFacts& room) {
  // A target that is aside counts last, written over as COPY does.
  bool aside = run->set_aside.holds;
  for (PurgeMatch& match : run->purge_list)
    if (aside && match.fate == PurgeMatch::Fate::kTarget)
      match.fate = PurgeMatch::Fate::kKept;
  bool fits = Fits(run, run->source_facts, run->target_facts, room,
                   run->processor.writes_in_place);
  if (fits && aside && !run->set_aside_target) DropAside(run);
  return fits;
}

namespace {

// The ladder's rungs in order; `subject` becomes what the line names.
Refusal Vet(Run* run, std::string_view* subject) {
  DosServices* dos = run->dos;
  const CopyCommand& copy = run->copy;
  *subject = copy.destination;
  Refusal why = DestinationRefusal(*run, run->destination_facts);
  if (why == Refusal::kNoDirectory &&
      run->destination_facts.kind == PathFacts::Kind::kFile)
    *subject = run->directory_as_typed;
  if (why != Refusal::kNone) return why;
  PathFacts& target = run->target_facts;
  target = Look(dos, copy.target);
  *subject = copy.target;
  why = TargetRefusal(target);
  if (why != Refusal::kNone) return why;
  PathFacts& source = run->source_facts;
  source = Look(dos, copy.source);
  *subject = copy.source;
  why = SourceRefusal(source);
  if (why != Refusal::kNone) return why;
  const ProcessorFacts& processor = run->processor;
  dos->FindCommandProcessor(&run->processor);
  why = ProcessorRefusal(processor);
  if (why != Refusal::kNone) {
    *subject = processor.name;
    return why;
  }
  if (!SettleSource(dos, copy.source, &source))
    return Refusal::kStillBeingWritten;
  MarkFates(run, source, target);
  DriveFacts drive;
  dos->Room(copy.target, &drive);
  // The command processor inherits the limit, and would stop short.
  if (source.size > drive.largest_file) return Refusal::kTooLarge;
  *subject = copy.destination;
  if (!Fits(run, source, target, drive, processor.writes_in_place))
    return Refusal::kNoRoom;
  return Refusal::kNone;
}

}  // namespace

std::string VetCopy(Run* run) {
  std::string_view subject;
  Refusal why =
      run->dos->PrepareCommandProcessor(run->copy, &run->prepared, &subject);
  if (why == Refusal::kNone) why = Vet(run, &subject);
  return RefusalLine(why, subject);
}

}  // namespace tovrel
