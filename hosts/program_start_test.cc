// The start check against the kernel itself: each case is also started,
// and the check must say "ready" exactly for the programs that start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "hosts/program_start-posix.h"
#include "test_support/elf_programs.h"
#include "test_support/file_text.h"
#include "test_support/scratch_dir.h"

extern char** environ;

namespace tovrel {
namespace {

namespace fs = std::filesystem;
using State = ProcessorFacts::State;

const char* Name(State state) {
  switch (state) {
    case State::kReady:
      return "ready";
    case State::kNotFound:
      return "not found";
    case State::kNotAProgram:
      return "not a program";
    case State::kCannotStart:
      return "cannot start";
  }
  return "?";
}

// Whether the kernel starts `path` to its end with status 0.
bool Starts(const std::string& path) {
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  // What env says of a program it cannot find goes nowhere.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int spawned = posix_spawn(&pid, path.c_str(), &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return false;
  int status;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct File {
  std::string path;      // below the scratch directory
  std::string contents;  // a symbolic link's target, for a link
  mode_t mode = 0755;
  bool link = false;
};

struct Case {
  const char* name;
  std::vector<File> files;  // "cmd" is the program looked at
  State state;
  // PATH while it is looked at and started: "@" for the scratch
  // directory; unset: the test's own.
  std::optional<std::string> path = std::nullopt;
  bool never_ends = false;  // env starts the script again, for ever
};

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ReadFileText("/bin/true").find("/lib64/ld-linux-x86-64.so.2") ==
        std::string::npos)
      GTEST_SKIP() << "not an x86_64 host with /bin/true";
  }
  // Looks at and starts "cmd", from the scratch directory as the working
  // directory.
  void Expect(const Case& c) {
    ScratchDir dir;
    for (const File& f : c.files) {
      fs::create_directories(fs::path(dir / f.path).parent_path());
      if (f.link) {
        fs::create_symlink(f.contents, dir / f.path);
        continue;
      }
      dir.WriteFile(f.path, f.contents);
      chmod((dir / f.path).c_str(), f.mode);
    }
    fs::create_directories(dir / "bin");
    fs::create_symlink("/bin/sh", dir / "bin/sh");
    fs::create_symlink("/bin/sh", dir / "bin/tovrel-test-sh");
    const char* own = std::getenv("PATH");
    std::string saved = own != nullptr ? own : "";
    if (c.path) {
      std::string path = *c.path;
      if (path.starts_with('@')) path = dir.path() + path.substr(1);
      setenv("PATH", path.c_str(), 1);
    }
    fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    EXPECT_STREQ(Name(CanStart(dir / "cmd", 0)), Name(c.state)) << c.name;
    if (!c.never_ends) {
      EXPECT_EQ(Starts(dir / "cmd"), c.state == State::kReady) << c.name;
    }
    fs::current_path(cwd);
    if (own != nullptr) setenv("PATH", saved.c_str(), 1);
  }
};

TEST_F(ProgramStartTest, Programs) {
  std::string foreign = ReadFileText("/bin/true");
  foreign[18] = char(foreign[18] ^ 0x40);  // another machine
  const Case cases[] = {
      {"this machine's program",
       {{"cmd", ReadFileText("/bin/true")}},
       State::kReady},
      // Exec fails with ENOENT: the file is there, its loader is not.
      {"a program whose loader is missing",
       {{"cmd", TrueWithLoader("/nonexistent/ld-linux.so")}},
       State::kCannotStart},
      {"an i386 program", {{"cmd", I386Exit()}}, State::kReady},
      {"another machine's program", {{"cmd", foreign}}, State::kCannotStart},
      {"a text", {{"cmd", "copy\n"}}, State::kNotAProgram},
      {"not executable",
       {{"cmd", ReadFileText("/bin/true"), 0644}},
       State::kNotAProgram},
  };
  for (const Case& c : cases) Expect(c);
}

TEST_F(ProgramStartTest, Scripts) {
  std::string foreign = ReadFileText("/bin/true");
  foreign[18] = char(foreign[18] ^ 0x40);
  const Case cases[] = {
      {"a script", {{"cmd", "#!/bin/sh\nexit 0\n"}}, State::kReady},
      {"a carriage return in the interpreter's name",
       {{"cmd", "#!/bin/sh\r\nexit 0\n"}},
       State::kCannotStart},
      {"an interpreter of another machine",
       {{"cmd", "#!./foreign\n"}, {"foreign", foreign}},
       State::kCannotStart},
      {"an interpreter that is a text",
       {{"cmd", "#!./text\n"}, {"text", "exit 0\n"}},
       State::kCannotStart},
      {"an interpreter that is not executable",
       {{"cmd", "#!./sh\n"}, {"sh", ReadFileText("/bin/sh"), 0644}},
       State::kCannotStart},
      // The kernel opens it from the working directory.
      {"a relative interpreter",
       {{"cmd", "#!bin/sh\nexit 0\n"}},
       State::kReady},
      {"a relative interpreter that is not there",
       {{"cmd", "#!lib/sh\nexit 0\n"}},
       State::kCannotStart},
      {"an i386 interpreter",
       {{"cmd", "#!./i386\n"}, {"i386", I386Exit()}},
       State::kReady},
  };
  for (const Case& c : cases) Expect(c);
}

