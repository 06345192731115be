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
#include "hosts/file_moves-posix.h"
#include "hosts/foreign_programs.h"
#include "hosts/host_search-posix.h"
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
    auto search = std::make_unique<PosixSearch>(&view_);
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
    return DeleteFile(view_, path);
  }

  // Through the directory that the search still holds open, by the name it
  // handed out: no path to resolve again.
  bool DeleteFound(const FindRecord& found, std::string_view path) override {
    auto* search = static_cast<const PosixSearch*>(found.search.get());
    if (search == nullptr) return DeleteFile(view_, path);
    std::string_view dir, name;
    SplitSearchMask(path, &dir, &name);
    return search->Delete(name);
  }

  bool Rename(std::string_view from, std::string_view to) override {
    return RenameFile(view_, from, to);
  }
  bool MakeDirectory(std::string_view path) override {
    return MakeDir(view_, path);
  }
  bool RemoveDirectory(std::string_view path) override {
    return RemoveDir(view_, path);
  }
  std::unique_ptr<Claim> ClaimDirectory(std::string_view path) override {
    return ClaimDir(view_, path);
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
    struct stat st;
    bool there = stat(host.c_str(), &st) == 0;
    if (is_target) target_ = host;
    if (!there) return;
    if (is_source) source_ = host;
    FactsOf(st, facts);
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
    // Root may fill the blocks kept for it too.
    facts->free =
        uint64_t(geteuid() == 0 ? fs.f_bfree : fs.f_bavail) * fs.f_frsize;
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
    for (int signal_number : {SIGPIPE, SIGINT, SIGQUIT})
      sigaddset(&defaults, signal_number);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // After the purge, which may have moved the target aside: the name is
    // looked up again, as the command processor will.
    view_.Resolve(command_.target, DosView::Last::kMayBeMissing, &target_);
    target_at_start_ = StateOf(target_);
    source_at_start_ = StateOf(source_);
    // Ctrl-C and Ctrl-\ stop the command processor, which shares the
    // terminal, while this run lives on to give back what it set aside.
    struct sigaction ignore = {}, old_int, old_quit;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    pid_t pid;
    int status = 0;
    int waited = posix_spawn(&pid, program_.c_str(), nullptr, &attributes,
                             argv, environ) == 0
                     ? 0
                     : -1;
    posix_spawnattr_destroy(&attributes);
    while (waited == 0 && waitpid(pid, &status, 0) < 0)
      if (errno != EINTR) waited = -1;
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (waited != 0) return -1;
    // The copy may have made the name in another spelling.
    view_.Resolve(command_.target, DosView::Last::kMayBeMissing, &target_);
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
  CopyCommand command_;
  std::string program_;
  std::string handed_;
  std::string target_;  // host path of the file the copy makes or replaces
  std::string shown_target_;  // the same as the run shows it
  std::string source_;        // host path of the source, when it resolves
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
