// Faults on a POSIX host: the copier killed mid-copy, full disks and size
// limits, races between runs, hostile directories, broken command
// processors. Each test runs the built programs on a scratch tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "end_to_end/e2e_host.h"
#include "test_support/refusal_lines.h"
#include "test_support/run_program.h"
#include "test_support/scratch_dir.h"
#include "test_support/screen_lines.h"

namespace tovrel {
namespace {

namespace fs = std::filesystem;

std::string TovrelExe() {
  const char* exe = std::getenv("TOVREL_EXE");
  return exe != nullptr ? exe : "";
}

std::string CommandExe() {
  return fs::path(TovrelExe()).parent_path() / "tovrel-cmd";
}

// Faults that only a POSIX host can stage: tovrel-cmd, signals, modes and
// owners, mounts and limits, scripts as command processors.
class PosixFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TovrelExe().empty() || TovrelExe().ends_with(".exe"))
      GTEST_SKIP() << "POSIX host only";
  }
  ProgramResult Tovrel(const std::vector<std::string>& args,
                       std::map<std::string, std::string> env = {}) {
    env.emplace("DOSDRIVE_D", dir_.path());
    env.emplace("COMSPEC", "");
    std::vector<std::string> argv = {TovrelExe()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, dir_.path(), env);
  }
  // Copies of the programs in the scratch directory, which an ordinary
  // user can reach where the build tree may not be; the copy of tovrel.
  std::string ReachableTovrel() {
    dir_.MakeDir("bin");
    for (const std::string& exe : {TovrelExe(), CommandExe()}) {
      fs::path copy = dir_ / ("bin/" + fs::path(exe).filename().string());
      fs::copy_file(exe, copy);
      chmod(copy.c_str(), 0755);
    }
    return dir_ / "bin/tovrel";
  }
  // Names in `sub` that a copy in progress would leave behind.
  std::vector<std::string> Leftovers(const std::string& sub) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir_ / sub)) {
      std::string name = e.path().filename();
      if (name.starts_with(".tovrel-copy.")) found.push_back(name);
    }
    return found;
  }
  ScratchDir dir_;
};

void WriteBytes(const fs::path& path, uint64_t size) {
  std::ofstream out(path, std::ios::binary);
  std::string block(4096, 'x');
  for (uint64_t left = size; left > 0;) {
    uint64_t n = std::min<uint64_t>(left, block.size());
    out.write(block.data(), std::streamsize(n));
    left -= n;
  }
}

void SetStamp(const fs::path& path, int64_t mtime) {
  struct timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::string Pattern(size_t size, char seed) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = char(seed + (i * 7919) % 251);
  return data;
}

TEST_F(PosixFaultTest, KilledCopyLeavesOldOrNewTarget) {
  const std::string fresh = Pattern(32 << 20, 'n');
  const std::string old = Pattern(24 << 20, 'o');
  dir_.WriteFile("in/BIG.DAT", fresh, UtcSeconds(2024, 2, 1));
  dir_.WriteFile("node/BIG.DAT", old, UtcSeconds(2024, 1, 1));
  const std::vector<std::string> copy = {CommandExe(), "/c",
                                         "copy D:\\IN\\BIG.DAT D:\\NODE"};
  const std::map<std::string, std::string> env = {{"DOSDRIVE_D", dir_.path()}};

  // How long one whole copy takes, to spread the kills over it.
  auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(WaitProgram(StartProgram(copy, "", env)), 0);
  auto whole = std::chrono::steady_clock::now() - begin;
  ASSERT_EQ(dir_.ReadFile("node/BIG.DAT"), fresh);

  std::mt19937 random(20261222);
  std::uniform_int_distribution<int64_t> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() *
             3 / 2);
  int kills = 40, saw_old = 0, saw_new = 0;
  for (int i = 0; i < kills; ++i) {
    dir_.WriteFile("node/BIG.DAT", old, UtcSeconds(2024, 1, 1));
    pid_t pid = StartProgram(copy, "", env);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(pid, SIGKILL);
    WaitProgram(pid);
    std::string target = dir_.ReadFile("node/BIG.DAT");
    if (target == old) {
      ++saw_old;
    } else if (target == fresh) {
      ++saw_new;
      EXPECT_EQ(dir_.MTime("node/BIG.DAT"), UtcSeconds(2024, 2, 1));
    } else {
      ADD_FAILURE() << "kill " << i << ": target of " << target.size()
                    << " bytes is neither the old nor the new file";
    }
  }
  size_t leftovers = Leftovers("node").size();
  // A leftover temporary file is hidden: a purge neither sees nor deletes
  // it, and the next copy goes ahead regardless.
  ProgramResult run = Tovrel({"d:\\in\\*.*", "d:\\node", "-r"});
  EXPECT_EQ(run.out.find(".tovrel-copy"), std::string::npos) << run.out;
  EXPECT_EQ(dir_.ReadFile("node/BIG.DAT"), fresh);
  EXPECT_EQ(saw_old + saw_new, kills);
  std::printf(
      "[ kills    ] %d kills: %d old target, %d new target, %zu "
      "temporary files left\n",
      kills, saw_old, saw_new, leftovers);
}

