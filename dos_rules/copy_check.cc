/*
 * Judges a copy by comparing facts taken before and after it. Unchanged is the base: CopyArrivedAt
 * and LeftBehind both use it to ask whether the source held still and the target moved. The two
 * are not opposites, since a missing target fails both. CutShortForRoom weighs sizes against free
 * room instead.
 */
#include "dos_rules/copy_check.h"

#include <cstddef>
#include <cstring>

namespace tovrel {

bool SameStamp(const PathFacts& a, const PathFacts& b) {
  // A zero on either side means no fine time, so the coarser stamps decide.
  if (a.written_ns != 0 && b.written_ns != 0)
    return a.written_ns == b.written_ns;
  return a.stamp.date == b.stamp.date && a.stamp.time == b.stamp.time;
}

namespace {

// The facts of a version that lie side by side: the size, the identity and
// the last write. One compare of their bytes keeps TOVREL.COM small, where
// each 64-bit compare costs.
constexpr size_t kVersionStart = offsetof(PathFacts, size);
// changed_ns must stay outside this range, as a new hard link moves it alone.
constexpr size_t kVersionEnd =
    offsetof(PathFacts, written_ns) + sizeof(int64_t);
// Side by side, without padding.
static_assert(kVersionEnd - kVersionStart == 4 * sizeof(uint64_t));

}  // namespace

bool Unchanged(const PathFacts& before, const PathFacts& after) {
  const char* a = reinterpret_cast<const char*>(&before);
  const char* b = reinterpret_cast<const char*>(&after);
  // Two missing files are not "unchanged", so callers check `after.kind` too.
  return before.kind == PathFacts::Kind::kFile &&
         after.kind == PathFacts::Kind::kFile &&
         after.stamp.date == before.stamp.date &&
         after.stamp.time == before.stamp.time &&
         std::memcmp(a + kVersionStart, b + kVersionStart,
                     kVersionEnd - kVersionStart) == 0;
}

bool CopyArrivedAt(const PathFacts& source, const PathFacts& source_after,
                   const PathFacts& before, const PathFacts& after) {
  if (!Unchanged(source, source_after) ||
      after.kind != PathFacts::Kind::kFile || after.size != source.size)
    return false;
  return !Unchanged(before, after) || SameStamp(after, source);
}

bool LeftBehind(const PathFacts& source, const PathFacts& source_after,
                const PathFacts& before, const PathFacts& after) {
  return after.kind == PathFacts::Kind::kFile && !Unchanged(before, after) &&
         (after.size != source.size || !Unchanged(source, source_after));
}

bool CutShortForRoom(const PathFacts& source, const PathFacts& before,
                     const PathFacts& after, uint64_t free,
                     const DriveFacts& drive) {
  // With 4096 bytes allocated before, a 10000-byte source and 6000 bytes left, steady free room
  // gives true; with 8192 allocated, the old blocks could explain it.
  return drive.may_be_made_up && after.size > before.allocated &&
         after.size < source.size && drive.free >= free;
}

}  // namespace tovrel
