// Runs a program to its end, collecting what it writes.
#ifndef TOVREL_TEST_SUPPORT_RUN_PROGRAM_H_
#define TOVREL_TEST_SUPPORT_RUN_PROGRAM_H_

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace tovrel {

struct ProgramResult {
  int exit_code = -1;  // 128 + the signal when one ended it
  std::string out;
  std::string err;
};

// `env` is laid over the test's own environment; an empty value unsets.
// A program that is still running after `limit_seconds` is killed with
// every process it started, and `err` says so: a test fails rather than
// waits for ever.
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::string& cwd,
                         const std::map<std::string, std::string>& env = {},
                         int limit_seconds = 30);

// Starts a program and returns at once: its process id, or -1. `env` as
// for RunProgram. Standard input is /dev/null, standard output goes to
// `out` (/dev/null when -1), standard error is the test's own.
pid_t StartProgram(const std::vector<std::string>& argv, const std::string& cwd,
                   const std::map<std::string, std::string>& env = {},
                   int out = -1);
// Waits for a started program: its exit code, or 128 + the signal that
// ended it.
int WaitProgram(pid_t pid);

// Runs the tovrel that TOVREL_EXE names as an ordinary user (nobody, through
// setpriv), from a copy of it and its tovrel-cmd in `tree`/bin, with drive
// D: mapped to `tree` and the bundled command processor. The caller hands
// nobody what of the tree it is to own.
ProgramResult RunTovrelAsNobody(const std::string& tree,
                                const std::vector<std::string>& args);
constexpr unsigned kNobody = 65534;

}  // namespace tovrel

#endif  // TOVREL_TEST_SUPPORT_RUN_PROGRAM_H_