TEST_F(PosixFaultTest, FullDisk) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  dir_.MakeDir("full");
  if (mount("tmpfs", (dir_ / "full").c_str(), "tmpfs", 0, "size=512k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  std::map<std::string, std::string> env = {{"DOSDRIVE_D", dir_.path()}};
  const std::string kNoRoom = refused::NoRoom("D:\\FULL");

  // tovrel-cmd on its own: the copy fails whole, the target as it was.
  dir_.WriteFile("in/BIG.DAT", Pattern(2 << 20, 'n'), UtcSeconds(2024, 2, 1));
  dir_.WriteFile("full/BIG.DAT", "old", UtcSeconds(2024, 1, 1));
  ProgramResult run = RunProgram(
      {CommandExe(), "/c", "copy D:\\IN\\BIG.DAT D:\\FULL"}, dir_.path(), env);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out.find("Insufficient disk space\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(dir_.ReadFile("full/BIG.DAT"), "old");
  EXPECT_TRUE(Leftovers("full").empty());

  // tovrel weighs the copy against the room before the purge: what the
  // purge deletes counts as free, and nothing goes for a copy that still
  // cannot fit.
  dir_.WriteFile("full/BIG.OLD", Pattern(64 << 10, 'o'),
                 UtcSeconds(2024, 1, 1));
  run = Tovrel({"d:\\in\\big.*", "d:\\full", "-r"});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_TRUE(run.out.ends_with(kNoRoom)) << run.out;
  EXPECT_EQ(dir_.ReadFile("full/BIG.DAT"), "old");
  EXPECT_TRUE(dir_.Exists("full/BIG.OLD"));

  // A copy that fits once the purge is done goes ahead; without -r the
  // same copy is refused.
  fs::remove(dir_ / "full/BIG.DAT");
  dir_.WriteFile("full/BIG.OLD", Pattern(400 << 10, 'o'),
                 UtcSeconds(2024, 1, 1));
  dir_.WriteFile("in/BIG.DAT", Pattern(300 << 10, 'n'), UtcSeconds(2024, 2, 1));
  run = Tovrel({"d:\\in\\big.*", "d:\\full"});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_TRUE(run.out.ends_with(kNoRoom)) << run.out;
  EXPECT_TRUE(dir_.Exists("full/BIG.OLD"));
  run = Tovrel({"d:\\in\\big.*", "d:\\full", "-r"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(dir_.ReadFile("full/BIG.DAT"), Pattern(300 << 10, 'n'));
  EXPECT_FALSE(dir_.Exists("full/BIG.OLD"));
  EXPECT_TRUE(Leftovers("full").empty());
  umount((dir_ / "full").c_str());
}

// The rows of a 1 MiB tmpfs (4 KiB blocks) as drive E:, each a copy under
// -r that the room cannot take once the purge is done, or can: refused
// before anything is deleted, or made.
TEST_F(PosixFaultTest, RoomWeighedOnASmallFileSystem) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  struct Case {
    const char* name;
    uint64_t source;  // bytes of IN\X.5
    void (*fill)(const fs::path& drive);
    uint64_t free;  // bytes left free, filled up to
    bool copies;
    bool in_place_comspec = false;  // COMSPEC: tovrel-cmd by its full path
  } cases[] = {
      {"hard link", 600000,
       [](const fs::path& e) {
         WriteBytes(e / "keep.dat", 600000);
         fs::create_hard_link(e / "keep.dat", e / "out/X.4");
       },
       446464, false},
      {"the same file with one link", 600000,
       [](const fs::path& e) { WriteBytes(e / "out/X.4", 600000); }, 446464,
       true},
      {"many small files", 100000,
       [](const fs::path& e) {
         for (const char* name : {"out/X.1", "out/X.2", "out/X.3"})
           WriteBytes(e / name, 2);
       },
       4096, false},
      {"sparse file", 600000,
       [](const fs::path& e) {
         int fd = open((e / "out/X.4").c_str(), O_WRONLY | O_CREAT, 0644);
         EXPECT_EQ(ftruncate(fd, 10 << 20), 0);
         close(fd);
       },
       8192, false},
      {"target counted twice", 800000,
       [](const fs::path& e) { WriteBytes(e / "out/X.5", 400000); }, 303104,
       false, true},
      {"target purged first frees its blocks", 400000,
       [](const fs::path& e) { WriteBytes(e / "out/X.5", 400000); }, 8192, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir drive;
    fs::path e = drive.path();
    ASSERT_EQ(mount("tmpfs", e.c_str(), "tmpfs", 0, "size=1m"), 0)
        << std::strerror(errno);
    fs::create_directory(e / "out");
    c.fill(e);
    for (const auto& entry : fs::directory_iterator(e / "out"))
      SetStamp(entry.path(), UtcSeconds(2024, 1, 1));
    struct statvfs st;
    ASSERT_EQ(statvfs(e.c_str(), &st), 0);
    uint64_t free = uint64_t(st.f_bfree) * st.f_frsize;
    ASSERT_GE(free, c.free);
    if (free > c.free) WriteBytes(e / "filler", free - c.free);
    dir_.WriteFile("in/X.5", std::string(c.source, 'n'),
                   UtcSeconds(2024, 2, 1));
    std::map<std::string, std::string> env = {{"DOSDRIVE_E", e}};
    if (c.in_place_comspec) env["COMSPEC"] = CommandExe();
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(e / "out"))
      before.push_back(entry.path().filename());
    ProgramResult run = Tovrel({"d:\\in\\x.*", "e:\\out", "-r"}, env);
    if (c.copies) {
      EXPECT_EQ(run.exit_code, 0) << run.out;
      EXPECT_EQ(fs::file_size(e / "out/X.5"), c.source);
    } else {
      EXPECT_EQ(run.exit_code, 4) << run.out;
      EXPECT_TRUE(
          run.out.ends_with("\nThere is no room in E:\\OUT for the copy"
                            "\nCouldn't load command processor\n"))
          << run.out;
      for (const std::string& name : before)
        EXPECT_TRUE(fs::exists(e / "out" / name)) << name;
    }
    umount(e.c_str());
  }
}

// A limit on file size that the shell running tovrel sets, which the
// command processor inherits, is seen before the purge.
TEST_F(PosixFaultTest, FileSizeLimitOfTheRunRefusesBeforeThePurge) {
  dir_.WriteFile("in/BIG.DAT", Pattern(1000000, 'n'), UtcSeconds(2024, 2, 1));
  dir_.WriteFile("node/BIG.OLD", "old", UtcSeconds(2024, 1, 1));
  std::vector<std::string> argv = {"/bin/sh",
                                   "-c",
                                   "ulimit -f 64 && exec \"$0\" \"$@\"",
                                   TovrelExe(),
                                   "d:\\in\\big.*",
                                   "d:\\node",
                                   "-r"};
  ProgramResult run = RunProgram(
      argv, dir_.path(), {{"DOSDRIVE_D", dir_.path()}, {"COMSPEC", ""}});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_TRUE(run.out.ends_with(refused::TooLarge("D:\\IN\\BIG.DAT")))
      << run.out;
  EXPECT_EQ(dir_.ReadFile("node/BIG.OLD"), "old");
  EXPECT_FALSE(dir_.Exists("node/BIG.DAT"));
}

// A source whose last write is too recent for its stamp: waited for while
// it settles, refused while it keeps changing, with nothing deleted.
TEST_F(PosixFaultTest, SourceStillBeingWritten) {
  dir_.WriteFile("node/LIST.1", "old", UtcSeconds(2024, 1, 1));
  // Written just now, and then left alone: copied after a short wait.
  dir_.WriteFile("in/LIST.2", "whole", time(nullptr));
  ProgramResult run = Tovrel({"d:\\in\\list.*", "d:\\node", "-r"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(dir_.ReadFile("node/LIST.2"), "whole");

  // A writer at work all the while.
  dir_.WriteFile("node/LIST.1", "old", UtcSeconds(2024, 1, 1));
  fs::remove(dir_ / "node/LIST.2");
  std::string list = dir_ / "in/LIST.3";
  pid_t writer = StartProgram(
      {"/bin/sh", "-c",
       "i=0; while [ $i -lt 200 ]; do echo $i >> \"$0\"; sleep 0.1; "
       "i=$((i+1)); done",
       list},
      dir_.path(), {});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run = Tovrel({"d:\\in\\list.*", "d:\\node", "-r"});
  kill(writer, SIGKILL);
  WaitProgram(writer);
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_TRUE(run.out.ends_with(refused::StillBeingWritten("D:\\IN\\LIST.3")))
      << run.out;
  EXPECT_EQ(dir_.ReadFile("node/LIST.1"), "old");
  EXPECT_FALSE(dir_.Exists("node/LIST.3"));
}

TEST_F(PosixFaultTest, FileSizeLimitLeavesTargetUntouched) {
  dir_.WriteFile("in/BIG.DAT", Pattern(1 << 20, 'n'), UtcSeconds(2024, 2, 1));
  dir_.WriteFile("node/BIG.DAT", "old", UtcSeconds(2024, 1, 1));
  dir_.WriteFile("limited", "#!/bin/sh\nulimit -f 64\nexec \"" + CommandExe() +
                                "\" \"$@\"\n");
  chmod((dir_ / "limited").c_str(), 0755);
  ProgramResult run =
      Tovrel({"d:\\in\\big.dat", "d:\\node"}, {{"COMSPEC", dir_ / "limited"}});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_NE(run.out.find("\nInsufficient disk space\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(dir_.ReadFile("node/BIG.DAT"), "old");
  EXPECT_TRUE(Leftovers("node").empty());
}

// A COMSPEC program that replaces the source after tovrel has looked at it
// and before the copy: what it copied is no version that tovrel saw, so it
// goes, and the next run copies the file that is there then, whole. (A
// source that grows meanwhile is in FaultTest, on every host.)
TEST_F(PosixFaultTest, SourceReplacedAfterTheScanIsNotInstalled) {
  dir_.WriteFile("in/NODELIST.282", "scanned", UtcSeconds(2024, 2, 1));
  dir_.WriteFile("later", "replaced", UtcSeconds(2024, 3, 1));
  dir_.WriteFile("replace",
                 "#!/bin/sh\nmv \"$DOSDRIVE_D/later\" "
                 "\"$DOSDRIVE_D/in/NODELIST.282\"\nexec \"" +
                     CommandExe() + "\" \"$@\"\n");
  chmod((dir_ / "replace").c_str(), 0755);
  dir_.MakeDir("node");
  ProgramResult run = Tovrel({"d:\\in\\nodelist.*", "d:\\node"},
                             {{"COMSPEC", dir_ / "replace"}});
  EXPECT_EQ(run.exit_code, 4) << run.out;
  EXPECT_TRUE(run.out.ends_with("        1 file(s) copied\n" +
                                refused::NotCopied("D:\\NODE\\NODELIST.282")))
      << run.out;
  EXPECT_FALSE(dir_.Exists("node/NODELIST.282"));
  run = Tovrel({"d:\\in\\nodelist.*", "d:\\node"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "replaced");
  EXPECT_EQ(dir_.MTime("node/NODELIST.282"), UtcSeconds(2024, 3, 1));
}

// A writer that goes on while tovrel-cmd copies: the copier is stopped
// once its temporary file is there (so it has looked at the source), the
// source grows, and the copy it then finishes is dropped, the target as it
// was. Once the writer is done the copy goes ahead.
TEST_F(PosixFaultTest, SourceWrittenDuringTheCopyIsDropped) {
  const std::string first = Pattern(32 << 20, 'n');
  dir_.WriteFile("node/BIG.DAT", "old", UtcSeconds(2024, 1, 1));
  const std::vector<std::string> copy = {CommandExe(), "/c",
                                         "copy D:\\IN\\BIG.DAT D:\\NODE"};
  const std::map<std::string, std::string> env = {{"DOSDRIVE_D", dir_.path()}};
  bool caught = false;
  // The copier may finish before it is stopped on a busy machine: then
  // that round tells nothing, and another is tried.
  for (int round = 0; round < 5 && !caught; ++round) {
    dir_.WriteFile("in/BIG.DAT", first, UtcSeconds(2024, 2, 1));
    const std::string out_path = dir_ / "copier.out";
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    pid_t pid = StartProgram(copy, "", env, out);
    close(out);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Leftovers("node").empty() &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    kill(pid, SIGSTOP);
    bool mid_copy = !Leftovers("node").empty();
    if (mid_copy) {
      int fd = open((dir_ / "in/BIG.DAT").c_str(), O_WRONLY | O_APPEND);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, "more", 4), 4);
      close(fd);
    }
    kill(pid, SIGCONT);
    int status = WaitProgram(pid);
    std::string said = dir_.ReadFile("copier.out");
    if (!mid_copy || status == 0) {
      EXPECT_EQ(dir_.ReadFile("node/BIG.DAT").size(), first.size());
      dir_.WriteFile("node/BIG.DAT", "old", UtcSeconds(2024, 1, 1));
      continue;
    }
    caught = true;
    EXPECT_EQ(status, 1) << said;
    EXPECT_EQ(said,
              "Source changed during the copy, file not copied\n"
              "        0 file(s) copied\n");
    EXPECT_EQ(dir_.ReadFile("node/BIG.DAT"), "old");
    EXPECT_TRUE(Leftovers("node").empty());
  }
  EXPECT_TRUE(caught) << "the copier was never stopped mid-copy";
  ProgramResult run = RunProgram(copy, dir_.path(), env);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(dir_.ReadFile("node/BIG.DAT"), first + "more");
}

// A backup job that hard-links the source while tovrel-cmd copies it moves
// only its change time: no byte changed, and the copy stands.
TEST_F(PosixFaultTest, SourceLinkedDuringTheCopyIsCopied) {
  const std::string first = Pattern(32 << 20, 'n');
  dir_.WriteFile("node/BIG.DAT", "old", UtcSeconds(2024, 1, 1));
  const std::vector<std::string> copy = {CommandExe(), "/c",
                                         "copy D:\\IN\\BIG.DAT D:\\NODE"};
  const std::map<std::string, std::string> env = {{"DOSDRIVE_D", dir_.path()}};
  bool caught = false;
  for (int round = 0; round < 5 && !caught; ++round) {
    dir_.WriteFile("in/BIG.DAT", first, UtcSeconds(2024, 2, 1));
    fs::remove(dir_ / "in/BIG.BAK");
    pid_t pid = StartProgram(copy, "", env);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Leftovers("node").empty() &&
           std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    kill(pid, SIGSTOP);
    caught = !Leftovers("node").empty();
    if (caught) {
      ASSERT_EQ(
          link((dir_ / "in/BIG.DAT").c_str(), (dir_ / "in/BIG.BAK").c_str()),
          0);
      ASSERT_EQ(chmod((dir_ / "in/BIG.DAT").c_str(), 0600), 0);
    }
    kill(pid, SIGCONT);
    EXPECT_EQ(WaitProgram(pid), 0);
    EXPECT_EQ(dir_.ReadFile("node/BIG.DAT"), first);
  }
  EXPECT_TRUE(caught) << "the copier was never stopped mid-copy";
}

// The same after a status of 0 from a COMSPEC program: the source linked
// between the copy and tovrel's look at it is the same source.
TEST_F(PosixFaultTest, SourceLinkedAfterACommandProcessorsCopyIsCopied) {
  dir_.WriteFile("node/LIST.1", "old", UtcSeconds(2024, 1, 1));
  dir_.WriteFile("in/LIST.2", "whole", UtcSeconds(2024, 2, 1));
  dir_.WriteFile("linking_copy",
                 "#!/bin/sh\n\"" + CommandExe() +
                     "\" \"$@\" || exit\nln -f \"$DOSDRIVE_D/in/LIST.2\" "
                     "\"$DOSDRIVE_D/in/LIST.BAK\"\n");
  chmod((dir_ / "linking_copy").c_str(), 0755);
  ProgramResult run = Tovrel({"d:\\in\\list.*", "d:\\node", "-r"},
                             {{"COMSPEC", dir_ / "linking_copy"}});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(dir_.ReadFile("node/LIST.2"), "whole");
  EXPECT_TRUE(dir_.Exists("in/LIST.BAK"));
}

TEST_F(PosixFaultTest, EightRunsAtOnceIntoOneDestination) {
  const std::string fresh = Pattern(8 << 20, 'n');
  dir_.WriteFile("in/NODELIST.282", fresh, UtcSeconds(2024, 2, 1));
  const std::map<std::string, std::string> env = {{"DOSDRIVE_D", dir_.path()},
                                                  {"COMSPEC", ""}};
  int zeros = 0, twos = 0;
  for (int round = 0; round < 5; ++round) {
    fs::remove(dir_ / "node/NODELIST.282");
    dir_.WriteFile("node/NODELIST.275", "older", UtcSeconds(2024, 1, 1));
    std::vector<pid_t> runs;
    for (int i = 0; i < 8; ++i)
      runs.push_back(StartProgram(
          {TovrelExe(), "d:\\in\\nodelist.*", "d:\\node", "-r"}, "", env));
    for (pid_t pid : runs) {
      int errorlevel = WaitProgram(pid);
      // 0: this run copied; 2: another run's copy was already there.
      EXPECT_TRUE(errorlevel == 0 || errorlevel == 2) << errorlevel;
      zeros += errorlevel == 0;
      twos += errorlevel == 2;
    }
    EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), fresh) << "round " << round;
    EXPECT_EQ(dir_.MTime("node/NODELIST.282"), UtcSeconds(2024, 2, 1));
    EXPECT_FALSE(dir_.Exists("node/NODELIST.275"));
    EXPECT_TRUE(Leftovers("node").empty());
  }
  std::printf("[ races    ] 40 runs: %d copied, %d found the copy there\n",
              zeros, twos);
}

// A run killed at any step leaves nothing hidden for good: the next run
// into the destination gives back what it had moved aside, in place of
// whatever its copy left, before it checks, and copies again. A COMSPEC
// script that writes over the target in place kills tovrel (SIGKILL) before
// the copy, half-way through it, and once it is whole.
TEST_F(PosixFaultTest, KilledRunLeavesNothingHiddenForGood) {
  const std::string full = Pattern(64 << 10, 'n');
  const std::string host_cmd =
      "src=\"$DOSDRIVE_D/in/NODELIST.282\" dst=\"$DOSDRIVE_D/node/"
      "NODELIST.282\"\n";
  struct Case {
    const char* step;
    std::string script;
  } cases[] = {
      {"before the copy", "kill -9 $PPID\nexit 1\n"},
      {"half-way", "head -c 100 \"$src\" >\"$dst\"\nkill -9 $PPID\nexit 1\n"},
      {"once the copy is whole",
       "cat \"$src\" >\"$dst\" && touch -r \"$src\" \"$dst\"\n"
       "kill -9 $PPID\nexit 0\n"},
  };
  for (bool purge : {true, false}) {
    for (const Case& c : cases) {
      const std::string name =
          std::string(c.step) + (purge ? ", -r" : ", no -r");
      fs::remove_all(dir_ / "node");
      dir_.WriteFile("in/NODELIST.282", full, UtcSeconds(2024, 2, 1));
      dir_.WriteFile("node/NODELIST.282", "old", UtcSeconds(2024, 1, 2));
      dir_.WriteFile("node/NODELIST.275", "275", UtcSeconds(2024, 1, 1));
      dir_.WriteFile("killer", "#!/bin/sh\n" + host_cmd + c.script);
      chmod((dir_ / "killer").c_str(), 0755);
      std::vector<std::string> args = {"d:\\in\\nodelist.*", "d:\\node"};
      if (purge) args.push_back("-r");
      ProgramResult run = Tovrel(args, {{"COMSPEC", dir_ / "killer"}});
      EXPECT_EQ(run.exit_code, 128 + SIGKILL) << name;
      // Killed: the old list waits aside, and every match is still there.
      EXPECT_TRUE(dir_.Exists("node/~~~~~~~~.~~~/0/NODELIST.282")) << name;
      EXPECT_EQ(dir_.ReadFile("node/NODELIST.275"), "275") << name;

      run = Tovrel(args);
      EXPECT_EQ(run.exit_code, 0) << name << run.out;
      EXPECT_NE(run.out.find(" ...\nRestored: D:\\NODE\\NODELIST.282\n"),
                std::string::npos)
          << name << run.out;
      EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), full) << name;
      EXPECT_EQ(dir_.Exists("node/NODELIST.275"), !purge) << name;
      EXPECT_FALSE(dir_.Exists("node/~~~~~~~~.~~~")) << name;
    }
  }
}

// The command processor killed (SIGKILL) while it copies: the run itself
// gives every file back.
TEST_F(PosixFaultTest, KilledCommandProcessorGivesEveryFileBack) {
  dir_.WriteFile("in/NODELIST.282", "282", UtcSeconds(2024, 2, 1));
  dir_.WriteFile("node/NODELIST.282", "old", UtcSeconds(2024, 1, 2));
  dir_.WriteFile("node/NODELIST.275", "275", UtcSeconds(2024, 1, 1));
  dir_.WriteFile("killed",
                 "#!/bin/sh\nprintf half >\"$DOSDRIVE_D/node/NODELIST.282\"\n"
                 "kill -9 $$\n");
  chmod((dir_ / "killed").c_str(), 0755);
  ProgramResult run = Tovrel({"d:\\in\\nodelist.*", "d:\\node", "-r"},
                             {{"COMSPEC", dir_ / "killed"}});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_TRUE(
      run.out.ends_with("\nRestored: D:\\NODE\\NODELIST.282"
                        "\nRestored: D:\\NODE\\NODELIST.275"
                        "\nCouldn't load command processor\n"))
      << run.out;
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "old");
  EXPECT_EQ(dir_.MTime("node/NODELIST.282"), UtcSeconds(2024, 1, 2));
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.275"), "275");
  EXPECT_FALSE(dir_.Exists("node/~~~~~~~~.~~~"));
}

// Two runs at once into one destination: a run that finds another's file
// aside while that one still copies leaves it be, and the other gives its
// own back when its copy fails.
TEST_F(PosixFaultTest, TwoRunsAtOnceTakeNothingOfEachOther) {
  dir_.WriteFile("in/NODELIST.282", "282", UtcSeconds(2024, 2, 1));
  dir_.WriteFile("in/OTHER.TXT", "other", UtcSeconds(2024, 2, 1));
  dir_.WriteFile("node/NODELIST.282", "old", UtcSeconds(2024, 1, 2));
  dir_.WriteFile("node/OTHER.TXT", "old other", UtcSeconds(2024, 1, 2));
  // Waits until told, then fails.
  dir_.WriteFile("slow",
                 "#!/bin/sh\nwhile [ ! -e \"$DOSDRIVE_D/go\" ]; do "
                 "sleep 0.05; done\nexit 1\n");
  chmod((dir_ / "slow").c_str(), 0755);
  std::map<std::string, std::string> env = {{"DOSDRIVE_D", dir_.path()},
                                            {"COMSPEC", dir_ / "slow"}};
  pid_t first =
      StartProgram({TovrelExe(), "d:\\in\\nodelist.*", "d:\\node"}, "", env);
  for (int i = 0; i < 200 && !dir_.Exists("node/~~~~~~~~.~~~/0/NODELIST.282");
       ++i)
    usleep(20000);
  ASSERT_TRUE(dir_.Exists("node/~~~~~~~~.~~~/0/NODELIST.282"));
  // The second run, with tovrel-cmd, copies the other file meanwhile.
  ProgramResult second = Tovrel({"d:\\in\\other.*", "d:\\node"});
  EXPECT_EQ(second.exit_code, 0) << second.out;
  EXPECT_EQ(second.out.find("Restored"), std::string::npos) << second.out;
  EXPECT_TRUE(dir_.Exists("node/~~~~~~~~.~~~/0/NODELIST.282"));
  dir_.WriteFile("go", "");
  EXPECT_EQ(WaitProgram(first), 4);
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "old");
  EXPECT_EQ(dir_.ReadFile("node/OTHER.TXT"), "other");
  EXPECT_FALSE(dir_.Exists("node/~~~~~~~~.~~~"));
}

