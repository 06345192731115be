#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "test_support/run_program.h"

extern char** environ;

namespace tovrel {

namespace {

// Where a started program's output may go besides a descriptor.
constexpr int kDevNull = -1;
constexpr int kTestsOwn = -2;

// The test's own environment with `env` laid over it.
std::vector<std::string> Environment(
    const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) merged[std::string(*e, size_t(eq - *e))] = eq + 1;
  }
  for (const auto& [name, value] : env) {
    if (value.empty())
      merged.erase(name);
    else
      merged[name] = value;
  }
  std::vector<std::string> text;
  for (const auto& [name, value] : merged) text.push_back(name + "=" + value);
  return text;
}

// Starts `argv` with standard input from /dev/null and standard output and
// error on `out` and `err`; -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& cwd,
            const std::map<std::string, std::string>& env, int out, int err,
            bool own_group) {
  std::vector<std::string> env_text = Environment(env);
  std::vector<char*> envp, args;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_copy = argv;
  for (std::string& a : argv_copy) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int targets[2] = {1, 2};
  int sources[2] = {out, err};
  for (int i = 0; i < 2; ++i) {
    if (sources[i] >= 0)
      posix_spawn_file_actions_adddup2(&actions, sources[i], targets[i]);
    else if (sources[i] == kDevNull)
      posix_spawn_file_actions_addopen(&actions, targets[i], "/dev/null",
                                       O_WRONLY, 0);
  }
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (own_group) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid;
  int spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(),
                            envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

}  // namespace

pid_t StartProgram(const std::vector<std::string>& argv, const std::string& cwd,
                   const std::map<std::string, std::string>& env, int out) {
  return Spawn(argv, cwd, env, out >= 0 ? out : kDevNull, kTestsOwn, false);
}

int WaitProgram(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::string& cwd,
                         const std::map<std::string, std::string>& env,
                         int limit_seconds) {
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  // A group of its own, so that whatever it starts can be killed with it.
  pid_t pid = Spawn(argv, cwd, env, out_pipe[1], err_pipe[1], true);
  close(out_pipe[1]);
  close(err_pipe[1]);
  ProgramResult result;
  if (pid < 0) {
    close(out_pipe[0]);
    close(err_pipe[0]);
    result.err = "cannot start " + argv[0];
    return result;
  }
  // Read until the program itself has ended, not until every copy of the
  // pipes is closed: what it leaves running (Wine's own services, started
  // by the first program of a fresh Wine server) may hold them for long.
  for (int fd : {out_pipe[0], err_pipe[0]})
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  struct pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  auto drain = [&] {
    for (int i = 0; i < 2; ++i) {
      char buffer[4096];
      ssize_t n;
      while (fds[i].fd >= 0 && (n = read(fds[i].fd, buffer, sizeof buffer)) > 0)
        sinks[i]->append(buffer, size_t(n));
      if (fds[i].fd >= 0 && n == 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
  };
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(limit_seconds);
  int status;
  for (;;) {
    pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      drain();
      break;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0) {
      }
      drain();
      result.err += "[killed after " + std::to_string(limit_seconds) + " s]";
      break;
    }
    // Short waits, since the end of the program is not a pipe event.
    poll(fds, 2, int(std::min<long long>(left.count(), 20)));
    drain();
  }
  for (struct pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  result.exit_code =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ProgramResult RunTovrelAsNobody(const std::string& tree,
                                const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  // Nobody must reach the tree and the programs in it.
  chmod(tree.c_str(), 0755);
  const fs::path exe = std::getenv("TOVREL_EXE"), bin = fs::path(tree) / "bin";
  fs::create_directories(bin);
  for (const fs::path& from : {exe, exe.parent_path() / "tovrel-cmd"})
    fs::copy_file(from, bin / from.filename());
  std::vector<std::string> argv = {"/usr/bin/setpriv",
                                   "--reuid=65534",
                                   "--regid=65534",
                                   "--clear-groups",
                                   "--",
                                   bin / "tovrel"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, "/", {{"DOSDRIVE_D", tree}, {"COMSPEC", ""}});
}

}  // namespace tovrel
