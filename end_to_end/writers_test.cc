// A source still being written when the run looks at it, as users'
// transfers really write: the writer is a thread of the test, holding the
// file open, appending, setting the sender's stamp back, preallocating,
// stalling, or stamping ahead of this machine's clock. Each row says what
// the run must do on each host: refuse with nothing deleted, or copy the
// whole file. Wine applies Windows share modes between Windows programs
// only, so under Wine a Unix writer such as this one is seen only by the
// stamps it leaves; the rows that only share modes can catch are POSIX
// rows here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "end_to_end/e2e_host.h"
#include "test_support/case_name.h"
#include "test_support/refusal_lines.h"
#include "test_support/run_program.h"
#include "test_support/scratch_dir.h"

namespace tovrel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

int64_t Now() { return int64_t(time(nullptr)); }

void StampFd(int fd, int64_t seconds) {
  struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
  futimens(fd, times);
}

// What the writer does, from a file it holds open.
struct Writing {
  int chunks = 0;             // appended, one every `every`
  size_t chunk = 50000;       // bytes each
  milliseconds every{400};    // between chunks
  int64_t stamp_ahead = 0;    // seconds ahead of the clock each stamp is
  bool set_back = false;      // the sender's older stamp after each chunk
  size_t preallocate = 0;     // bytes reserved first, as download tools do
  milliseconds stall{0};      // held open, nothing written, after the chunks
  bool close_first = false;   // closes at once: done before the run
  bool through_link = false;  // the source a symbolic link to the file
};

enum Outcome { kRefused, kCopied };

struct Case {
  const char* name;
  Writing writing;
  Outcome posix;
  Outcome windows;            // under Wine
  bool unprivileged = false;  // tovrel as an ordinary user (POSIX only)
};

const int64_t kSenderStamp = 1704067200;  // 2024-01-01, the sender's

const Case kCases[] = {
    {"keeps it open, appends, sets the sender's stamp back",
     {.chunks = 14, .set_back = true},
     kRefused,
     kRefused},
    {"appends with stamps ahead of this machine's clock",
     {.chunks = 14, .stamp_ahead = 10},
     kRefused,
     kRefused},
    {"done, stamped ahead of this machine's clock",
     {.chunks = 2,
      .every = milliseconds(0),
      .stamp_ahead = 10,
      .close_first = true},
     kCopied,
     kCopied},
    {"done, with the sender's stamp set back just now",
     {.chunks = 2,
      .every = milliseconds(0),
      .set_back = true,
      .close_first = true},
     kCopied,
     kCopied},
    // Only asking who holds the file open catches these: under Wine the
    // stamps look settled, and the copy is taken (Wine applies no share
    // mode to a Unix writer).
    {"preallocates, writes in bursts 3 s apart",
     {.chunks = 2,
      .chunk = 200000,
      .every = milliseconds(3000),
      .set_back = true,
      .preallocate = 400000},
     kRefused,
     kCopied},
    {"stalls 6 s halfway, holding the file open",
     {.chunks = 2,
      .every = milliseconds(0),
      .set_back = true,
      .stall = milliseconds(6000)},
     kRefused,
     kCopied},
    {"stalls, holding open the file that the source links to",
     {.chunks = 2,
      .every = milliseconds(0),
      .set_back = true,
      .stall = milliseconds(6000),
      .through_link = true},
     kRefused,
     kCopied},
};