// Runs as an ordinary user when the tests run as root, who reads and
// writes everything.
std::vector<std::string> Unprivileged(std::vector<std::string> argv) {
  if (geteuid() == 0)
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534",
                               "--regid=65534", "--clear-groups", "--"});
  return argv;
}

// Trees that an ordinary user may not read or write, one row each: what
// the run says, and that it leaves every file as it was.
struct UnprivilegedCase {
  const char* name;
  struct File {
    std::string path, contents;
    int64_t mtime = UtcSeconds(2024, 1, 1);
  };
  std::vector<File> files;
  std::vector<std::pair<std::string, mode_t>> modes = {};  // once made
  std::vector<std::string> args = {};
  int errorlevel = 0;
  std::vector<std::string> shows = {};  // lines the screen holds
  std::string ends = "";                // how the screen ends
};

class UnprivilegedTest
    : public PosixFaultTest,
      public ::testing::WithParamInterface<UnprivilegedCase> {};

TEST_P(UnprivilegedTest, LeavesEveryFile) {
  const UnprivilegedCase& c = GetParam();
  if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs setpriv to drop root";
  chmod(dir_.path().c_str(), 0755);
  for (const auto& f : c.files) dir_.WriteFile(f.path, f.contents, f.mtime);
  for (const auto& [path, mode] : c.modes) chmod((dir_ / path).c_str(), mode);
  std::map<std::string, std::string> env = {{"DOSDRIVE_D", dir_.path()},
                                            {"COMSPEC", ""}};
  std::vector<std::string> argv = {ReachableTovrel()};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  ProgramResult run = RunProgram(Unprivileged(argv), "/", env);
  for (const auto& [path, mode] : c.modes) chmod((dir_ / path).c_str(), 0755);
  EXPECT_EQ(run.exit_code, c.errorlevel) << run.out;
  for (const std::string& line : c.shows)
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  EXPECT_TRUE(run.out.ends_with(c.ends)) << run.out;
  for (const auto& f : c.files) {
    if (f.path.starts_with("node/")) {
      EXPECT_EQ(dir_.ReadFile(f.path), f.contents) << f.path;
    }
  }
  EXPECT_TRUE(Leftovers("node").empty());
}

