// End-to-end on a real DOS kernel: a run that dies with the machine. On the
// FreeDOS machine, TOVREL.COM -r copies with HALF.COM as its command
// processor, which stops mid-copy, once the file that the copy writes over
// is set aside; the machine is reset there, and on the second boot a run
// into the same destination gives back what the dead run left, before it
// checks for a newer file. The run's batch is on the floppy B:, which the
// test changes before the reset. D: holds the tree; its image is read
// back, as the reset found it and as the second run left it, with mtools,
// and checked with fsck.fat.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "end_to_end/dos_batch.h"
#include "end_to_end/fat_disk.h"
#include "end_to_end/freedos_machine.h"
#include "end_to_end/qemu_monitor.h"
#include "end_to_end/scenario_check.h"
#include "test_support/file_text.h"
#include "test_support/refusal_lines.h"
#include "test_support/run_program.h"
#include "test_support/scratch_dir.h"
#include "test_support/screen_lines.h"

namespace tovrel {
namespace {

namespace fs = std::filesystem;

const int64_t kSourceStamp = UtcSeconds(2024, 1, 8, 10);
const int64_t kOldStamp = UtcSeconds(2024, 1, 2, 10);
const int64_t kOtherStamp = UtcSeconds(2024, 1, 1, 10);

const std::vector<Entry> kTree = {{"mail/in/NODELIST.282", "282", kSourceStamp},
                                  {"node/NODELIST.275", "275", kOtherStamp},
                                  {"node/NODELIST.282", "old", kOldStamp},
                                  {"shell", "", 0, Kind::kDir}};

const std::string kRun = "c:\\tovrel.com d:\\mail\\in\\nodelist.* d:\\node";
const std::string kSource = "D:\\MAIL\\IN\\NODELIST.282";
const std::string kTarget = "D:\\NODE\\NODELIST.282";
const std::string kPlace = "NODE/~~~~~~~~.~~~";

struct ResetRow {
  std::string name = "";
  // Sent to HALF.COM before the reset ("c": it writes part of the copy and
  // closes it with the source's stamp; "o": it leaves it open; "w": it has
  // COMMAND.COM make the whole copy); none: the reset comes while it
  // waits, before the copy wrote anything.
  std::string key = "";
  // What the reset finds in the target's place; none: no file.
  std::optional<std::string> at_reset = std::nullopt;
  // The second run's COMSPEC (none: FreeCOM's) and option.
  std::string comspec = "";
  std::string option = " -r";
  std::string screen = "";  // the second run's, without the banner
  int errorlevel = 0;
  std::vector<After> after = {};  // D: afterwards
  std::vector<std::string> gone = {};
};

const std::string kLead = Scan("D:\\MAIL\\IN", "NODELIST.*") +
                          Check("D:\\NODE", kSource) + Restored(kTarget);
const std::string kCopy = Calling("copy " + kSource + " D:\\NODE");
// The second run copies: the old list is back first, then goes with the
// other match once the copy is whole.
const std::string kCopies =
    kLead + Deleted("D:\\NODE\\NODELIST.275") + Deleted(kTarget) + kCopy;
const std::vector<After> kNewList = {
    {"NODE/NODELIST.282", "282", kSourceStamp}};
// The second run is refused before its purge: the old list stays back.
const std::vector<After> kOldLists = {
    {"NODE/NODELIST.282", "old", kOldStamp},
    {"NODE/NODELIST.275", "275", kOtherStamp}};

const std::vector<ResetRow> kRows = {
    {.name = "reset before the copy wrote anything",
     .screen = kCopies,
     .after = kNewList,
     .gone = {"NODE/NODELIST.275", kPlace}},
    {.name = "reset after half a copy with the source's stamp",
     .key = "c",
     .at_reset = "28",
     .screen = kCopies,
     .after = kNewList,
     .gone = {"NODE/NODELIST.275", kPlace}},
    {.name = "reset after half a copy, the next run refused",
     .key = "c",
     .at_reset = "28",
     .comspec = "D:\\SHELL",
     .screen = kLead + kCopy + refused::NotAProgram("D:\\SHELL"),
     .errorlevel = 4,
     .after = kOldLists,
     .gone = {kPlace}},
    // Any run gives back before it copies, one without -r too.
    {.name = "reset after half a copy, the next run without -r",
     .key = "c",
     .at_reset = "28",
     .option = "",
     .screen = kLead + kCopy,
     .after = {{"NODE/NODELIST.282", "282", kSourceStamp},
               {"NODE/NODELIST.275", "275", kOtherStamp}},
     .gone = {kPlace}},
    // The kernel has not yet written the open file's bytes: it is empty, and
    // stamped newer than the source.
    {.name = "reset while half a copy is open",
     .key = "o",
     .at_reset = "",
     .screen = kCopies,
     .after = kNewList,
     .gone = {"NODE/NODELIST.275", kPlace}},
    // Not proven, the whole copy is taken for a failed one: the old list
    // comes back in its place, and the next run copies again.
    {.name = "reset after a whole copy, before the run saw it",
     .key = "w",
     .at_reset = "282",
     .screen = kCopies,
     .after = kNewList,
     .gone = {"NODE/NODELIST.275", kPlace}},
    {.name = "reset after a whole copy, the next run refused",
     .key = "w",
     .at_reset = "282",
     .comspec = "D:\\SHELL",
     .screen = kLead + kCopy + refused::NotAProgram("D:\\SHELL"),
     .errorlevel = 4,
     .after = kOldLists,
     .gone = {kPlace}},
};

void PrintTo(const ResetRow& row, std::ostream* out) { *out << row.name; }

// What a boot pair showed and left.
struct Outcome {
  std::string failure;
  std::string screen;  // the second run's
  int errorlevel = -1;
  fs::path at_reset;  // D: as the reset found it
};

std::string FloppyWith(const fs::path& root, const std::string& name,
                       const std::string& batch) {
  fs::path image = root / (name + ".img");
  FatTool({"mkfs.fat", "-C", image, "1440"});
  WriteFileText(root / "RUN.BAT", batch);
  FatTool({"mcopy", "-o", "-i", image, root / "RUN.BAT", "::"});
  return image;
}

// The partition's file system alone, as fsck.fat reads it; its verdict,
// empty when it found nothing wrong.
std::string FsckFailure(const Fat& fat, const fs::path& scratch) {
  std::ifstream in(fat.image, std::ios::binary);
  in.seekg(std::streamoff(fat.offset));
  fs::path part = scratch / "part.img";
  std::ofstream(part, std::ios::binary) << in.rdbuf();
  ProgramResult r =
      RunProgram({RequiredEnv("TOVREL_FSCK_FAT"), "-n", part}, "/", {}, 120);
  return r.exit_code == 0 ? "" : r.out + r.err;
}

class Machine {
 public:
  Machine(const fs::path& root, const Fat& c, const Fat& d, const Fat& b)
      : root_(root) {
    pid_ = StartFreeDos(c, d, b, root / "monitor", root / "qemu.log");
  }
  ~Machine() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Waits for `text` on the screen; false, and `failure` said, when the
  // machine ended or the time ran out first.
  bool WaitFor(const std::string& text, double seconds) {
    auto start = std::chrono::steady_clock::now();
    for (;;) {
      if (Ended()) {
        failure = "qemu ended, waiting for \"" + text + "\"\n" + screen;
        return false;
      }
      if (!connected_) connected_ = monitor_.Connect(root_ / "monitor");
      if (connected_) screen = monitor_.Screen();
      if (screen.find(text) != std::string::npos) return true;
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                        start)
              .count() > seconds) {
        failure = "no \"" + text + "\" in " + std::to_string(int(seconds)) +
                  " s; the screen showed:\n" + screen;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  }

