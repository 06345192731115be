// Command processors that COMSPEC names on a POSIX host, whether they can
// start told before the purge: each case runs the built tovrel with -r, so
// that a command processor taken wrongly would cost the purged file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "test_support/elf_programs.h"
#include "test_support/file_text.h"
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

// A script that hands its arguments on to tovrel-cmd, after `line`.
std::string Handing(const std::string& line) {
  return line + "\nexec \"$(dirname \"$TOVREL_EXE\")/tovrel-cmd\" \"$@\"\n";
}

class PosixStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TovrelExe().empty() || TovrelExe().ends_with(".exe"))
      GTEST_SKIP() << "POSIX host only";
    dir_.WriteFile("in/NODELIST.282", "282", UtcSeconds(2024, 2, 1));
    fs::create_directories(dir_ / "bin");
    fs::create_symlink("/bin/sh", dir_ / "bin/sh");
    fs::create_symlink("/bin/sh", dir_ / "bin/tovrel-test-sh");
  }
  void Program(const std::string& name, const std::string& contents) {
    fs::create_directories(fs::path(dir_ / name).parent_path());
    dir_.WriteFile(name, contents);
    chmod((dir_ / name).c_str(), 0755);
  }
  // tovrel -r with COMSPEC; `argv` in front of tovrel's own, as a command
  // that runs it.
  ProgramResult Run(const std::string& comspec,
                    std::map<std::string, std::string> env = {},
                    std::vector<std::string> argv = {}) {
    dir_.WriteFile("node/NODELIST.275", "275", UtcSeconds(2024, 1, 1));
    fs::remove(dir_ / "node/NODELIST.282");
    env.emplace("DOSDRIVE_D", dir_.path());
    env.emplace("TOVREL_EXE", TovrelExe());
    env["COMSPEC"] = comspec;
    for (const std::string& arg :
         {TovrelExe(), std::string("d:\\in\\nodelist.*"),
          std::string("d:\\node"), std::string("-r")})
      argv.push_back(arg);
    return RunProgram(argv, dir_.path(), env);
  }
  // Refused before the purge with `line`, nothing deleted.
  void ExpectRefused(const ProgramResult& run, const std::string& line,
                     const std::string& name) {
    EXPECT_EQ(run.exit_code, 4) << name << "\n" << run.out << run.err;
    EXPECT_TRUE(run.out.ends_with(line)) << name << "\n" << run.out;
    EXPECT_EQ(dir_.ReadFile("node/NODELIST.275"), "275") << name;
    EXPECT_FALSE(dir_.Exists("node/NODELIST.282")) << name;
  }
  void ExpectCopied(const ProgramResult& run, const std::string& name) {
    EXPECT_EQ(run.exit_code, 0) << name << "\n" << run.out << run.err;
    EXPECT_FALSE(dir_.Exists("node/NODELIST.275")) << name;
    EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "282") << name;
  }
  ScratchDir dir_;
};