const int64_t kFeb = UtcSeconds(2024, 2, 1);
const UnprivilegedCase kUnprivileged[] = {
    {.name = "unreadable directory",
     .files = {{"secret/NODELIST.282", "282", kFeb},
               {"node/NODELIST.282", "old"}},
     .modes = {{"secret", 0}},
     .args = {"d:\\secret\\*.*", "d:\\node"},
     .errorlevel = 3,
     .shows = {"\nCan't find a match to D:\\SECRET\\*.*\n"}},
    {.name = "read-only directory",
     .files = {{"in/NODELIST.282", "282", kFeb},
               {"node/NODELIST.275", "275"},
               {"node/NODELIST.282", "old"}},
     .modes = {{"node", 0555}},
     .args = {"d:\\in\\nodelist.*", "d:\\node", "-r"},
     .errorlevel = 4,
     .shows = {"\nAccess denied\n", "\nRestored: D:\\NODE\\NODELIST.275"}},
    {.name = "unreadable source deletes nothing",
     .files = {{"in/NODELIST.282", "282", kFeb}, {"node/NODELIST.275", "275"}},
     .modes = {{"in/NODELIST.282", 0},
               {"node", 0777},
               {"node/NODELIST.275", 0666}},
     .args = {"d:\\in\\nodelist.*", "d:\\node", "-r"},
     .errorlevel = 4,
     .ends = Calling("copy D:\\IN\\NODELIST.282 D:\\NODE") +
             refused::Unreadable("D:\\IN\\NODELIST.282")},
    // A drop box: files can be put in and taken out by name, not listed.
    {.name = "destination that cannot be listed",
     .files = {{"in/NODELIST.282", "282", kFeb},
               {"node/NODELIST.282", "mine", UtcSeconds(2024, 3, 1)},
               {"node/NODELIST.275", "275"}},
     .modes = {{"node", 0333}},
     .args = {"d:\\in\\nodelist.*", "d:\\node\\", "-r"},
     .errorlevel = 4,
     .ends = Check("D:\\NODE\\", "D:\\IN\\NODELIST.282") +
             "\nCan't search D:\\NODE\n"},
};