  // Waits for OFF.COM to end the machine.
  bool WaitForOff(double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.5) {
      if (Ended()) {
        if (EndedByOff(status_)) return true;
        failure = "qemu ended with status " + std::to_string(status_) + ": " +
                  ReadFileText(root_ / "qemu.log");
        return false;
      }
      if (connected_) screen = monitor_.Screen();
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    failure = "the second boot did not end; the screen showed:\n" + screen;
    return false;
  }

  std::string Command(const std::string& line) {
    return monitor_.Command(line);
  }

  std::string failure;
  std::string screen;

 private:
  bool Ended() {
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
    return pid_ < 0;
  }

  fs::path root_;
  pid_t pid_ = -1;
  int status_ = 0;
  QemuMonitor monitor_;
  bool connected_ = false;
};

// Generous: a boot takes seconds, but the machine may be busy with other
// builds.
constexpr double kPhaseSeconds = 300;

Outcome RunRow(const ResetRow& row, const fs::path& root, const Fat& d) {
  Fat c = MakeFreeDosDisk(root / "c.img", kBootDiskSectors,
                          {"OFF.COM", "HALF.COM"});
  PutStartup(c, root, "@echo off\r\ncall b:\\run.bat\r\nc:\\off.com\r\n");
  std::string first = FloppyWith(
      root, "first",
      "@echo off\r\nset comspec=c:\\half.com\r\n" + kRun + " -r\r\n");
  std::string second = FloppyWith(
      root, "second",
      "@echo off\r\n" +
          (row.comspec.empty() ? "" : "set comspec=" + row.comspec + "\r\n") +
          kRun + row.option + " >c:\\out.txt\r\n" +
          ErrorlevelLines("c:\\out.el", "E"));
  Outcome out;
  out.at_reset = root / "at_reset.img";
  {
    Machine m(root, c, d, {first, 0});
    bool ok = m.WaitFor("HALF: waiting", kPhaseSeconds);
    if (ok && !row.key.empty()) {
      m.Command("sendkey " + row.key);
      ok = m.WaitFor("HALF: written", kPhaseSeconds);
    }
    if (ok) {
      // Stopped, the disk is what the machine has written: what a reset
      // finds of it.
      m.Command("stop");
      fs::copy_file(d.image, out.at_reset);
      // For a look at it: TOVREL_FREEDOS_KEEP=DIR.
      if (const char* keep = std::getenv("TOVREL_FREEDOS_KEEP"))
        fs::copy_file(out.at_reset, fs::path(keep) / "at_reset.img",
                      fs::copy_options::overwrite_existing);
      m.Command("change floppy1 " + second + " raw");
      m.Command("system_reset");
      m.Command("cont");
      ok = m.WaitForOff(kPhaseSeconds);
    }
    if (!ok) {
      out.failure = m.failure;
      return out;
    }
  }
  FatTool({"mcopy", "-n", "-i", c.At(), "::OUT.TXT", "::OUT.EL", root});
  out.screen = ReadFileText(root / "OUT.TXT");
  out.errorlevel = ErrorlevelOf(ReadFileText(root / "OUT.EL"));
  return out;
}

class FreeDosResetTest : public ::testing::TestWithParam<ResetRow> {};

TEST_P(FreeDosResetTest, NextRunGivesBack) {
  const ResetRow& row = GetParam();
  ScratchDir scratch;
  fs::path root = scratch.path();
  Fat d = MakeHardDisk(root / "d.img", 3024, "", "");
  TreeWriter(d).Put("::/", kTree);
  Outcome out = RunRow(row, root, d);
  ASSERT_EQ(out.failure, "");

  // The kernel has written the set-aside by the time the command processor
  // runs: the reset finds the old list aside, and the disk whole.
  ScratchDir at_reset;
  Fat then = {out.at_reset, d.offset};
  ReadBack(then, "::/", at_reset.path());
  EXPECT_EQ(at_reset.ReadFile(kPlace + "/0/NODELIST.282"), "old");
  EXPECT_EQ(at_reset.ReadFile("NODE/NODELIST.275"), "275");
  const std::string target = "NODE/NODELIST.282";
  EXPECT_EQ(at_reset.Exists(target), row.at_reset.has_value());
  EXPECT_EQ(at_reset.ReadFile(target), row.at_reset.value_or(""));
  EXPECT_EQ(FsckFailure(then, root), "");

  ExpectCrlfScreen(kBanner + row.screen, out.screen);
  EXPECT_EQ(out.errorlevel, row.errorlevel);
  ScratchDir after;
  ReadBack(d, "::/", after.path());
  Scenario files;
  files.after = row.after;
  files.gone = row.gone;
  ExpectFiles(files, after, Stamps::kTwoSeconds);
  EXPECT_EQ(FsckFailure(d, root), "");
}

std::string RowName(const ::testing::TestParamInfo<ResetRow>& row) {
  std::string name;
  for (char c : row.param.name) name += std::isalnum(c) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Resets, FreeDosResetTest, ::testing::ValuesIn(kRows),
                         RowName);

}  // namespace
}  // namespace tovrel
