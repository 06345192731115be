// The DOS services on a POSIX host, through the DOS view of its file system.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "dos_rules/command_line.h"
#include "dos_rules/copy_check.h"
#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/match_list.h"
#include "dos_rules/refusal.h"
#include "hosts/case_spellings.h"
#include "hosts/dos_view.h"
#include "hosts/file_facts-posix.h"
#include "hosts/foreign_programs.h"
#include "hosts/freed_room.h"
#include "hosts/host_search-posix.h"
#include "hosts/open_writers.h"
#include "hosts/own_path.h"
#include "hosts/program_header.h"
#include "hosts/program_start-posix.h"

extern char** environ;

namespace tovrel {

namespace {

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
    auto search = std::make_unique<PosixSearch>(dir, &live_search_, &view_);
    Found opened =
        search->Open(host_dir, pattern_text, pattern, record->newest_only);
    if (opened != Found::kMatch) return opened;
    record->search = std::move(search);
    return FindNext(record) ? Found::kMatch : Found::kNone;
  }

  bool FindNext(FindRecord* record) override {
    auto* search = static_cast<PosixSearch*>(record->search.get());
    return search != nullptr && search->Next(record);
  }

  bool Delete(std::string_view path) override {
    // The purge deletes what its search just found: through the directory
    // that search has open, with no path to resolve again.
    // The source may be a link to a file that the purge matches: deleting
    // that file would leave nothing to copy. A hard link of the source
    // stays too, which costs no room.
    const struct stat* keep = SourceFile();
    if (live_search_ != nullptr && live_search_->HandedOut(path))
      return live_search_->DeleteHandedOut(keep);
    std::string host;
    struct stat st;
    if (!view_.Resolve(path, DosView::Last::kMustExist, &host) ||
        stat(host.c_str(), &st) != 0)
      return false;
    if (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0) return false;
    if (keep != nullptr && keep->st_dev == st.st_dev &&
        keep->st_ino == st.st_ino)
      return false;
    return unlink(host.c_str()) == 0;
  }

  // The file the copy reads, stat'ed once for the whole purge.
  const struct stat* SourceFile() {
    if (!source_stat_taken_) {
      source_stat_taken_ = true;
      source_found_ =
          !source_.empty() && stat(source_.c_str(), &source_stat_) == 0;
    }
    return source_found_ ? &source_stat_ : nullptr;
  }

  bool CurrentDirectory(char drive, std::string* out) override {
    return view_.CurrentDirectory(drive, out);
  }

  void Examine(std::string_view path, PathFacts* facts) override {
    *facts = {};
    std::string host;
    if (!view_.Resolve(path, DosView::Last::kMayBeMissing, &host)) {
      if (view_.LacksCurrentDirectory(path))
        facts->passage = PathFacts::Passage::kNoCurrentDirectory;
      return;
    }
    // Beyond the host's limit no call can name it, and the copy would fail
    // after the purge.
    if (host.size() >= PATH_MAX) facts->passage = PathFacts::Passage::kTooLong;
    bool is_source = path == command_.source,
         is_target = path == command_.target;
    // The name itself, for what deleting it frees; then what it names.
    struct stat st;
    bool there = lstat(host.c_str(), &st) == 0;
    uint64_t freed = there ? FreedByDeletingName(host.c_str(), st) : 0;
    if (there && S_ISLNK(st.st_mode)) there = stat(host.c_str(), &st) == 0;
    if (is_target) target_ = host;
    if (!there) return;
    if (is_source) source_ = host;
    FactsOf(st, facts);
    facts->allocated = freed;
    if (facts->kind == PathFacts::Kind::kFile)
      facts->writing = OpenForWriting(host.c_str());
    // The scan stats what it may not read.
    if (is_source) facts->readable = access(host.c_str(), R_OK) == 0;
  }

  // tovrel-cmd writes the whole copy beside the target before the target
  // goes, while another program may write over it in place. What cannot be
  // told (a file system that will not say, or says it has no blocks at all,
  // as some virtual ones do) has room.
  void Room(std::string_view, DriveFacts* facts) override {
    *facts = {};
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      facts->largest_file = uint64_t(limit.rlim_cur);
    struct statvfs fs;
    std::string dir = target_.substr(0, target_.rfind('/') + 1);
    if (target_.empty() || statvfs(dir.c_str(), &fs) != 0 || fs.f_blocks == 0)
      return;
    facts->known = true;
    // What an ordinary user may fill, for root too: the blocks kept for
    // root are not all there (btrfs counts as free what no file may take).
    facts->free = uint64_t(fs.f_bavail) * fs.f_frsize;
    facts->unit = fs.f_frsize;
  }

