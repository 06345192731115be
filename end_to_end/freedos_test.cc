// End-to-end on a real DOS kernel: the scenarios against TOVREL.COM on the
// FreeDOS kernel with FreeCOM, in qemu, all of them in one boot. The boot
// disk C: holds each row's tree as C:\T\<row>, which the row's batch makes
// drive D: (SUBST.COM); a row with a full disk has the small disk D: to
// itself. A: is a floppy drive without a disk, B: a write-protected
// floppy. The images are made and read back with mtools.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "end_to_end/dos_batch.h"
#include "end_to_end/fat_disk.h"
#include "end_to_end/freedos_machine.h"
#include "end_to_end/qemu_monitor.h"
#include "end_to_end/scenario_check.h"
#include "end_to_end/scenarios.h"
#include "test_support/file_text.h"
#include "test_support/run_program.h"
#include "test_support/scratch_dir.h"

namespace tovrel {
namespace {

namespace fs = std::filesystem;

// The table's rows for FreeDOS, built once: one row holds a file of a
// megabyte.
const std::vector<Scenario>& Rows() {
  static const std::vector<Scenario> rows = ScenariosForOneStart(kFreeDos);
  return rows;
}

// What the screen showed when a row hung.
struct Hang {
  std::string screen;
};

// The one boot, shared by every row.
class FreeDosRun {
 public:
  FreeDosRun() {
    // C: two cylinders of 255 heads, 15.7 MB; D: 1.5 MB, which a copy of
    // 1 MB from it to it cannot fit.
    c_ = MakeFreeDosDisk(root_ / "c.img", kBootDiskSectors,
                         {"OFF.COM", "SUBST.COM", "LOWMEM.COM", "GROW.COM",
                          "CUT.COM", "TOVDEV.SYS"});
    d_ = MakeHardDisk(root_ / "d.img", 3024, "", "");
    FatTool({"mkfs.fat", "-C", root_ / "b.img", "1440"});
    b_ = {root_ / "b.img", 0};

    TreeWriter c(c_), d(d_), b(b_);
    std::map<std::string, std::string> on_b;
    FatTool({"mmd", "-i", c_.At(), "::OUT", "::B"});

    std::string autoexec = "@echo off\r\n";
    const std::vector<Scenario>& rows = Rows();
    // The row with a full disk first, while D: is still that disk: the
    // other rows make D: stand for a directory of C: (SUBST), which stays.
    // Rows that may leave the machine in a bad way last: with little
    // memory FreeCOM may hang it; a write-protected disk's failed writes
    // stay in the kernel's buffers and come back as critical errors later.
    auto rank = [](const Scenario& s) {
      return !s.write_protected.empty() ? 3
             : s.free_kb != 0           ? 2
             : s.full_disk.empty()      ? 1
                                        : 0;
    };
    std::vector<size_t> order;
    for (int r = 0; r <= 3; ++r)
      for (size_t i = 0; i < rows.size(); ++i)
        if (rank(rows[i]) == r) order.push_back(i);
    for (size_t i : order) {
      const Scenario& s = rows[i];
      std::string n = std::to_string(i);
      std::string batch = "@echo off\r\n";
      if (!s.full_disk.empty()) {
        if (full_row_ >= 0)
          throw std::logic_error("one disk D: for rows with a full disk");
        full_row_ = int(i);
        d.Put("::/", s.setup);
      } else {
        c.Put("::/T/" + n, s.setup);
        batch += "c:\\subst.com d: c:\\t\\" + n + "\r\n";
      }
      for (const Entry& e : s.write_protected) {
        auto [it, added] = on_b.emplace(Upper(e.path), e.contents);
        if (!added && it->second != e.contents)
          throw std::logic_error("B:" + e.path + " differs between rows");
        if (added) b.Put("::/", {e});
      }
      batch += RowLines(
          s, i,
          s.free_kb > 0 ? "c:\\lowmem.com " + std::to_string(s.free_kb) + " "
                        : "");
      WriteFileText(root_ / "row.bat", batch);
      FatTool({"mcopy", "-i", c_.At(), root_ / "row.bat", "::B/" + n + ".BAT"});
      autoexec += "echo row " + n + "\r\ncall c:\\b\\" + n + ".bat\r\n";
    }
    autoexec += "echo all rows ran\r\nc:\\off.com\r\n";
    // A device that only the kernel's device chain names: TOVDEV.
    PutStartup(c_, root_, autoexec, "DEVICE=C:\\TOVDEV.SYS\r\n");

    Boot();
    // For a look at what the boot left: TOVREL_FREEDOS_KEEP=DIR.
    if (const char* keep = std::getenv("TOVREL_FREEDOS_KEEP")) {
      for (const char* image : {"c.img", "d.img", "b.img"})
        fs::copy_file(root_ / image, fs::path(keep) / image,
                      fs::copy_options::overwrite_existing);
    }

    ReadBack(c_, "::/OUT", root_ / "out");
    trees_ = std::make_unique<ScratchDir>();
    attributes_ = ReadBack(c_, "::/T", trees_->path());
    if (full_row_ >= 0) {
      std::string to = *trees_ / std::to_string(full_row_);
      for (auto& [path, flags] : ReadBack(d_, "::/", to))
        attributes_[std::to_string(full_row_) + "/" + path] = flags;
    }
  }

  std::string Screen(size_t i) const {
    return ReadFileText(root_ / "out" / (std::to_string(i) + ".TXT"));
  }
  int Errorlevel(size_t i) const {
    return ErrorlevelOf(
        ReadFileText(root_ / "out" / (std::to_string(i) + ".EL")));
  }
  // The row's tree as it was left, below "<row>/" and in capitals.
  const ScratchDir& trees() const { return *trees_; }
  std::string Attributes(const std::string& path) const {
    auto it = attributes_.find(path);
    return it == attributes_.end() ? "?" : it->second;
  }
  const Hang* HangOf(size_t i) const {
    auto it = hangs_.find(i);
    return it == hangs_.end() ? nullptr : &it->second;
  }
  const std::string& failure() const { return failure_; }
  double seconds() const { return seconds_; }

