// End-to-end on DOS: the scenarios run against TOVREL.COM in DOSBox, all
// of them in one DOSBox start. Each scenario's tree is drive D:, its
// command's output goes to a file on C:, an IF ERRORLEVEL chain writes the
// errorlevel beside it, and the files are compared here afterwards.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "end_to_end/dos_batch.h"
#include "end_to_end/scenario_check.h"
#include "end_to_end/scenarios.h"
#include "test_support/file_text.h"
#include "test_support/run_program.h"
#include "test_support/scratch_dir.h"

namespace tovrel {
namespace {

// The table's rows for DOSBox, built once: one row holds a file of a
// megabyte.
const std::vector<Scenario>& Rows() {
  static const std::vector<Scenario> rows = ScenariosForOneStart(kDosBox);
  return rows;
}

// DOSBox started on `root`/c as drive C:, with `mounts` (lines of the
// autoexec) before it runs C:\RUN.BAT, through `launcher` where one is
// given; its home is `root`/home.
ProgramResult RunDosBox(const std::filesystem::path& root,
                        const std::string& mounts,
                        std::vector<std::string> launcher = {}) {
  WriteFileText(
      root / "dosbox.conf",
      "[sdl]\nfullscreen=false\n[dosbox]\nmemsize=16\n[cpu]\ncycles=max\n"
      "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[autoexec]\n"
      "mount c " +
          (root / "c").string() + "\n" + mounts + "c:\nRUN.BAT\n");
  launcher.insert(launcher.end(), {EnvOr("TOVREL_DOSBOX", "/usr/bin/dosbox"),
                                   "-conf", root / "dosbox.conf", "-exit"});
  // DOSBox gives a host file's time as local time: make that UTC.
  return RunProgram(launcher, root,
                    {{"HOME", root / "home"},
                     {"SDL_VIDEODRIVER", "dummy"},
                     {"SDL_AUDIODRIVER", "dummy"},
                     {"TZ", "UTC"}},
                    120);
}

// The one DOSBox start, shared by every row: row i's tree is a scratch
// directory of its own, its screen C:\OUT\i.TXT and its errorlevel
// C:\OUT\i.EL.
class DosBoxRun {
 public:
  DosBoxRun() {
    std::filesystem::create_directories(root_ / "c/out");
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::copy_file(EnvOr("TOVREL_COM", ""), root_ / "c/TOVREL.COM");

    const std::vector<Scenario>& rows = Rows();
    std::string batch = "@echo off\r\n";
    trees_.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const Scenario& s = rows[i];
      trees_[i] = std::make_unique<ScratchDir>();
      // A full disk: a small tmpfs over the directory, with the row's files
      // made in it.
      if (!s.full_disk.empty()) {
        trees_[i]->MakeDir(s.full_disk);
        std::string at = *trees_[i] / s.full_disk;
        if (geteuid() != 0 ||
            mount("tmpfs", at.c_str(), "tmpfs", 0, "size=512k") != 0) {
          trees_[i].reset();
          continue;
        }
        mounted_.push_back(at);
      }
      for (const Entry& e : s.setup) MakeEntry(*trees_[i], e);
      batch += "c:\r\nmount -u d >nul\r\nmount d " + trees_[i]->path() +
               " >nul\r\n" + RowLines(s, i, "");
    }
    batch += "exit\r\n";
    WriteFileText(root_ / "c/RUN.BAT", batch);
    result_ = RunDosBox(root_, "");
  }

  ~DosBoxRun() {
    for (const std::string& at : mounted_) umount(at.c_str());
  }

  // Null for a row that did not run.
  const ScratchDir* Tree(size_t i) const { return trees_[i].get(); }
  std::string Screen(size_t i) const {
    return ReadFileText(root_ / "c/out" / (std::to_string(i) + ".TXT"));
  }
  int Errorlevel(size_t i) const {
    return ErrorlevelOf(
        ReadFileText(root_ / "c/out" / (std::to_string(i) + ".EL")));
  }
  const ProgramResult& result() const { return result_; }

