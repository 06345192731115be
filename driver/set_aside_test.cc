// What a run removes stays until the copy is proven: the driver on a DOS
// machine held in memory, where a copy fails, a run died before, another
// run is still going, or the room needs files deleted first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "test_support/fake_dos_services.h"
#include "test_support/refusal_lines.h"
#include "test_support/screen_lines.h"

namespace tovrel {
namespace {

const char kSrc282[] = "D:\\MAIL\\IN\\NODELIST.282";
const char kNode282[] = "D:\\NODE\\NODELIST.282";
const char kNode275[] = "D:\\NODE\\NODELIST.275";
const char kNode270[] = "D:\\NODE\\NODELIST.270";
const char kCopy[] = "copy D:\\MAIL\\IN\\NODELIST.282 D:\\NODE";
const char kPlace[] = "D:\\NODE\\~~~~~~~~.~~~";
const PackedTime kOld = DosStamp(2024, 1, 1, 10);
const PackedTime kOlder = DosStamp(2023, 1, 1, 10);
const PackedTime kNew = DosStamp(2024, 1, 8, 10);

std::string Head(const std::string& dest = "D:\\NODE") {
  return Scan("D:\\MAIL\\IN", "NODELIST.*") + Check(dest, kSrc282);
}

int RunOn(FakeDosServices* dos, bool purge) {
  const char* argv[] = {"TOVREL", "d:\\mail\\in\\nodelist.*", "d:\\node",
                        purge ? "-r" : nullptr, nullptr};
  return RunTovrel(purge ? 4 : 3, argv, dos);
}

struct Failure {
  const char* name;
  int status;
  bool copy_arrives;
};

class FailedCopyTest : public ::testing::TestWithParam<Failure> {};

// The file the copy writes over comes back, with or without -r, and under
// -r every match with it, each named on the screen.
TEST_P(FailedCopyTest, GivesEveryFileBack) {
  for (bool purge : {false, true}) {
    FakeDosServices dos;
    dos.AddFile(kSrc282, kNew);
    dos.AddFile(kNode282, kOld);
    dos.AddFile(kNode275, kOld);
    dos.status = GetParam().status;
    dos.copy_arrives = GetParam().copy_arrives;
    EXPECT_EQ(RunOn(&dos, purge), 4);
    std::string restored = Restored(kNode282);
    std::string purged;
    if (purge) {
      purged = Deleted(kNode282) + Deleted(kNode275);
      restored += Restored(kNode275);
    }
    std::string end = dos.status != 0 ? restored + kCouldNotLoad
                                      : refused::NotCopied(kNode282, restored);
    EXPECT_EQ(dos.screen(), kBanner + Head() + purged + Calling(kCopy) + end)
        << purge;
    // What comes back takes a new place in the directory.
    EXPECT_EQ(dos.Files(),
              (std::vector<std::string>{kSrc282, kNode275, kNode282}));
    EXPECT_EQ(dos.StampOf(kNode282)->date, kOld.date);
    EXPECT_EQ(dos.Dirs(),
              (std::vector<std::string>{"C:\\", "D:\\", "D:\\MAIL",
                                        "D:\\MAIL\\IN", "D:\\NODE"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedCopyTest,
                         ::testing::Values(Failure{"status", 1, true},
                                           Failure{"not_copied", 0, false}),
                         [](const auto& param_info) {
                           return param_info.param.name;
                         });

// A run that died with the target aside: the next run gives it back in
// place of what the dead run's copy left, before it checks, and goes on.
TEST(SetAsideTest, NextRunGivesBackWhatADeadRunLeft) {
  FakeDosServices dos;
  dos.AddFile(kSrc282, kNew);
  dos.AddFile(kNode282, DosStamp(2030, 1, 1));  // half a copy, any stamp
  dos.AddFile(std::string(kPlace) + "\\3\\NODELIST.282", kOld);
  dos.AddFile(kNode275, kOld);
  EXPECT_EQ(RunOn(&dos, true), 0);
  EXPECT_EQ(dos.screen(), kBanner + Head() + Restored(kNode282) +
                              Deleted(kNode275) + Deleted(kNode282) +
                              Calling(kCopy));
  EXPECT_EQ(dos.Files(), (std::vector<std::string>{kSrc282, kNode282}));
  EXPECT_EQ(dos.StampOf(kNode282)->date, kNew.date);
  EXPECT_EQ(dos.Dirs().size(), 5u);
}

// Without -r, and where the dead run left the only file of its name.
TEST(SetAsideTest, AnyRunGivesBackBeforeItChecks) {
  FakeDosServices dos;
  dos.AddFile(kSrc282, kOld);
  dos.AddFile(std::string(kPlace) + "\\0\\NODELIST.282", kOld);
  EXPECT_EQ(RunOn(&dos, false), 2);
  EXPECT_EQ(dos.screen(), kBanner + Head() + Restored(kNode282) +
                              NewerOrEqual(kSrc282, "D:\\NODE"));
  EXPECT_EQ(dos.Files(), (std::vector<std::string>{kSrc282, kNode282}));
}

// A slot that another run still holds is neither given back nor taken.
TEST(SetAsideTest, ARunStillGoingKeepsItsSlot) {
  FakeDosServices dos;
  dos.AddFile(kSrc282, kNew);
  dos.AddFile(kNode282, kOld);
  std::string other = std::string(kPlace) + "\\0\\NODELIST.275";
  dos.AddFile(other, kOld);
  dos.held = {std::string(kPlace) + "\\0"};
  dos.status = 1;
  EXPECT_EQ(RunOn(&dos, false), 4);
  EXPECT_EQ(dos.screen(), kBanner + Head() + Calling(kCopy) +
                              Restored(kNode282) + kCouldNotLoad);
  EXPECT_EQ(dos.Files(), (std::vector<std::string>{kSrc282, kNode282, other}));
  bool used_slot_1 = false;
  for (const std::string& call : dos.log())
    used_slot_1 |= call == "Claim " + std::string(kPlace) + "\\1";
  EXPECT_TRUE(used_slot_1);
}

// Where the copy fits only with the room that deleting frees, only the
// oldest matches it needs go first; they alone are lost when it fails.
TEST(SetAsideTest, RoomDeletesOnlyTheOldestItNeedsFirst) {
  FakeDosServices dos;
  dos.AddFile(kSrc282, kNew);
  dos.AddFile(kNode275, kOld);
  dos.AddFile(kNode270, kOlder);
  dos.SetSize(kSrc282, 1000, 1024);
  dos.SetSize(kNode275, 1000, 1024);
  dos.SetSize(kNode270, 1000, 1024);
  dos.room = {true, 512, 512};
  dos.status = 1;
  EXPECT_EQ(RunOn(&dos, true), 4);
  EXPECT_EQ(dos.screen(), kBanner + Head() + Deleted(kNode275) +
                              Deleted(kNode270) + Calling(kCopy) +
                              Restored(kNode275) + kCouldNotLoad);
  EXPECT_EQ(dos.Files(), (std::vector<std::string>{kSrc282, kNode275}));
}

// The target's own room is the last to count: written over in place.
TEST(SetAsideTest, TargetWrittenOverInPlaceOnlyWhenItsRoomIsNeeded) {
  for (uint64_t free : {2048u, 1024u}) {
    FakeDosServices dos;
    dos.AddFile(kSrc282, kNew);
    dos.AddFile(kNode282, kOld);
    dos.SetSize(kSrc282, 1000, 1024);
    dos.SetSize(kNode282, 1000, 1024);
    dos.room = {true, free, 512};
    EXPECT_EQ(RunOn(&dos, false), 0);
    bool aside = false;
    for (const std::string& call : dos.log())
      aside |= call.starts_with("Rename ");
    EXPECT_EQ(aside, free == 2048u) << free;
  }
}

// Written over in place, a copy takes the file's own blocks first: on a
// real disk the free space need not fall until it takes more than they
// held, and shows no room of the drive's own making.
TEST(SetAsideTest, CopyWithinItsOwnBlocksShowsNoMadeUpRoom) {
  FakeDosServices dos;
  dos.AddFile(kSrc282, kNew);
  dos.AddFile(kNode282, kOld);
  dos.AddFile(kNode270, kOlder);
  dos.SetSize(kSrc282, 3000, 3072);
  dos.SetSize(kNode282, 2000, 2048);
  dos.SetSize(kNode270, 1000, 1024);
  dos.held = {std::string(kPlace) + "\\0"};  // the target stays in place
  dos.room = {
      .known = true, .free = 10000, .unit = 512, .may_be_made_up = true};
  dos.room_is_disk = true;
  dos.disk = 10000;
  dos.cut_short = true;
  EXPECT_EQ(RunOn(&dos, true), 4);
  int runs = 0;
  for (const std::string& call : dos.log()) runs += call == "Run";
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(dos.Files(), (std::vector<std::string>{kSrc282, kNode270}));
}

// A drive that tells a room of its own making (DOSBox's directories of the
// host) cannot warn of a full disk: its copy is cut short, had the room it
// took and no more, and the run weighs again with that and copies once
// more. Nowhere else, and once only.
struct MadeUpRoom {
  const char* name;
  bool may_be_made_up = false;  // as DOS tells every drive
  bool room_is_disk = false;    // its free space falls as the copy takes room
  int status = 0;
  bool cut_short = false;  // any copy: cut short for another cause than room
  uint64_t disk = 600;     // what the disk really has
  uint64_t source = 1000;
  bool copied = false;
  std::vector<std::string> left = {kSrc282, kNode275, kNode270};
};

void PrintTo(const MadeUpRoom& c, std::ostream* os) { *os << c.name; }

class MadeUpRoomTest : public ::testing::TestWithParam<MadeUpRoom> {};

TEST_P(MadeUpRoomTest, CopiesOnceMoreWithTheOldestGone) {
  const MadeUpRoom& c = GetParam();
  FakeDosServices dos;
  dos.AddFile(kSrc282, kNew);
  dos.AddFile(kNode275, kOld);
  dos.AddFile(kNode270, kOlder);
  dos.SetSize(kSrc282, c.source, c.source);
  dos.SetSize(kNode275, 1000, 1024);
  dos.SetSize(kNode270, 1000, 1024);
  dos.room = {.known = true,
              .free = c.disk,
              .unit = 512,
              .may_be_made_up = c.may_be_made_up};
  dos.room_is_disk = c.room_is_disk;
  if (!c.room_is_disk) dos.room.free = 1 << 30;
  dos.disk = c.disk;
  dos.status = c.status;
  dos.cut_short = c.cut_short;
  int runs = 0;
  EXPECT_EQ(RunOn(&dos, true), c.copied ? 0 : 4);
  for (const std::string& call : dos.log()) runs += call == "Run";
  std::string head =
      kBanner + Head() + Deleted(kNode275) + Deleted(kNode270) + Calling(kCopy);
  std::string not_copied =
      c.status == 0 ? "\nNot copied: " + std::string(kNode282) : "";
  if (c.copied) {
    EXPECT_EQ(dos.screen(), head + not_copied + Calling(kCopy));
  } else if (runs == 2) {
    EXPECT_EQ(dos.screen(), head + not_copied + Calling(kCopy) + not_copied +
                                Restored(kNode275) + kCouldNotLoad);
  } else {
    EXPECT_EQ(dos.screen(), head + not_copied + Restored(kNode275) +
                                Restored(kNode270) + kCouldNotLoad);
  }
  EXPECT_EQ(dos.Files(), c.left);
  EXPECT_EQ(runs, c.copied || c.left.size() == 2 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MadeUpRoomTest,
    ::testing::Values(
        // 600 bytes took the copy's room; the oldest list's 1024 make it.
        MadeUpRoom{.name = "made_up_room",
                   .may_be_made_up = true,
                   .copied = true,
                   .left = {kSrc282, kNode282}},
        // A drive that counts its own room told the truth: something else
        // cut the copy short.
        MadeUpRoom{.name = "counted_room"},
        MadeUpRoom{.name = "said_it_failed",
                   .may_be_made_up = true,
                   .status = 1,
                   .cut_short = true},
        // DOS's own disk: its free space fell by what the copy took.
        MadeUpRoom{.name = "free_space_fell",
                   .may_be_made_up = true,
                   .room_is_disk = true,
                   .cut_short = true,
                   .disk = 4000},
        // Nor where the copy took nothing that could show it.
        MadeUpRoom{.name = "nothing_written",
                   .may_be_made_up = true,
                   .room_is_disk = true,
                   .cut_short = true,
                   .disk = 4000,
                   .source = 1},
        // Too little even with every match gone: nothing more goes.
        MadeUpRoom{.name = "too_little_even_so",
                   .may_be_made_up = true,
                   .disk = 10,
                   .source = 5000},
        // The second copy fails too: what it needed is lost, no more.
        MadeUpRoom{.name = "once_only",
                   .may_be_made_up = true,
                   .cut_short = true,
                   .left = {kSrc282, kNode275}}),
    [](const ::testing::TestParamInfo<MadeUpRoom>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace tovrel