void PrintTo(const UnprivilegedCase& c, std::ostream* os) { *os << c.name; }

std::string UnprivilegedName(
    const ::testing::TestParamInfo<UnprivilegedCase>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Posix, UnprivilegedTest,
                         ::testing::ValuesIn(kUnprivileged), UnprivilegedName);

// A directory below `root` whose host path is `length` long, of 8.3 names.
std::string DirOfLength(const std::string& root, size_t length) {
  std::string path = root;
  while (path.size() < length) {
    size_t left = length - path.size() - 1;
    // Never leave a single byte for the name after this one.
    size_t take = left > 8 && left < 11 ? left - 3 : std::min<size_t>(left, 8);
    path += "/" + std::string(take, 'D');
  }
  fs::create_directories(path);
  return path;
}

TEST_F(PosixFaultTest, DestinationsAtTheHostsPathLimit) {
  dir_.WriteFile("in/NODELIST.282", "282", UtcSeconds(2024, 2, 1));
  struct Case {
    size_t length;  // of the destination's host path
    bool copies;
  } cases[] = {
      // The copy's path fits, though a temporary one beside it would not.
      {PATH_MAX - 16, true},
      // The copy's path would be past the limit: refused before the purge.
      {PATH_MAX - 8, false},
  };
  for (const Case& c : cases) {
    ScratchDir deep;
    std::string dest = DirOfLength(deep.path(), c.length);
    std::string old = dest + "/A.282";
    int fd = open(old.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Older than the source, so that the purge may take it.
    struct timespec stamps[2] = {{UtcSeconds(2024, 1, 1), 0},
                                 {UtcSeconds(2024, 1, 1), 0}};
    ASSERT_EQ(futimens(fd, stamps), 0);
    close(fd);
    ProgramResult run =
        Tovrel({"d:\\in\\*.282", "e:\\", "-r"}, {{"DOSDRIVE_E", dest}});
    SCOPED_TRACE(c.length);
    std::string copied = dest + "/NODELIST.282";
    if (c.copies) {
      EXPECT_EQ(run.exit_code, 0) << run.out;
      EXPECT_EQ(access(copied.c_str(), F_OK), 0);
      EXPECT_NE(access(old.c_str(), F_OK), 0);
    } else {
      EXPECT_EQ(run.exit_code, 4) << run.out;
      EXPECT_TRUE(run.out.ends_with(refused::PathTooLong("E:\\NODELIST.282")))
          << run.out;
      EXPECT_EQ(access(old.c_str(), F_OK), 0);
    }
    for (const auto& e : fs::directory_iterator(dest))
      EXPECT_FALSE(e.path().filename().string().starts_with(".tovrel-copy."));
  }
}

TEST_F(PosixFaultTest, RemovedWorkingDirectoryNamesNothing) {
  dir_.WriteFile("in/X.1", "new", UtcSeconds(2024, 2, 1));
  dir_.WriteFile("X.0", "keep", UtcSeconds(2024, 1, 1));
  dir_.WriteFile("X.2", "mine", UtcSeconds(2024, 1, 1));
  // Drive C: is the scratch directory, whose root a working directory
  // without a DOS name must not stand for.
  std::map<std::string, std::string> env = {{"DOSDRIVE_C", dir_.path()},
                                            {"COMSPEC", ""}};
  struct Case {
    const char* mask;
    int errorlevel;
    const char* screen_end;
  } cases[] = {
      {"c:\\in\\x.*", 4,
       "\nScanning C:\\IN for newest file matching X.* ..."
       "\nChecking . for newer version of C:\\IN\\X.1 ..."
       "\nCalling system:\ncopy C:\\IN\\X.1 .\n"
       "\nThe current directory has no DOS name"
       "\nCouldn't load command processor\n"},
      {"x.*", 3,
       "\nScanning  for newest file matching X.* ..."
       "\nCan't find a match to X.*\n"},
  };
  for (const Case& c : cases) {
    dir_.MakeDir("gone");
    ProgramResult run = RunProgram(
        {"/bin/sh", "-c", "cd gone && rmdir \"$PWD\" && exec \"$0\" \"$@\"",
         TovrelExe(), c.mask, ".", "-r"},
        dir_.path(), env);
    EXPECT_EQ(run.exit_code, c.errorlevel) << run.out;
    EXPECT_TRUE(run.out.ends_with(c.screen_end)) << run.out;
    EXPECT_EQ(dir_.ReadFile("X.0"), "keep") << c.mask;
    EXPECT_EQ(dir_.ReadFile("X.2"), "mine") << c.mask;
    EXPECT_FALSE(dir_.Exists("X.1")) << c.mask;
  }
}

TEST_F(PosixFaultTest, RootCopyOverSetUserIdFileOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "copying as root needs root";
  dir_.WriteFile("in/NODELIST.282", "282", UtcSeconds(2024, 2, 1));
  dir_.WriteFile("node/NODELIST.282", "old", UtcSeconds(2024, 1, 1));
  const std::string target = dir_ / "node/NODELIST.282";
  ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(target.c_str(), 04755), 0);
  ProgramResult run = Tovrel({"d:\\in\\nodelist.*", "d:\\node"});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(run.out.ends_with(
      "\ncopy D:\\IN\\NODELIST.282 D:\\NODE\n        1 file(s) copied\n"))
      << run.out;
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "282");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // Still the other user's file, without the bit that would lend its
  // owner's rights to content that owner never put there.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