 private:
  ScratchDir scratch_;
  std::vector<std::unique_ptr<ScratchDir>> trees_;
  std::vector<std::string> mounted_;
  std::filesystem::path root_ = scratch_.path();
  ProgramResult result_;
};

DosBoxRun* run = nullptr;

class DosBoxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { run = new DosBoxRun; }
  void TearDown() override {
    delete run;
    run = nullptr;
  }
};

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new DosBoxEnvironment);

class DosBoxTest : public ::testing::TestWithParam<size_t> {};

TEST(DosBox, RanToItsEnd) {
  EXPECT_EQ(run->result().exit_code, 0) << run->result().err;
}

TEST_P(DosBoxTest, Screen) {
  size_t i = GetParam();
  const Scenario& s = Rows()[i];
  if (!run->Tree(i)) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const ScratchDir& dir = *run->Tree(i);

  // DOSBox's own COPY says what it copied in its own words, and stamps a
  // copy with the time it made it.
  ExpectCrlfScreen(WantedScreen(s, kAny), run->Screen(i));
  EXPECT_EQ(run->Errorlevel(i), s.errorlevel);
  ExpectFiles(s, dir, Stamps::kUntouchedOnly);
}

// DOSBox lists a host file that the user it runs as may not read, and its
// COPY cannot open it: the copy fails, and what -r was to delete stays. As
// an ordinary user (root reads any file), in a DOSBox start of its own.
TEST(DosBox, UnreadableNewestMatchTakesNothing) {
  if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0)
    GTEST_SKIP() << "needs setpriv to drop root";
  namespace fs = std::filesystem;
  ScratchDir scratch;
  const fs::path root = scratch.path();
  for (const char* dir : {"c", "home", "d/mail/in", "d/node"})
    fs::create_directories(root / dir);
  fs::copy_file(EnvOr("TOVREL_COM", ""), root / "c/TOVREL.COM");
  scratch.WriteFile("d/mail/in/NODELIST.282", "282", UtcSeconds(2024, 1, 8));
  scratch.WriteFile("d/node/NODELIST.275", "275", UtcSeconds(2024, 1, 1));
  fs::permissions(root / "d/mail/in/NODELIST.282", fs::perms::none);
  WriteFileText(root / "c/RUN.BAT",
                "@echo off\r\nd:\r\n>c:\\out.txt c:\\tovrel.com "
                "d:\\mail\\in\\nodelist.* d:\\node -r\r\n" +
                    ErrorlevelLines("c:\\out.el", "E_") + "exit\r\n");
  std::vector<std::string> as_nobody;
  if (geteuid() == 0) {
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (chown(entry.path().c_str(), kNobody, kNobody) != 0)
        FAIL() << "cannot hand " << entry.path() << " to nobody";
    if (chown(root.c_str(), kNobody, kNobody) != 0) FAIL() << "chown";
    as_nobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                 "--clear-groups"};
  }
  ProgramResult result =
      RunDosBox(root, "mount d " + (root / "d").string() + "\n", as_nobody);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::string screen = ReadFileText(root / "c/OUT.TXT");
  EXPECT_EQ(ErrorlevelOf(ReadFileText(root / "c/OUT.EL")), 4) << screen;
  EXPECT_NE(screen.find("\r\nDeleted: D:\\NODE\\NODELIST.275\r\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("\r\nRestored: D:\\NODE\\NODELIST.275\r\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(ReadFileText(root / "d/node/NODELIST.275"), "275");
  EXPECT_FALSE(fs::exists(root / "d/node/NODELIST.282"));
  EXPECT_FALSE(fs::exists(root / "d/node/~~~~~~~~.~~~"));
}

std::string RowName(const ::testing::TestParamInfo<size_t>& info) {
  return TestName(Rows()[info.param]);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DosBoxTest,
                         ::testing::Range<size_t>(0, Rows().size()), RowName);

}  // namespace
}  // namespace tovrel
