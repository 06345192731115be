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
#include <vector>

#include "dos_rules/command_line.h"
#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/refusal.h"
#include "hosts/case_spellings.h"
#include "hosts/dos_view.h"
#include "hosts/file_facts-posix.h"
#include "hosts/file_moves-posix.h"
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
    auto search = std::make_unique<PosixSearch>(&view_);
    Found opened = search->Open(host_dir, pattern_text, pattern,
                                record->newest_only, record->any_order);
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
    // The name itself, for what deleting it frees; then what it names.
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return;
    uint64_t freed = FreedByDeletingName(host.c_str(), st);
    if (S_ISLNK(st.st_mode) && stat(host.c_str(), &st) != 0) return;
    FactsOf(st, facts);
    facts->allocated = freed;
    if (facts->kind == PathFacts::Kind::kFile) {
      // The scan stats what it may not read.
      facts->unreadable = access(host.c_str(), R_OK) != 0;
      facts->writing = OpenForWriting(host.c_str());
    }
  }

  // tovrel-cmd writes the whole copy beside the target before the target
  // goes, while another program may write over it in place. What cannot be
  // told (a file system that will not say, or says it has no blocks at all,
  // as some virtual ones do) has room.
  void Room(std::string_view path, DriveFacts* facts) override {
    *facts = {};
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      facts->largest_file = uint64_t(limit.rlim_cur);
    // The directory alone, as a search of it resolves it: its file need
    // not be looked up.
    std::string_view dos_dir, name;
    SplitSearchMask(path, &dos_dir, &name);
    std::string dir;
    struct statvfs fs;
    if (!view_.Resolve(dos_dir, DosView::Last::kMustExist, &dir) ||
        statvfs(dir.c_str(), &fs) != 0 || fs.f_blocks == 0)
      return;
    facts->known = true;
    // What an ordinary user may fill, for root too: the blocks kept for
    // root are not all there (btrfs counts as free what no file may take).
    facts->free = uint64_t(fs.f_bavail) * fs.f_frsize;
    facts->unit = fs.f_frsize;
  }

  void FindCommandProcessor(ProcessorFacts* facts) override {
    const char* comspec = std::getenv("COMSPEC");
    bool bundled = Bundled();
    facts->writes_in_place = !bundled;
    // tovrel-cmd reports a failed copy itself (a source that changed while
    // it copied included), and what it reports is what counts: another
    // run's purge may take its copy away at once.
    facts->checks_own_copy = bundled;
    std::string& program = facts->program;
    if (!bundled) {
      program = comspec;
      facts->name = program;
      facts->full_path = comspec[0] == '/';
      if (!facts->full_path) return;
    } else if (!BundledCommandProcessor(&program)) {
      facts->state = ProcessorFacts::State::kNotFound;
      return;
    }
    facts->state = CanStart(program, 0);
    if (bundled && facts->state == ProcessorFacts::State::kNotAProgram)
      facts->state = ProcessorFacts::State::kNotFound;
    if (bundled) facts->name = program;
  }

  void Pause(int64_t nanoseconds) override {
    struct timespec wait = {time_t(nanoseconds / 1000000000),
                            long(nanoseconds % 1000000000)};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
  }

  Refusal PrepareCommandProcessor(const CopyCommand& command,
                                  PreparedCommand* prepared,
                                  std::string_view* subject) override {
    // No shell reads the command, so only the quotes that group a path
    // with blanks into one word need care.
    static constexpr QuoteRule kRule = {"\"", false, false};
    prepared->source = command.source;
    prepared->target = command.target;
    return PrepareCopyCommand(command, kRule, &prepared->line, subject);
  }

  int RunCommandProcessor(const ProcessorFacts& processor,
                          const PreparedCommand& prepared) override {
    std::string program = processor.program, line = prepared.line;
    // tovrel-cmd takes the source and the target file as this run resolves
    // them now, after the purge, as it would resolve them itself, rather
    // than look each name up again.
    char switch_c[] = "/c", switch_f[] = "/f";
    std::string source, target;
    std::vector<char*> argv = {program.data()};
    if (processor.checks_own_copy &&
        view_.Resolve(prepared.source, DosView::Last::kMustExist, &source) &&
        view_.Resolve(prepared.target, DosView::Last::kMayBeMissing, &target))
      argv.insert(argv.end(), {switch_f, source.data(), target.data()});
    argv.insert(argv.end(), {switch_c, line.data(), nullptr});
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
    // Ctrl-C and Ctrl-\ stop the command processor, which shares the
    // terminal, while this run lives on to give back what it set aside.
    struct sigaction ignore = {}, old_int, old_quit;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    pid_t pid;
    int status = 0;
    int waited = posix_spawn(&pid, program.c_str(), nullptr, &attributes,
                             argv.data(), environ) == 0
                     ? 0
                     : -1;
    posix_spawnattr_destroy(&attributes);
    while (waited == 0 && waitpid(pid, &status, 0) < 0)
      if (errno != EINTR) waited = -1;
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (waited != 0) return -1;
    return WIFEXITED(status)     ? WEXITSTATUS(status)
           : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                 : -1;
  }

  void Print(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }

  void Flush() override { std::fflush(stdout); }

 private:
  // tovrel-cmd, where COMSPEC names no other.
  static bool Bundled() {
    const char* comspec = std::getenv("COMSPEC");
    return comspec == nullptr || *comspec == '\0';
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
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  // A reader that goes away must not stop a run half-way through its purge:
  // a failed write to standard output is not looked at.
  signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixServices>(DosView::FromEnvironment());
}

}  // namespace tovrel
