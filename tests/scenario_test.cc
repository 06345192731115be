// End-to-end: the scenarios run against the built program on this host,
// its whole standard output, its errorlevel and the files it leaves.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "testing/scratch_dir.h"
#include "tests/e2e_host.h"
#include "tests/scenarios.h"

namespace tovrel {
namespace {

// Runs each row of the scenario table as its own test of the built program. A row's entries are
// first laid out in a new scratch directory, then the host runs the program there, and the result
// is compared with the row: screen, errorlevel, standard error, and the files left or gone. The
// expected screen may hold placeholders; the copy line is filled in from the host before matching,
// while the any-text mark is left for the matcher.
class E2eTest : public ::testing::TestWithParam<Scenario> {};

// Parent directories are made first, so a scenario need not list them. The ASSERT checks return
// from this function alone, which is why it must stay void.
void MakeEntry(const ScratchDir& dir, const Entry& e) {
  std::string full = dir / e.path;
  std::filesystem::create_directories(
      std::filesystem::path(full).parent_path());
  switch (e.kind) {
    case Kind::kFile:
    case Kind::kReadOnly:
    case Kind::kExecutable:
      dir.WriteFile(e.path, e.contents, e.mtime);
      // The mode changes only after the contents are written, since 0444 would normally refuse a
      // later open for writing.
      if (e.kind == Kind::kReadOnly) chmod(full.c_str(), 0444);
      if (e.kind == Kind::kExecutable) chmod(full.c_str(), 0755);
      break;
    case Kind::kHidden:
    case Kind::kSystem:
      dir.WriteFile(e.path, e.contents, e.mtime);
      // The size 3 covers the characters of "0x2" or "0x4" without the terminating null.
      setxattr(full.c_str(), "user.DOSATTRIB",
               e.kind == Kind::kHidden ? "0x2" : "0x4", 3, 0);
      break;
    case Kind::kDir:
      dir.MakeDir(e.path);
      break;
    case Kind::kFifo:
      mkfifo(full.c_str(), 0644);
      break;
    case Kind::kSocket: {
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      struct sockaddr_un address = {};
      address.sun_family = AF_UNIX;
      // Strictly less, because the copy below also takes the terminating null: a 108-byte sun_path
      // holds at most 107 characters.
      ASSERT_LT(full.size(), sizeof address.sun_path);
      std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
      ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address),
                0);
      // Closing the descriptor leaves the bound name in the directory, so the program still meets
      // a socket there.
      close(fd);
      break;
    }
    case Kind::kSymlink:
      symlink(e.contents.c_str(), full.c_str());
      break;
  }
}

// Only the first mark is a wildcard. The length test stops head and tail from sharing characters:
// with head "ab" and tail "bc", "abc" passes both end checks but is too short.
bool ScreenMatches(const std::string& want, const std::string& got) {
  size_t any = want.find(kAny);
  if (any == std::string::npos) return want == got;
  std::string head = want.substr(0, any), tail = want.substr(any + kAny.size());
  return got.size() >= head.size() + tail.size() && got.starts_with(head) &&
         got.ends_with(tail);
}

TEST_P(E2eTest, Screen) {
  const Scenario& s = GetParam();
  std::unique_ptr<E2eHost> host = MakeE2eHost();
  if ((s.hosts == kPosixOnly && host->windows()) ||
      (s.hosts == kWindowsOnly && !host->windows()))
    GTEST_SKIP() << "not for this host";
  ScratchDir dir;
  for (const Entry& e : s.setup) MakeEntry(dir, e);
  // "@" in a setting stands for the scratch directory.
  std::map<std::string, std::string> env = s.env;
  for (auto& [name, value] : env) {
    // "@/bin" becomes the scratch path followed by "/bin"; an "@" further in is left alone.
    if (value.starts_with('@')) value = dir.path() + value.substr(1);
  }

  ProgramResult result = host->Run(
      dir.path(), s.args, s.cwd.empty() ? dir.path() : dir / s.cwd, env);

  std::string want = kBanner + s.screen;
  size_t copied = want.find(kCopied);
  if (copied != std::string::npos)
    want.replace(copied, kCopied.size(), host->CopiedLine());
  EXPECT_TRUE(ScreenMatches(want, result.out)) << "want:\n"
                                               << want << "\ngot:\n"
                                               << result.out;
  EXPECT_EQ(result.exit_code, s.errorlevel);
  // cmd.exe says why a copy failed on standard error.
  if (!host->windows() || want.find(kAny) == std::string::npos) {
    EXPECT_EQ(result.err, "");
  }

  for (const After& a : s.after) {
    EXPECT_EQ(dir.ReadFile(a.path), a.contents) << a.path;
    if (a.mtime >= 0) {
      EXPECT_EQ(dir.MTime(a.path), a.mtime) << a.path;
    }
  }
  for (const std::string& path : s.gone) EXPECT_FALSE(dir.Exists(path)) << path;
  // A copy leaves no temporary file behind, whatever its outcome.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(dir.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".tovrel-copy"))
        << entry.path();
  }
}

std::string ScenarioName(const ::testing::TestParamInfo<Scenario>& info) {
  std::string name;
  // Test names allow only letters, digits and underscores, and must be unique, so "a-b" and "a b"
  // would clash as "a_b".
  for (const char* c = info.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, E2eTest, ::testing::ValuesIn(Scenarios()),
                         ScenarioName);

}  // namespace
}  // namespace tovrel
