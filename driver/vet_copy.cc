// Whether the copy can happen, decided before anything is deleted, from
// what the host tells of its world: one ladder for every host, so that the
// same cause gives the same line everywhere. The ladder, its rungs and the
// reasons on each in the order they are asked, is written in
// dos_rules/refusal.h; Vet below climbs it.
#include "dos_rules/refusal.h"
#include "dos_rules/room.h"
#include "driver/run.h"

namespace tovrel {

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

Refusal DestinationRefusal(std::string_view destination,
                           const PathFacts& facts) {
  Refusal why = PassageRefusal(facts);
  if (why != Refusal::kNone) return why;
  switch (facts.kind) {
    case PathFacts::Kind::kMissing:
      // Into nothing, the copy would make a file of the directory's name.
      return Refusal::kNoDirectory;
    case PathFacts::Kind::kDevice:
      return Refusal::kDevice;
    case PathFacts::Kind::kFile:
      // "D:\NODE\." over a file: the check looked inside it.
      if (TypedAsDirectory(destination)) return Refusal::kNoDirectory;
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
  if (!facts.readable) return Refusal::kUnreadable;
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

// Whether the copy fits, with what the run surely frees before it counted
// as free: the target where the purge deletes it or the copy writes over it
// in place, and the purge's other matches that it may delete, each once.
// The purge's matches are looked at only when the rest is not enough, one
// at a time.
bool Fits(const Run& run, const PathFacts& source, const PathFacts& target,
          const DriveFacts& drive, bool in_place) {
  DosServices* dos = run.dos;
  const CopyCommand& copy = run.copy;
  Room room(Allocated(source.size, drive.unit), drive.free);
  bool purged = !copy.purge_mask.empty();
  if (target.kind == PathFacts::Kind::kFile && (purged || in_place))
    room.Frees(FreedByDeleting(target.allocated, target.links));
  if (room.Fits() || !purged) return room.Fits();
  FindRecord find;
  PathFacts match;
  for (bool more = dos->FindFirst(copy.purge_mask, 0, &find) == Found::kMatch;
       more && !room.Fits(); more = dos->FindNext(&find)) {
    if (DosEqualNoCase(find.name, run.newest_name)) continue;  // the target
    dos->Examine(JoinInDirectory(copy.destination, find.name), &match);
    if (match.kind == PathFacts::Kind::kFile &&
        PurgeMayDelete(run, match.read_only, match.device, match.inode))
      room.Frees(FreedByDeleting(match.allocated, match.links));
  }
  return room.Fits();
}

// The ladder's rungs in order; `subject` becomes what the line names.
Refusal Vet(Run* run, std::string_view* subject) {
  DosServices* dos = run->dos;
  const CopyCommand& copy = run->copy;
  *subject = copy.destination;
  Refusal why = DestinationRefusal(copy.destination, run->destination_facts);
  if (why != Refusal::kNone) return why;
  PathFacts target;
  dos->Examine(copy.target, &target);
  *subject = copy.target;
  why = TargetRefusal(target);
  if (why != Refusal::kNone) return why;
  PathFacts& source = run->source_facts;
  dos->Examine(copy.source, &source);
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
  DriveFacts drive;
  dos->Room(copy.target, &drive);
  // The command processor inherits the limit, and would stop short.
  if (source.size > drive.largest_file) return Refusal::kTooLarge;
  *subject = copy.destination;
  if (drive.known &&
      !Fits(*run, source, target, drive, processor.writes_in_place))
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
