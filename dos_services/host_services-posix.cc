// The DOS services on a POSIX host, through the DOS view of its file system.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dos_services/command_line.h"
#include "dos_services/dos_services.h"
#include "dos_services/dos_view.h"
#include "dos_services/match_list.h"

extern char** environ;

namespace tovrel {

namespace {

class PosixSearch : public SearchState {
 public:
  ~PosixSearch() override {
    if (dir_ != nullptr) closedir(dir_);
  }

  Found Open(const std::string& host_dir, const DosTemplate& pattern) {
    dir_ = opendir(host_dir.c_str());
    if (dir_ == nullptr) return errno == EACCES ? Found::kDenied : Found::kNone;
    while (struct dirent* entry = readdir(dir_)) {
      const char* name = entry->d_name;
      // Directories, FIFOs, sockets and devices never match; leaving them
      // out here also spares them a stat.
      switch (entry->d_type) {
        case DT_REG:
        case DT_LNK:
        case DT_UNKNOWN:
          break;
        default:
          continue;
      }
      // Names beginning with a dot, hidden, are no 8.3 names either.
      std::string_view view = name;
      if (!IsValidDosName(view) || !pattern.Matches(view)) continue;
      matches_.Add(view);
    }
    matches_.Sort();
    return Found::kMatch;
  }

  bool Next(FindRecord* record) {
    while (const MatchEntry* entry = matches_.Next()) {
      struct stat st;
      if (fstatat(dirfd(dir_), entry->name, &st, 0) != 0) continue;
      if (!S_ISREG(st.st_mode)) continue;
      PackedTime stamp = PackUtc(st.st_mtim.tv_sec);
      record->date = stamp.date;
      record->time = stamp.time;
      static_assert(sizeof record->name == sizeof entry->name);
      std::copy(std::begin(entry->name), std::end(entry->name), record->name);
      return true;
    }
    return false;
  }

 private:
  DIR* dir_ = nullptr;
  MatchList matches_;
};

class PosixServices : public DosServices {
 public:
  explicit PosixServices(DosView view) : view_(std::move(view)) {}

  Found FindFirst(std::string_view mask, int attributes,
                  FindRecord* record) override {
    record->search.reset();
    if (attributes != 0) return Found::kNone;
    std::string_view dir, pattern_text;
    SplitSearchMask(mask, &dir, &pattern_text);
    DosTemplate pattern;
    std::string host_dir;
    if (!pattern.Parse(pattern_text) ||
        !view_.Resolve(dir, DosView::Last::kMustExist, &host_dir))
      return Found::kNone;
    auto search = std::make_unique<PosixSearch>();
    Found opened = search->Open(host_dir, pattern);
    if (opened != Found::kMatch) return opened;
    record->search = std::move(search);
    return FindNext(record) ? Found::kMatch : Found::kNone;
  }

  bool FindNext(FindRecord* record) override {
    auto* search = static_cast<PosixSearch*>(record->search.get());
    return search != nullptr && search->Next(record);
  }

  bool Delete(std::string_view path) override {
    std::string host;
    struct stat st;
    if (!view_.Resolve(path, DosView::Last::kMustExist, &host) ||
        stat(host.c_str(), &st) != 0)
      return false;
    // No write bit at all is DOS's read-only attribute.
    if (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0) return false;
    return unlink(host.c_str()) == 0;
  }

  bool CurrentDirectory(char drive, std::string* out) override {
    return view_.CurrentDirectory(drive, out);
  }

  bool PrepareCommandProcessor(const CopyCommand& command,
                               std::string* why) override {
    // No shell reads the command, so only the quotes that group a path
    // with blanks into one word need care.
    static constexpr QuoteRule kRule = {"\"", false, false};
    if (!PrepareCopyCommand(command, kRule, &handed_, why)) return false;
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && *comspec != '\0') {
      // Only a full path: a bare name would be looked for in the working
      // directory, which may receive files from anywhere.
      if (comspec[0] != '/') return false;
      program_ = comspec;
    } else if (!BundledCommandProcessor(&program_)) {
      return false;
    }
    struct stat st;
    return stat(program_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(program_.c_str(), X_OK) == 0;
  }

  int RunCommandProcessor() override {
    char switch_c[] = "/c";
    char* argv[] = {program_.data(), switch_c, handed_.data(), nullptr};
    // tovrel itself ignores SIGPIPE; the command processor starts with the
    // usual dispositions.
    posix_spawnattr_t attributes;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid;
    int spawned = posix_spawn(&pid, program_.c_str(), nullptr, &attributes,
                              argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return -1;
    int status;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  }

  // The bundled command processor reports a failed copy itself.
  bool CopyArrived() override { return true; }

  void Print(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }

  void Flush() override { std::fflush(stdout); }

 private:
  // Installed beside the running program, in the build tree as after
  // installation.
  static bool BundledCommandProcessor(std::string* path) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return false;
    std::string_view exe(self, size_t(n));
    *path = std::string(exe.substr(0, exe.rfind('/') + 1)) + "tovrel-cmd";
    return true;
  }

  DosView view_;
  std::string program_;
  std::string handed_;
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  // A reader that goes away must not stop a run half-way through its purge:
  // a failed write to standard output is not looked at.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixServices>(DosView::FromEnvironment());
}

}  // namespace tovrel