// Runs tovrel with standard output going into a pipe that nobody reads.
int RunIntoClosedPipe(const std::vector<std::string>& args,
                      const std::string& cwd,
                      const std::map<std::string, std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  close(fds[0]);
  pid_t pid = StartProgram(args, cwd, env, fds[1]);
  close(fds[1]);
  return pid < 0 ? -1 : WaitProgram(pid);
}

// tovrel hands tovrel-cmd the files of its copy as it resolved them, in
// front of the command: the copy goes there, whatever the DOS view makes of
// the words, and the lines name the source as typed.
TEST_F(PosixFaultTest, CommandProcessorTakesTheFilesHanded) {
  dir_.WriteFile("in/nodelist.282", "new");
  dir_.WriteFile("node/nodelist.282", "old");
  dir_.WriteFile("node/NODELIST.282", "twin");
  const std::string in = dir_ / "in/nodelist.282";
  const std::string target = dir_ / "node/nodelist.282";
  const std::string copy = "copy D:\\IN\\NODELIST.282 D:\\NODE";
  std::map<std::string, std::string> no_drive = {{"DOSDRIVE_D", ""}};
  ProgramResult run = RunProgram({CommandExe(), "/F", in, target, "/c", copy},
                                 dir_.path(), no_drive);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "        1 file(s) copied\n");
  EXPECT_EQ(dir_.ReadFile("node/nodelist.282"), "new");
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "twin");
  run = RunProgram({CommandExe(), "/f", in + ".gone", target, "/c", copy},
                   dir_.path(), no_drive);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(
      run.out,
      "File not found - D:\\IN\\NODELIST.282\n        0 file(s) copied\n");
  // Without "/c" after the files, or without both files, no command runs.
  for (std::vector<std::string> argv :
       {std::vector<std::string>{"/f", in, target, copy},
        std::vector<std::string>{"/f", in, "/c", copy}}) {
    argv.insert(argv.begin(), CommandExe());
    run = RunProgram(argv, dir_.path(), no_drive);
    EXPECT_EQ(run.exit_code, 1) << argv[3];
    EXPECT_EQ(run.out, "Usage: tovrel-cmd /c COMMAND\n") << argv[3];
  }
  EXPECT_EQ(dir_.ReadFile("node/nodelist.282"), "new");
}

