#include "dos_rules/copy_check.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

// A file as a DOS search tells it: a stamp and a size, no finer facts.
struct FileState {
  bool exists;
  uint16_t date, time;
  uint64_t size;
  operator PathFacts() const {
    PathFacts facts;
    if (!exists) return facts;
    facts.kind = PathFacts::Kind::kFile;
    facts.stamp = {date, time};
    facts.size = size;
    return facts;
  }
};

TEST(CopyCheckTest, Cases) {
  // Packed dates: 2024-01-08 and 2024-01-01; 1980-01-01; a day in 2099.
  const uint16_t k0108 = (44 << 9) | (1 << 5) | 8, k0101 = (44 << 9) | 33;
  const uint16_t k1980 = 33, k2099 = (119 << 9) | 33;
  const FileState source = {true, k0108, 0x5000, 3};
  const FileState absent = {};
  struct Case {
    const char* name;
    FileState before, after;
    bool arrived;
    bool cut_short = false;  // what is left goes
  } cases[] = {
      {"new file with the source's stamp", absent, source, true},
      {"new file stamped at the time of copying",
       absent,
       {true, k2099, 0, 3},
       true},
      {"new file stamped 1980", absent, {true, k1980, 0, 3}, true},
      {"older file replaced", {true, k0101, 0, 3}, source, true},
      {"older file replaced, stamped now",
       {true, k0101, 0, 3},
       {true, k2099, 0, 3},
       true},
      {"file of another size replaced",
       {true, k0101, 0, 9},
       {true, k0101, 0, 3},
       true},
      {"nothing made", absent, absent, false},
      {"cut short", absent, {true, k0108, 0x5000, 2}, false, true},
      {"older file cut short, stamped now",
       {true, k0101, 0, 9},
       {true, k2099, 0, 2},
       false,
       true},
      {"older file of another size left as it was",
       {true, k0101, 0, 9},
       {true, k0101, 0, 9},
       false},
      {"read-only target of the same size left as it was",
       {true, k0101, 0, 3},
       {true, k0101, 0, 3},
       false},
      {"target gone", {true, k0101, 0, 3}, absent, false},
      // The destination check lets no such target through, but a copy
      // onto it would leave it as it is.
      {"target already the source's twin", source, source, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CopyArrivedAt(source, source, c.before, c.after), c.arrived)
        << c.name;
    EXPECT_EQ(LeftBehind(source, source, c.before, c.after), c.cut_short)
        << c.name;
  }
  EXPECT_FALSE(CopyArrivedAt(absent, absent, absent, source)) << "source gone";
}

// A source that changed while it was copied: whatever the target looks
// like, the copy is not the current version, and what it wrote goes.
TEST(CopyCheckTest, SourceChangedDuringTheCopy) {
  const uint16_t k0108 = (44 << 9) | (1 << 5) | 8, k0101 = (44 << 9) | 33;
  const FileState source = {true, k0108, 0x5000, 3};
  const FileState old = {true, k0101, 0, 3};
  const FileState absent = {};
  struct Case {
    const char* name;
    FileState source_after, before, after;
    bool left_behind;
  } cases[] = {
      // The writer finished within the two-second step of the copy: only
      // the size tells.
      {"grew in the same step", {true, k0108, 0x5000, 9}, absent, source, true},
      {"grew, later step", {true, k0108, 0x5001, 9}, absent, source, true},
      {"rewritten at its size", {true, k0108, 0x5001, 3}, old, source, true},
      {"gone", absent, absent, source, true},
      {"grew, the copy did not touch the target",
       {true, k0108, 0x5001, 9},
       old,
       old,
       false},
      {"grew, nothing made", {true, k0108, 0x5001, 9}, absent, absent, false},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CopyArrivedAt(source, c.source_after, c.before, c.after))
        << c.name;
    EXPECT_EQ(LeftBehind(source, c.source_after, c.before, c.after),
              c.left_behind)
        << c.name;
  }
}

// Where the host tells a file's identity and its times to the nanosecond,
// they tell versions apart that a DOS stamp and size cannot.
TEST(CopyCheckTest, FinerFacts) {
  PathFacts source;
  source.kind = PathFacts::Kind::kFile;
  source.stamp = {(44 << 9) | (1 << 5) | 8, 0x5000};
  source.size = 3;
  source.device = 1;
  source.inode = 10;
  source.written_ns = 1704700800123456789;
  source.changed_ns = source.written_ns;
  PathFacts old = source;  // the target: the same stamp and size
  old.inode = 20;
  old.written_ns = source.written_ns - 1000;
  PathFacts relinked = old, replaced = old, other_time = old;
  relinked.changed_ns += 5;  // only its change time moved: a new link
  replaced.inode = 21;       // a new file put in its place
  other_time.written_ns = source.written_ns - 2000;
  EXPECT_TRUE(CopyArrivedAt(source, source, old, replaced));
  // No byte of it changed: not the copy, and nothing to take away.
  EXPECT_FALSE(CopyArrivedAt(source, source, old, relinked));
  EXPECT_FALSE(LeftBehind(source, source, old, relinked));
  // A source linked meanwhile (a backup's hard link) is the same source.
  PathFacts source_linked = source;
  source_linked.changed_ns += 5;
  source_linked.links = 2;
  EXPECT_TRUE(CopyArrivedAt(source, source_linked, old, replaced));
  EXPECT_FALSE(LeftBehind(source, source_linked, old, replaced));
  // Left as it was: within one DOS step, its stamp is not the source's.
  EXPECT_FALSE(CopyArrivedAt(source, source, old, old));
  EXPECT_FALSE(SameStamp(old, source));
  EXPECT_FALSE(SameStamp(other_time, old));
  // A source rewritten at its size within its step changed all the same.
  PathFacts source_after = source;
  source_after.written_ns += 1;
  EXPECT_FALSE(CopyArrivedAt(source, source_after, old, replaced));
  EXPECT_TRUE(LeftBehind(source, source_after, old, replaced));
}

}  // namespace
}  // namespace tovrel
