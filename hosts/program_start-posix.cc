/*
 * Decides from file status and the first bytes whether exec would accept a program. CanStart
 * checks that the file is regular and executable, classifies its head, then checks the loader or
 * calls itself for a script's interpreter.
 */
#include "hosts/program_start-posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "hosts/foreign_programs.h"
#include "hosts/program_header.h"

namespace tovrel {

ProcessorFacts::State CanStart(const std::string& path, int depth) {
  using State = ProcessorFacts::State;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return State::kNotFound;
  if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0)
    return State::kNotAProgram;
  char buffer[kProgramHeadBytes];
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return State::kNotAProgram;
  ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  close(fd);
  // A failed read gives an empty head, which ends as kNotAProgram.
  std::string_view head(buffer, n > 0 ? size_t(n) : 0);
  std::string loader;
  ProgramHead kind = ReadProgramHead(head, &loader);
  // ReadProgramHead leaves the loader empty for another machine, so a program accepted here is
  // ready without a loader check.
  if (kind == ProgramHead::kOtherMachine &&
      (depth > 0 || KernelTakes(head) || EmulatorTakes(head)))
    kind = ProgramHead::kThisMachine;
  switch (kind) {
    case ProgramHead::kThisMachine:
      return loader.empty() || access(loader.c_str(), X_OK) == 0
                 ? State::kReady
                 : State::kCannotStart;
    // Interpreters are followed to depth 4; a script found there is refused.
    case ProgramHead::kScript:
      // The kernel follows a few interpreters of interpreters, not more.
      return depth < 4 && CanStart(loader, depth + 1) == State::kReady
                 ? State::kReady
                 : State::kCannotStart;
    case ProgramHead::kOtherMachine:
      return State::kCannotStart;
    case ProgramHead::kUnknown:
      break;
  }
  return State::kNotAProgram;
}

}  // namespace tovrel