  void FindCommandProcessor(ProcessorFacts* facts) override {
    const char* comspec = std::getenv("COMSPEC");
    bundled_ = comspec == nullptr || *comspec == '\0';
    facts->writes_in_place = !bundled_;
    if (!bundled_) {
      program_ = comspec;
      facts->name = program_;
      // Only a full path: a bare name would be looked for in the working
      // directory, which may receive files from anywhere.
      if (comspec[0] != '/') {
        facts->state = ProcessorFacts::State::kNotFullPath;
        return;
      }
    } else if (!BundledCommandProcessor(&program_)) {
      facts->state = ProcessorFacts::State::kNotFound;
      return;
    }
    facts->state = CanStart(program_, 0);
    if (bundled_ && facts->state == ProcessorFacts::State::kNotAProgram)
      facts->state = ProcessorFacts::State::kNotFound;
    if (bundled_) facts->name = program_;
  }

  void Pause(int64_t nanoseconds) override {
    struct timespec wait = {time_t(nanoseconds / 1000000000),
                            long(nanoseconds % 1000000000)};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
  }

  bool PrepareCommandProcessor(const CopyCommand& command,
                               std::string* why) override {
    // No shell reads the command, so only the quotes that group a path
    // with blanks into one word need care.
    static constexpr QuoteRule kRule = {"\"", false, false};
    command_ = command;
    shown_target_ = command.target;
    target_.clear();
    source_.clear();
    return PrepareCopyCommand(command, kRule, &handed_, why);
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
    // After the purge, which may have taken the target away.
    target_at_start_ = StateOf(target_);
    source_at_start_ = StateOf(source_);
    pid_t pid;
    int spawned = posix_spawn(&pid, program_.c_str(), nullptr, &attributes,
                              argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return -1;
    int status;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return -1;
    }
    int code = WIFEXITED(status)     ? WEXITSTATUS(status)
               : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                     : -1;
    if (code != 0) DropWhatFailedCopyLeft();
    return code;
  }

  // tovrel-cmd reports a failed copy itself (a source that changed while it
  // copied included), and what it reports is what counts: another run's
  // purge may take its copy away at once. COMSPEC may name another program,
  // whose copy is looked for as on the other hosts.
  bool CopyArrived(std::string_view* target) override {
    *target = shown_target_;
    if (bundled_) return true;
    if (CopyArrivedAt(source_at_start_, StateOf(source_), target_at_start_,
                      StateOf(target_)))
      return true;
    DropWhatFailedCopyLeft();
    return false;
  }

  void Print(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }

  void Flush() override { std::fflush(stdout); }

 private:
  // A target cut short, or copied from a source that changed meanwhile,
  // would be kept for current by a later run. tovrel-cmd never leaves one.
  void DropWhatFailedCopyLeft() {
    if (bundled_) return;
    if (LeftBehind(source_at_start_, StateOf(source_), target_at_start_,
                   StateOf(target_)))
      unlink(target_.c_str());
  }

  // Installed beside the running program, in the build tree as after
  // installation.
  static bool BundledCommandProcessor(std::string* path) {
    std::string exe;
    if (!OwnProgramPath(&exe)) return false;
    *path = exe.substr(0, exe.rfind('/') + 1) + "tovrel-cmd";
    return true;
  }

  DosView view_;
  PosixSearch* live_search_ = nullptr;
  CopyCommand command_;
  std::string program_;
  std::string handed_;
  std::string target_;  // host path of the file the copy makes or replaces
  std::string shown_target_;  // the same as the run shows it
  std::string source_;        // host path of the source, when it resolves
  bool source_stat_taken_ = false, source_found_ = false;
  struct stat source_stat_ = {};
  HostFileState source_at_start_;  // as the command processor starts
  HostFileState target_at_start_;
  bool bundled_ = false;  // tovrel-cmd, not a program that COMSPEC names
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  // A reader that goes away must not stop a run half-way through its purge:
  // a failed write to standard output is not looked at.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixServices>(DosView::FromEnvironment());
}

}  // namespace tovrel