TEST_F(PosixFaultTest, ReaderThatGoesAwayStopsNothing) {
  dir_.WriteFile("in/NODELIST.999", "999", UtcSeconds(2024, 2, 1));
  for (int i = 0; i < 300; ++i)
    dir_.WriteFile("node/NODELIST." + std::to_string(i), "old",
                   UtcSeconds(2024, 1, 1));
  int errorlevel = RunIntoClosedPipe(
      {TovrelExe(), "d:\\in\\nodelist.*", "d:\\node", "-r"}, dir_.path(),
      {{"DOSDRIVE_D", dir_.path()}, {"COMSPEC", ""}});
  EXPECT_EQ(errorlevel, 0);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_ / "node"))
    left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"NODELIST.999"});
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.999"), "999");
}

TEST_F(PosixFaultTest, BadCommandProcessors) {
  dir_.WriteFile("in/NODELIST.282", "282", UtcSeconds(2024, 2, 1));
  dir_.MakeDir("node");
  dir_.MakeDir("a directory");
  dir_.WriteFile("not-executable", "#!/bin/sh\nexit 0\n");
  dir_.WriteFile("killed", "#!/bin/sh\nkill -9 $$\n");
  chmod((dir_ / "killed").c_str(), 0755);
  // Written on Windows: env looks for "bash\r".
  dir_.WriteFile("crlf", "#!/usr/bin/env bash\r\nexit 0\r\n");
  chmod((dir_ / "crlf").c_str(), 0755);
  dir_.WriteFile("no-such-shell", "#!/usr/bin/env no-such-shell\nexit 0\n");
  chmod((dir_ / "no-such-shell").c_str(), 0755);
  // tovrel alone, without its command processor beside it.
  dir_.MakeDir("alone");
  fs::copy_file(TovrelExe(), dir_ / "alone/tovrel");
  chmod((dir_ / "alone/tovrel").c_str(), 0755);
  // tovrel beside a tovrel-cmd built for another machine.
  dir_.MakeDir("foreign");
  fs::copy_file(TovrelExe(), dir_ / "foreign/tovrel");
  std::ifstream in(CommandExe(), std::ios::binary);
  std::string foreign((std::istreambuf_iterator<char>(in)),
                      std::istreambuf_iterator<char>());
  foreign[18] = char(foreign[18] ^ 0x40);
  dir_.WriteFile("foreign/tovrel-cmd", foreign);
  chmod((dir_ / "foreign/tovrel").c_str(), 0755);
  chmod((dir_ / "foreign/tovrel-cmd").c_str(), 0755);

  struct Case {
    const char* name;
    std::string exe;
    std::string comspec;  // empty: unset
    bool started = false;
    bool set_empty = false;
  } cases[] = {
      {"missing file", TovrelExe(), dir_ / "nothing"},
      {"a directory", TovrelExe(), dir_ / "a directory"},
      {"not executable", TovrelExe(), dir_ / "not-executable"},
      {"killed", TovrelExe(), dir_ / "killed", true},
      // Refused before the purge now: env would not find the interpreter.
      {"CR LF script", TovrelExe(), dir_ / "crlf"},
      {"interpreter env cannot find", TovrelExe(), dir_ / "no-such-shell"},
      {"the shell", TovrelExe(), "/bin/sh", true},
      {"unset, none beside tovrel", dir_ / "alone/tovrel", ""},
      {"another machine's beside tovrel", dir_ / "foreign/tovrel", ""},
      {"empty, none beside tovrel", dir_ / "alone/tovrel", "", false, true},
  };
  for (const Case& c : cases) {
    // None copied, so the purge is undone even where one was started.
    dir_.WriteFile("node/NODELIST.100", "100", UtcSeconds(2024, 1, 1));
    std::map<std::string, std::string> env = {{"DOSDRIVE_D", dir_.path()}};
    if (!c.comspec.empty()) env["COMSPEC"] = c.comspec;
    std::vector<std::string> argv = {c.exe, "d:\\in\\nodelist.*", "d:\\node",
                                     "-r"};
    if (c.set_empty) argv.insert(argv.begin(), {"/usr/bin/env", "COMSPEC="});
    if (c.comspec.empty() && !c.set_empty) env["COMSPEC"] = "";  // unsets
    ProgramResult run = RunProgram(argv, dir_.path(), env);
    EXPECT_EQ(run.exit_code, 4) << c.name << "\n" << run.out;
    EXPECT_TRUE(run.out.ends_with("\nCouldn't load command processor\n"))
        << c.name;
    EXPECT_FALSE(dir_.Exists("node/NODELIST.282")) << c.name;
    EXPECT_TRUE(dir_.Exists("node/NODELIST.100")) << c.name;
    EXPECT_EQ(
        run.out.find("\nRestored: D:\\NODE\\NODELIST.100") != std::string::npos,
        c.started)
        << c.name;
  }
}

// AddressSanitizer's runtime reads its options and threads from /proc, so
// a build with it has no test that takes /proc away.
#if defined(__SANITIZE_ADDRESS__)
#define TOVREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVREL_ASAN 1
#endif
#endif

#ifndef TOVREL_ASAN
// Without /proc (a chroot, a namespace) tovrel still finds tovrel-cmd
// beside itself, however it was started.
TEST_F(PosixFaultTest, CommandProcessorFoundWithoutProc) {
  if (geteuid() != 0 || access("/usr/bin/unshare", X_OK) != 0)
    GTEST_SKIP() << "a mount namespace of its own needs root and unshare";
  std::string tovrel = ReachableTovrel();
  dir_.WriteFile("in/NODELIST.282", "282", UtcSeconds(2024, 2, 1));
  dir_.MakeDir("node");
  fs::create_symlink(tovrel, dir_ / "linked");
  struct Case {
    const char* name;
    std::string exe;
    std::string cwd;
  } cases[] = {
      {"full path", tovrel, dir_.path()},
      {"relative path", "./tovrel", dir_ / "bin"},
      {"through a link", "../linked", dir_ / "node"},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "node/NODELIST.282");
    ProgramResult run = RunProgram(
        {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh",
         "-c",
         "mount -t tmpfs none /proc || exit 99; [ -e /proc/self/exe ] && exit "
         "98; exec \"$0\" \"$@\"",
         c.exe, "d:\\in\\nodelist.*", "d:\\node"},
        c.cwd, {{"DOSDRIVE_D", dir_.path()}, {"COMSPEC", ""}});
    if (run.exit_code == 99) GTEST_SKIP() << "cannot mount over /proc here";
    EXPECT_EQ(run.exit_code, 0) << c.name << "\n" << run.out << run.err;
    EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "282") << c.name;
  }
}
#endif

