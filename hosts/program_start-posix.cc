#include "hosts/program_start-posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "hosts/env_command.h"
#include "hosts/foreign_programs.h"
#include "hosts/program_header.h"

namespace tovrel {

namespace {

using State = ProcessorFacts::State;

// One start follows at most this many interpreters (a script's, or an
// emulator that the kernel hands a program to) before the kernel gives up
// with ELOOP: the program itself is looked at as 0.
constexpr int kDeepestInterpreter = 5;

// Programs that env starts in turn, each a start of its own; a script that
// env starts again and again never copies.
constexpr int kMostEnvStarts = 8;

struct Look {
  State state;
  bool exec_format = false;  // exec would refuse it with ENOEXEC
};

Look Check(const std::string& path, int depth, int env_starts);

bool IsEnv(std::string_view interpreter) {
  size_t slash = interpreter.rfind('/');
  return interpreter.substr(slash == interpreter.npos ? 0 : slash + 1) == "env";
}

// What env makes of a program it found: execvp hands one that exec refuses
// as no format it knows to /bin/sh. env found again would start the script
// again.
State EnvStarts(const std::string& path, int env_starts) {
  if (IsEnv(path)) return State::kCannotStart;
  Look look = Check(path, 0, env_starts);
  if (look.exec_format) look = Check("/bin/sh", 0, env_starts);
  return look.state == State::kReady ? State::kReady : State::kCannotStart;
}

// What `env ARGUMENT` starts, looked up as execvp looks: a name with a "/"
// as it stands, else the first executable file of that name along PATH
// (the system's default where none is set; an empty entry is the working
// directory).
State EnvProgram(std::string_view argument, int env_starts) {
  EnvCommand command;
  // Beyond what can be read here: what env starts is not known.
  if (!ReadEnvCommand(argument, &command)) return State::kReady;
  if (command.name.empty() || env_starts >= kMostEnvStarts)
    return State::kCannotStart;
  if (command.name.find('/') != std::string::npos)
    return EnvStarts(command.name, env_starts + 1);
  std::string path;
  const char* inherited = std::getenv("PATH");
  if (command.path_set) {
    path = command.path;
  } else if (inherited != nullptr && !command.cleared) {
    path = inherited;
  } else {
    path.resize(confstr(_CS_PATH, nullptr, 0));
    confstr(_CS_PATH, path.data(), path.size());
    path.resize(path.find('\0'));
  }
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(at, end - at);
    at = end + 1;
    std::string file = (dir.empty() ? "." : dir) + "/" + command.name;
    struct stat st;
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(file.c_str(), X_OK) == 0)
      return EnvStarts(file, env_starts + 1);
  }
  return State::kCannotStart;
}

// `head` read from the program at `path`, which exec would open.
Look CheckHead(std::string_view head, int depth, int env_starts) {
  ProgramStart start;
  ProgramHead kind = ReadProgramHead(head, &start);
  switch (kind) {
    case ProgramHead::kOtherMachine:
      if (KernelTakes(head)) break;  // its own machine's, or one it runs beside
      return {EmulatorTakes(head) && depth < kDeepestInterpreter
                  ? State::kReady
                  : State::kCannotStart};
    case ProgramHead::kThisMachine:
      break;
    case ProgramHead::kScript: {
      if (depth >= kDeepestInterpreter) return {State::kCannotStart};
      if (Check(start.loader, depth + 1, env_starts).state != State::kReady)
        return {State::kCannotStart};
      return {IsEnv(start.loader) ? EnvProgram(start.argument, env_starts)
                                  : State::kReady};
    }
    case ProgramHead::kUnknown:
      // A "#!" line that the kernel cannot read names no interpreter.
      return {
          head.starts_with("#!") ? State::kCannotStart : State::kNotAProgram,
          true};
  }
  return {start.loader.empty() || access(start.loader.c_str(), X_OK) == 0
              ? State::kReady
              : State::kCannotStart};
}

Look Check(const std::string& path, int depth, int env_starts) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {State::kNotFound};
  if (!S_ISREG(st.st_mode)) return {State::kNotAProgram};
  // Executable by its mode, yet not by this user or not on this mount
  // (noexec): a program that cannot be started here.
  if (access(path.c_str(), X_OK) != 0)
    return {(st.st_mode & 0111) != 0 ? State::kCannotStart
                                     : State::kNotAProgram};
  char buffer[kProgramHeadBytes];
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {State::kCannotStart};
  ssize_t n = pread(fd, buffer, sizeof buffer, 0);
  close(fd);
  return CheckHead(std::string_view(buffer, n > 0 ? size_t(n) : 0), depth,
                   env_starts);
}

}  // namespace

ProcessorFacts::State CanStart(const std::string& path, int depth) {
  return Check(path, depth, 0).state;
}

}  // namespace tovrel