TEST_F(PosixStartTest, Scripts) {
  const std::string cron = "/usr/bin:/bin";  // cron's PATH
  const std::string too_long =
      std::string(200, 'd') + "/" + std::string(50, 'e') + "/sh";  // 254
  fs::create_directories(fs::path(dir_ / too_long).parent_path());
  fs::create_symlink("/bin/sh", dir_ / too_long);
  std::string foreign =
      ReadFileText(fs::path(TovrelExe()).parent_path() / "tovrel-cmd");
  foreign[18] = char(foreign[18] ^ 0x40);  // another machine
  Program("foreign", foreign);
  // Five scripts in one start, the most the kernel follows: four here,
  // and the one that COMSPEC names, which the shell then runs with its
  // own arguments, the last three.
  Program("s1", "#!/bin/sh\nshift $(($# - 3))\nexec /bin/sh \"$@\"\n");
  for (int i = 2; i <= 5; ++i)
    Program("s" + std::to_string(i),
            "#!" + dir_ / ("s" + std::to_string(i - 1)) + "\n");

  struct Case {
    const char* name;
    std::string line;  // the script's "#!" line
    bool starts;
    std::string path = "";  // PATH; empty: the test's own
  } cases[] = {
      {"env and a shell", "#!/usr/bin/env sh", true},
      {"env and a carriage return", "#!/usr/bin/env sh\r", false},
      {"env and no such shell", "#!/usr/bin/env no-such-shell", false},
      {"env and a shell on PATH", "#!/usr/bin/env tovrel-test-sh", true,
       dir_ / "bin:" + cron},
      {"env and a shell that cron's PATH does not reach",
       "#!/usr/bin/env tovrel-test-sh", false, cron},
      {"env -S", "#!/usr/bin/env -S sh -e", true},
      {"a relative interpreter", "#!bin/sh", true},
      {"an interpreter of another machine", "#!" + dir_ / "foreign", false},
      {"a line longer than the kernel reads", "#!" + too_long, false},
      {"five scripts", "#!" + dir_ / "s4", true},
      {"six scripts", "#!" + dir_ / "s5", false},
  };
  for (const Case& c : cases) {
    Program("cmd", Handing(c.line));
    std::map<std::string, std::string> env;
    if (!c.path.empty()) env["PATH"] = c.path;
    ProgramResult run = Run(dir_ / "cmd", env);
    if (c.starts)
      ExpectCopied(run, c.name);
    else
      ExpectRefused(run, refused::CannotStart(dir_ / "cmd"), c.name);
  }
}

// A program that names a loader that is not there: exec fails with
// ENOENT, after the purge.
TEST_F(PosixStartTest, LoaderMissing) {
  std::string program = TrueWithLoader("/nonexistent/ld-linux.so");
  if (program.empty()) GTEST_SKIP() << "no x86_64 /bin/true";
  Program("cmd", program);
  ExpectRefused(Run(dir_ / "cmd"), refused::CannotStart(dir_ / "cmd"),
                "missing loader");
}

// A mount namespace of the test's own, as root: `setup` runs in it first.
std::vector<std::string> InNamespace(const std::string& setup) {
  return {"/usr/bin/unshare",
          "--mount",
          "--propagation",
          "private",
          "/bin/sh",
          "-c",
          setup + " || exit 99; exec \"$@\"",
          "sh"};
}

TEST_F(PosixStartTest, NoExecMount) {
  if (geteuid() != 0 || access("/usr/bin/unshare", X_OK) != 0)
    GTEST_SKIP() << "a mount namespace of its own needs root and unshare";
  fs::create_directories(dir_ / "noexec");
  Program("cmd", Handing("#!/bin/sh"));
  const std::string setup = "mount -t tmpfs -o noexec none '" +
                            dir_ / "noexec" + "' && cp '" + dir_ / "cmd" +
                            "' '" + dir_ / "noexec" + "'";
  ProgramResult run = Run(dir_ / "noexec/cmd", {}, InNamespace(setup));
  if (run.exit_code == 99) GTEST_SKIP() << "cannot mount a tmpfs here";
  ExpectRefused(run, refused::CannotStart(dir_ / "noexec/cmd"), "noexec");
}

// An i386 program on an x86_64 kernel that has no /proc/sys/kernel/arch
// (before Linux 6.1, or hidden): uname tells the kernel's machine. The
// program exits 0 and copies nothing, which shows that it started.
TEST_F(PosixStartTest, ForeignProgramWithoutKernelArch) {
  if (geteuid() != 0 || access("/usr/bin/unshare", X_OK) != 0)
    GTEST_SKIP() << "a mount namespace of its own needs root and unshare";
  Program("cmd", I386Exit());
  const std::string started = refused::NotCopied(
      "D:\\NODE\\NODELIST.282", Restored("D:\\NODE\\NODELIST.275"));
  for (bool hidden : {false, true}) {
    const std::string setup = hidden ? "mount -t tmpfs none /proc/sys/kernel "
                                       "&& ! [ -e /proc/sys/kernel/arch ]"
                                     : "true";
    ProgramResult run = Run(dir_ / "cmd", {}, InNamespace(setup));
    if (run.exit_code == 99) GTEST_SKIP() << "cannot mount over /proc here";
    EXPECT_TRUE(run.out.ends_with(started)) << hidden << "\n" << run.out;
  }
}

}  // namespace
}  // namespace tovrel
