// End-to-end: the scenarios run against the built program on this host,
// its whole standard output, its errorlevel and the files it leaves.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

#include "end_to_end/e2e_host.h"
#include "end_to_end/scenario_check.h"
#include "end_to_end/scenarios.h"
#include "test_support/scratch_dir.h"

namespace tovrel {
namespace {

class E2eTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(E2eTest, Screen) {
  const Scenario& s = GetParam();
  std::unique_ptr<E2eHost> host = MakeE2eHost();
  // Each host's runner registers only its own rows (tests.cmake); run by
  // hand against the other host, a row would fail for the wrong reason.
  if (!(s.hosts & (host->windows() ? kWindows : kPosix)))
    GTEST_SKIP() << "a row for another host than TOVREL_EXE's";
  ScratchDir dir;
  // A full disk: a small tmpfs over the directory, as root only, with the
  // row's files in it.
  std::string full_disk;
  if (!s.full_disk.empty()) {
    dir.MakeDir(s.full_disk);
    full_disk = dir / s.full_disk;
    if (geteuid() != 0 ||
        mount("tmpfs", full_disk.c_str(), "tmpfs", 0, "size=512k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs";
  }
  for (const Entry& e : s.setup) MakeEntry(dir, e);
  // "@" in a setting stands for the scratch directory.
  std::map<std::string, std::string> env = s.env;
  for (auto& [name, value] : env) {
    if (value.starts_with('@')) value = dir.path() + value.substr(1);
  }

  ProgramResult result = host->Run(
      dir.path(), s.args, s.cwd.empty() ? dir.path() : dir / s.cwd, env);

  std::string want = WantedScreen(s, host->CopiedLine());
  ExpectScreen(want, result.out);
  EXPECT_EQ(result.exit_code, s.errorlevel);
  // cmd.exe says why a copy failed on standard error.
  if (!host->windows() || want.find(kAny) == std::string::npos) {
    EXPECT_EQ(result.err, "");
  }
  ExpectFiles(s, dir, Stamps::kExact);
  if (!full_disk.empty()) umount(full_disk.c_str());
  // A copy leaves no temporary file behind, whatever its outcome.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(dir.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".tovrel-copy"))
        << entry.path();
  }
}

std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) {
  return TestName(info.param);
}

// One set of rows per host, so that a runner registers the rows it can run.
INSTANTIATE_TEST_SUITE_P(Posix, E2eTest,
                         ::testing::ValuesIn(ScenariosFor(kPosix)),
                         ScenarioName);
INSTANTIATE_TEST_SUITE_P(Windows, E2eTest,
                         ::testing::ValuesIn(ScenariosFor(kWindows)),
                         ScenarioName);

}  // namespace
}  // namespace tovrel