 private:
  // Boots the machine and watches its screen. A row hangs when the screen
  // asks "(A)bort, (I)gnore, (R)etry, (F)ail?" or stays the same for long;
  // it is answered, the row fails and the boot goes on. A machine that
  // stays hung, or takes far too long, is stopped.
  void Boot() {
    std::string sock = root_ / "monitor";
    std::string log = root_ / "qemu.log";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = StartFreeDos(c_, d_, b_, sock, log);
    auto elapsed = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                           start)
          .count();
    };
    QemuMonitor monitor;
    bool connected = false;
    std::string screen;
    double changed = 0;
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (!connected) connected = monitor.Connect(sock);
      std::string now = connected ? monitor.Screen() : screen;
      bool stuck = false;
      if (now != screen) {
        screen = now;
        changed = elapsed();
        // A critical error that waits for a key: the row has hung. F(ail)
        // first, then A(bort) should the same row ask again.
        stuck = LastLine(screen).ends_with("(R)etry, (F)ail?");
      } else {
        stuck = elapsed() - changed > kStallSeconds;
      }
      if (stuck) {
        size_t row = RowOnScreen(screen);
        bool again = hangs_.contains(row);
        if (!again) hangs_[row] = {screen};
        if (again && elapsed() - changed > kStallSeconds) {
          failure_ = "hung for good; the screen showed:\n" + screen;
        } else {
          monitor.Command(again ? "sendkey a" : "sendkey f");
          changed = elapsed();
        }
      }
      if (failure_.empty() && elapsed() > kBootSeconds)
        failure_ = "stopped after " + std::to_string(int(elapsed())) +
                   " s; the screen showed:\n" + screen;
      if (!failure_.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
    }
    seconds_ = elapsed();
    if (failure_.empty() && !EndedByOff(status))
      failure_ = "qemu ended with status " + std::to_string(status) + ": " +
                 ReadFileText(log) + "\nscreen:\n" + screen;
  }

  static std::string LastLine(const std::string& screen) {
    size_t end = screen.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    size_t start = screen.rfind('\n', end);
    return screen.substr(
        start == std::string::npos ? 0 : start + 1,
        end + 1 - (start == std::string::npos ? 0 : start + 1));
  }

  // The row whose "row N" line is the last on the screen.
  static size_t RowOnScreen(const std::string& screen) {
    size_t at = screen.rfind("\nrow ");
    return at == std::string::npos ? size_t(-1)
                                   : std::stoul(screen.substr(at + 5));
  }

  // Generous: the machine may be busy with other builds. A row takes a
  // second or two, the whole table about a minute.
  static constexpr double kStallSeconds = 60, kBootSeconds = 600;

  ScratchDir scratch_;
  fs::path root_ = scratch_.path();
  Fat c_, d_, b_;
  int full_row_ = -1;
  std::unique_ptr<ScratchDir> trees_;
  std::map<std::string, std::string> attributes_;
  std::map<size_t, Hang> hangs_;
  std::string failure_;
  double seconds_ = 0;
};

FreeDosRun* run = nullptr;

class FreeDosEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { run = new FreeDosRun; }
  void TearDown() override {
    delete run;
    run = nullptr;
  }
};

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new FreeDosEnvironment);

TEST(FreeDos, RanToItsEnd) {
  EXPECT_EQ(run->failure(), "");
  std::cout << "one boot: " << int(run->seconds()) << " s\n";
}

class FreeDosTest : public ::testing::TestWithParam<size_t> {};

// The attributes a file of the row should have afterwards: those it was
// made with, unless the run replaced it.
std::string WantedAttributes(const Scenario& s, const After& a) {
  for (const Entry& e : s.setup) {
    if (Upper(e.path) != Upper(a.path) || e.contents != a.contents) continue;
    if (e.kind == Kind::kReadOnly) return "R";
    if (e.kind == Kind::kHidden) return "H";
    if (e.kind == Kind::kSystem) return "S";
  }
  return "";
}

TEST_P(FreeDosTest, Screen) {
  size_t i = GetParam();
  const Scenario& s = Rows()[i];
  if (const Hang* hang = run->HangOf(i))
    ADD_FAILURE() << "waited for a key or hung; the screen showed:\n"
                  << hang->screen;

  // FreeCOM's COPY reports on the console, not on standard output.
  ExpectCrlfScreen(WantedScreen(s, ""), run->Screen(i));
  EXPECT_EQ(run->Errorlevel(i), s.errorlevel);
  // The files as DOS names them, below the row's number. FreeCOM's COPY
  // keeps the source's stamp, so every stamp counts.
  Scenario in_capitals = s;
  std::string n = std::to_string(i) + "/";
  for (After& a : in_capitals.after) a.path = n + Upper(a.path);
  for (std::string& path : in_capitals.gone) path = n + Upper(path);
  ExpectFiles(in_capitals, run->trees(), Stamps::kTwoSeconds);
  for (size_t k = 0; k < s.after.size(); ++k) {
    EXPECT_EQ(run->Attributes(in_capitals.after[k].path),
              WantedAttributes(s, s.after[k]))
        << s.after[k].path;
  }
}

std::string RowName(const ::testing::TestParamInfo<size_t>& info) {
  return TestName(Rows()[info.param]);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FreeDosTest,
                         ::testing::Range<size_t>(0, Rows().size()), RowName);

}  // namespace
}  // namespace tovrel