// Faults of a command processor that every host's copy check meets, on
// POSIX and under Wine with both Windows builds.
class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override { host_ = MakeE2eHost(); }
  ProgramResult Tovrel(const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {}) {
    return host_->Run(dir_.path(), args, dir_.path(), env);
  }
  // A command processor that fails as TOVREL_FAULT says (see
  // end_to_end/failing_copy-win32.cc): on Windows that program, built beside
  // tovrel.exe; on POSIX a script that does the same.
  std::string FailingCopy() {
    if (host_->windows())
      return host_->HostPath(fs::path(TovrelExe()).parent_path() /
                             "failing_copy.exe");
    const std::string script =
        "#!/bin/sh\nTOVREL_CMD='" + CommandExe() + "'\n" +
        R"sh(# $2 is "copy SOURCE DESTINATION", both on drive D:.
set -- $2
host() { printf '%s%s' "$DOSDRIVE_D" "$(printf '%s' "${1#?:}" | tr '\\' /)"; }
src=$(host "$2") dst=$(host "$3")
[ -d "$dst" ] && dst=$dst/${src##*/}
case $TOVREL_FAULT in
grow) "$TOVREL_CMD" /c "copy $2 $3" && printf more >>"$src"; exit ;;
none) exit 1 ;;
esac
head -c $(($(wc -c <"$src") / 2)) "$src" >"$dst" && touch -r "$src" "$dst" ||
  exit 1
[ "$TOVREL_FAULT" = cut-0 ]
)sh";
    dir_.WriteFile("failing_copy", script);
    chmod((dir_ / "failing_copy").c_str(), 0755);
    return dir_ / "failing_copy";
  }
  std::unique_ptr<E2eHost> host_;
  ScratchDir dir_;
};

// A copy that a command processor cut short, stamped as the source, or one
// of a source that a writer went on with after the copy read it ("grow",
// a copy of the size the source had), would be kept for current by every
// later run: what such a copy wrote goes, whatever status came back, and
// the next run copies the whole file. The older target that was there
// before is given back, its bytes and stamp as they were.
TEST_F(FaultTest, CutShortOrChangedCopyIsTakenAway) {
  const std::string full = Pattern(64 << 10, 'n');
  const std::string not_copied = refused::NotCopied("D:\\NODE\\NODELIST.282");
  // The target that was there comes back, whatever the copy did to it.
  const std::string restored = Restored("D:\\NODE\\NODELIST.282");
  const std::string not_copied_over =
      refused::NotCopied("D:\\NODE\\NODELIST.282", restored);
  const std::string failed_over = restored + kCouldNotLoad;
  struct Case {
    const char* fault;
    const char* before;  // the target before, older; none when null
    std::string end;     // of the screen
  } cases[] = {
      {"cut", nullptr, kCouldNotLoad},    {"cut", "older", failed_over},
      {"cut-0", nullptr, not_copied},     {"cut-0", "older", not_copied_over},
      {"none", "older", failed_over},     {"grow", nullptr, not_copied},
      {"grow", "older", not_copied_over},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.fault) + (c.before ? ", over" : "");
    // Host names in capitals, as the script takes the DOS paths.
    fs::remove_all(dir_ / "NODE");
    dir_.MakeDir("NODE");
    if (c.before != nullptr)
      dir_.WriteFile("NODE/NODELIST.282", c.before, UtcSeconds(2024, 1, 1));
    dir_.WriteFile("IN/NODELIST.282", full, UtcSeconds(2024, 2, 1));
    const std::vector<std::string> args = {"d:\\in\\nodelist.*", "d:\\node"};
    ProgramResult run =
        Tovrel(args, {{"COMSPEC", FailingCopy()}, {"TOVREL_FAULT", c.fault}});
    EXPECT_EQ(run.exit_code, 4) << name << run.out;
    EXPECT_TRUE(run.out.ends_with(
        "\ncopy D:\\IN\\NODELIST.282 D:\\NODE\n" +
        (std::string(c.fault) == "grow" ? host_->CopiedLine() : "") + c.end))
        << name << run.out;
    if (c.before != nullptr) {
      EXPECT_EQ(dir_.ReadFile("NODE/NODELIST.282"), c.before) << name;
      EXPECT_EQ(dir_.MTime("NODE/NODELIST.282"), UtcSeconds(2024, 1, 1));
    } else {
      EXPECT_FALSE(dir_.Exists("NODE/NODELIST.282")) << name;
    }
    const std::string now = dir_.ReadFile("IN/NODELIST.282");
    run = Tovrel(args);
    EXPECT_EQ(run.exit_code, 0) << name << run.out;
    EXPECT_EQ(dir_.ReadFile("NODE/NODELIST.282"), now) << name;
  }
}

// A target that is a link to a file of another directory: where a copy
// fails, both stay where they were. (Wine's MoveFileExW moves the file
// that a Unix link names, not the link: there the link stays in place.)
TEST_F(FaultTest, LinkedTargetLeavesItsFileWhereItIs) {
  dir_.WriteFile("ELSE/REAL.282", "old", UtcSeconds(2024, 1, 1));
  dir_.MakeDir("NODE");
  fs::create_symlink("../ELSE/REAL.282", dir_ / "NODE/NODELIST.282");
  const std::string full = "282";
  dir_.WriteFile("IN/NODELIST.282", full, UtcSeconds(2024, 2, 1));
  const std::vector<std::string> args = {"d:\\in\\nodelist.*", "d:\\node"};
  ProgramResult run =
      Tovrel(args, {{"COMSPEC", FailingCopy()}, {"TOVREL_FAULT", "none"}});
  EXPECT_EQ(run.exit_code, 4) << run.out;
  EXPECT_EQ(dir_.ReadFile("ELSE/REAL.282"), "old");
  EXPECT_EQ(dir_.MTime("ELSE/REAL.282"), UtcSeconds(2024, 1, 1));
  EXPECT_TRUE(fs::is_symlink(dir_ / "NODE/NODELIST.282"));
  EXPECT_FALSE(dir_.Exists("NODE/~~~~~~~~.~~~"));
  // tovrel-cmd puts the copy in the link's place; cmd.exe, over a link that
  // stays in place, writes through it.
  run = Tovrel(args);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(dir_.ReadFile("NODE/NODELIST.282"), full);
  EXPECT_EQ(dir_.ReadFile("ELSE/REAL.282"), host_->windows() ? full : "old");
  EXPECT_FALSE(dir_.Exists("NODE/~~~~~~~~.~~~"));
}

}  // namespace
}  // namespace tovrel