// Another user's file, whose writers Linux tells its owner and root only:
// the stamps alone decide, as on a network file system.
const Case kUnprivilegedCases[] = {
    {"another user's, kept open, the sender's stamp set back",
     {.chunks = 14, .set_back = true},
     kRefused,
     kRefused,
     true},
    {"another user's, appended with stamps ahead of the clock",
     {.chunks = 14, .stamp_ahead = 10},
     kRefused,
     kRefused,
     true},
    // What cannot be told: a writer that stalls for longer than a step.
    {"another user's, held open past a step, nothing written",
     {.chunks = 1, .set_back = true, .stall = milliseconds(6000)},
     kCopied,
     kCopied,
     true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SourceBeingWrittenTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    host_ = MakeE2eHost();
    dir_.MakeDir("IN");
    dir_.WriteFile("NODE/LIST.1", "last week", kSenderStamp - 7 * 86400);
  }
  void TearDown() override {
    stop_ = true;
    if (writer_.joinable()) writer_.join();
  }
  // Starts the writer; returns once it holds the file open and has written
  // its first chunk.
  void StartWriter(const Writing& w) {
    const char* name = w.through_link ? "IN/DATA" : "IN/LIST.2";
    if (w.through_link) fs::create_symlink("DATA", dir_ / "IN/LIST.2");
    fd_ = open((dir_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd_, 0);
    if (w.preallocate != 0) {
      ASSERT_EQ(fallocate(fd_, 0, 0, off_t(w.preallocate)), 0);
    }
    auto chunk = [this, w](int i) {
      std::string data(w.chunk, char('a' + i % 26));
      EXPECT_EQ(write(fd_, data.data(), data.size()), ssize_t(data.size()));
      if (w.set_back) StampFd(fd_, kSenderStamp);
      if (w.stamp_ahead != 0) StampFd(fd_, Now() + w.stamp_ahead);
    };
    chunk(0);
    if (w.close_first) {
      for (int i = 1; i < w.chunks; ++i) chunk(i);
      close(fd_);
      fd_ = -1;
      return;
    }
    writer_ = std::thread([this, w, chunk] {
      for (int i = 1; i < w.chunks && !stop_; ++i) {
        std::this_thread::sleep_for(w.every);
        if (!stop_) chunk(i);
      }
      for (auto end = std::chrono::steady_clock::now() + w.stall;
           !stop_ && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(milliseconds(20));
      close(fd_);
    });
  }

  // tovrel as nobody, into a destination of its own; the source stays
  // root's.
  ProgramResult RunAsOrdinaryUser(const std::vector<std::string>& args) {
    for (const char* mine : {"NODE", "NODE/LIST.1"})
      EXPECT_EQ(chown((dir_ / mine).c_str(), kNobody, kNobody), 0) << mine;
    return RunTovrelAsNobody(dir_.path(), args);
  }

  std::unique_ptr<E2eHost> host_;
  ScratchDir dir_;
  int fd_ = -1;
  std::thread writer_;
  std::atomic<bool> stop_ = false;
};

TEST_P(SourceBeingWrittenTest, IsNeverInstalledHalfWritten) {
  const Case& c = GetParam();
  if (c.unprivileged && (geteuid() != 0 || access("/usr/bin/setpriv", X_OK)))
    GTEST_SKIP() << "needs root, and setpriv to drop it";
  StartWriter(c.writing);
  const std::vector<std::string> args = {"d:\\in\\list.*", "d:\\node", "-r"};
  ProgramResult run = c.unprivileged
                          ? RunAsOrdinaryUser(args)
                          : host_->Run(dir_.path(), args, dir_.path(), {});
  stop_ = true;
  if (writer_.joinable()) writer_.join();
  Outcome expected = host_->windows() ? c.windows : c.posix;
  if (expected == kRefused) {
    EXPECT_EQ(run.exit_code, 4) << run.out;
    EXPECT_TRUE(run.out.ends_with(refused::StillBeingWritten("D:\\IN\\LIST.2")))
        << run.out;
    EXPECT_EQ(dir_.ReadFile("NODE/LIST.1"), "last week");
    EXPECT_FALSE(dir_.Exists("NODE/LIST.2"));
  } else {
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(dir_.ReadFile("NODE/LIST.2"), dir_.ReadFile("IN/LIST.2"));
    EXPECT_FALSE(dir_.Exists("NODE/LIST.1"));
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, SourceBeingWrittenTest,
                         ::testing::ValuesIn(kCases), CaseName<Case>);
INSTANTIATE_TEST_SUITE_P(Posix, SourceBeingWrittenTest,
                         ::testing::ValuesIn(kUnprivilegedCases),
                         CaseName<Case>);

// A backup job's hard link, made just now, moves only the source's change
// time: a wait, never a refusal.
TEST_F(SourceBeingWrittenTest, LinkedJustNowIsCopiedAfterAWait) {
  dir_.WriteFile("IN/LIST.2", "whole", kSenderStamp);
  ASSERT_EQ(link((dir_ / "IN/LIST.2").c_str(), (dir_ / "LIST.BAK").c_str()), 0);
  ProgramResult run = host_->Run(
      dir_.path(), {"d:\\in\\list.*", "d:\\node", "-r"}, dir_.path(), {});
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(dir_.ReadFile("NODE/LIST.2"), "whole");
}

// Under Wine, share modes hold between Windows programs: a Windows program
// that holds the source open for writing is seen, whatever the stamps say
// (end_to_end/hold_open-win32.cc, built beside tovrel.exe).
class HeldOpenTest : public SourceBeingWrittenTest {};

TEST_P(HeldOpenTest, ByAWindowsProgramIsRefused) {
  const std::string exe = std::getenv("TOVREL_EXE");
  const char* prefix = std::getenv("WINEPREFIX");
  const char* wine = std::getenv("TOVREL_WINE");
  dir_.WriteFile("IN/LIST.2", "whole", kSenderStamp);
  const std::string said = dir_ / "holder.out";
  int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  pid_t holder = StartProgram(
      {wine != nullptr ? wine : "/usr/lib/wine/wine64",
       host_->HostPath(fs::path(exe).parent_path() / "hold_open.exe"),
       host_->HostPath(dir_ / "IN/LIST.2"), "60"},
      dir_.path(),
      {{"WINEPREFIX",
        prefix != nullptr
            ? prefix
            : (fs::path(exe).parent_path() / "wineprefix").string()},
       {"WINEDEBUG", "-all"}},
      out);
  close(out);
  for (auto give_up =
           std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !dir_.ReadFile("holder.out").starts_with("open") &&
       std::chrono::steady_clock::now() < give_up;)
    std::this_thread::sleep_for(milliseconds(50));
  ASSERT_TRUE(dir_.ReadFile("holder.out").starts_with("open"));
  ProgramResult run = host_->Run(
      dir_.path(), {"d:\\in\\list.*", "d:\\node", "-r"}, dir_.path(), {});
  kill(holder, SIGKILL);
  WaitProgram(holder);
  EXPECT_EQ(run.exit_code, 4) << run.out;
  EXPECT_TRUE(run.out.ends_with(refused::StillBeingWritten("D:\\IN\\LIST.2")))
      << run.out;
  EXPECT_EQ(dir_.ReadFile("NODE/LIST.1"), "last week");
}

const Case kHeldOpen[] = {{"a Windows program", {}, kRefused, kRefused}};
INSTANTIATE_TEST_SUITE_P(Windows, HeldOpenTest, ::testing::ValuesIn(kHeldOpen),
                         CaseName<Case>);

}  // namespace
}  // namespace tovrel