// env, as a script's interpreter, looks for the program it names along
// PATH, as execvp does.
TEST_F(ProgramStartTest, Env) {
  const std::string cron = "/usr/bin:/bin";  // cron's PATH
  const Case cases[] = {
      {"a shell", {{"cmd", "#!/usr/bin/env sh\nexit 0\n"}}, State::kReady},
      {"a carriage return after the name",
       {{"cmd", "#!/usr/bin/env sh\r\nexit 0\r\n"}},
       State::kCannotStart},
      {"no such program",
       {{"cmd", "#!/usr/bin/env no-such-shell\n"}},
       State::kCannotStart},
      {"a program on PATH",
       {{"cmd", "#!/usr/bin/env tovrel-test-sh\nexit 0\n"}},
       State::kReady,
       "@/bin:" + cron},
      {"a program that is not on cron's PATH",
       {{"cmd", "#!/usr/bin/env tovrel-test-sh\nexit 0\n"}},
       State::kCannotStart,
       cron},
      {"no PATH entry that names it",
       {{"cmd", "#!/usr/bin/env sh\n"}},
       State::kCannotStart,
       "/nonexistent:@/nothing"},
      // An empty entry is the working directory.
      {"a program in the working directory",
       {{"cmd", "#!/usr/bin/env sh\nexit 0\n"}, {"sh", "/bin/sh", 0, true}},
       State::kReady,
       ":/nonexistent"},
      // execvp hands a program without a format of its own to /bin/sh.
      {"a text on PATH",
       {{"cmd", "#!/usr/bin/env plain\n"}, {"bin/plain", "exit 0\n"}},
       State::kReady,
       "@/bin"},
      {"a text on PATH that is not executable",
       {{"cmd", "#!/usr/bin/env plain\n"}, {"bin/plain", "exit 0\n", 0644}},
       State::kCannotStart,
       "@/bin"},
      {"a program by its path",
       {{"cmd", "#!/usr/bin/env bin/sh\nexit 0\n"}},
       State::kReady},
      // The kernel hands env the rest of the line as one argument.
      {"a program and its argument",
       {{"cmd", "#!/usr/bin/env sh -e\n"}},
       State::kCannotStart},
      {"-S: a program and its argument",
       {{"cmd", "#!/usr/bin/env -S sh -e\nexit 0\n"}},
       State::kReady},
      {"-S: no such program",
       {{"cmd", "#!/usr/bin/env -S no-such-shell -e\n"}},
       State::kCannotStart},
      {"-S: a PATH of its own",
       {{"cmd", "#!/usr/bin/env -S PATH=/nonexistent sh\n"}},
       State::kCannotStart},
      {"-S: a PATH that names it",
       {{"cmd", "#!/usr/bin/env -S PATH=bin tovrel-test-sh\nexit 0\n"}},
       State::kReady,
       cron},
      {"options in one argument",
       {{"cmd", "#!/usr/bin/env -i sh\n"}},
       State::kCannotStart},
      {"env itself",
       {{"cmd", "#!/usr/bin/env env\n"}},
       State::kCannotStart,
       std::nullopt,
       true},
      {"no argument: env starts the script again",
       {{"cmd", "#!/usr/bin/env\n"}},
       State::kCannotStart,
       std::nullopt,
       true},
      {"a setting alone",
       {{"cmd", "#!/usr/bin/env LANG=C\n"}},
       State::kCannotStart,
       std::nullopt,
       true},
  };
  for (const Case& c : cases) Expect(c);
}

// The kernel follows five interpreters in one start, and no more.
TEST_F(ProgramStartTest, InterpretersOfInterpreters) {
  for (int scripts = 1; scripts <= 7; ++scripts) {
    std::vector<File> files = {{"s1", "#!/bin/sh\nexit 0\n"}};
    for (int i = 2; i <= scripts; ++i)
      files.push_back({i == scripts ? "cmd" : "s" + std::to_string(i),
                       "#!./s" + std::to_string(i - 1) + "\n"});
    if (scripts == 1) files[0].path = "cmd";
    std::string name = std::to_string(scripts) + " scripts";
    Expect({name.c_str(), files,
            scripts <= 5 ? State::kReady : State::kCannotStart});
  }
}

// The kernel reads 256 bytes of a script for its "#!" line.
TEST_F(ProgramStartTest, LongLines) {
  // Relative interpreters, links to /bin/true (which takes any argument)
  // in directories of their own: "#!" and a name of 253 characters end at
  // byte 254, one of 254 at byte 255, the last that the kernel reads.
  auto named = [](size_t length) {
    return std::string(200, 'd') + "/" + std::string(length - 201 - 5, 'e') +
           "/true";
  };
  std::string fits = named(253), too_long = named(254), shorter = named(240);
  const Case cases[] = {
      {"a line that fits",
       {{"cmd", "#!" + fits + "\n"}, {fits, "/bin/true", 0, true}},
       State::kReady},
      {"an interpreter's name that does not fit",
       {{"cmd", "#!" + too_long + "\n"}, {too_long, "/bin/true", 0, true}},
       State::kCannotStart},
      // The argument is cut where the bytes read end.
      {"an argument beyond the bytes read",
       {{"cmd", "#!" + shorter + " " + std::string(100, 'x') + "\n"},
        {shorter, "/bin/true", 0, true}},
       State::kReady},
  };
  for (const Case& c : cases) Expect(c);
}

}  // namespace
}  // namespace tovrel
