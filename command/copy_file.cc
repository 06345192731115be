#include "command/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "command/copy_range.h"
#include "command/temp_file.h"
#include "dos_rules/dos_path.h"

namespace tovrel {

namespace {

const char* WriteFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Insufficient disk space";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Access denied";
    default:
      return "Write failure, file not copied";
  }
}

// Copies what is left of `in` to `out`: the kernel's own copy where the
// file systems allow it, else plain reads and writes. 0 or an errno value.
int CopyData(int in, int out, bool* read_failed) {
  int kernel = KernelCopy(in, out);
  if (kernel != kNoKernelCopy) return kernel;
  static char buffer[1 << 17];
  while (true) {
    ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      *read_failed = true;
      return errno;
    }
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(out, buffer + done, size_t(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += put;
    }
  }
}

// The permission bits of the file that a copy replaces, and its owner and
// group where the copier may give them (as root). Never set-user-ID or
// set-group-ID: those would lend the old owner's rights to the new
// content. Where the new file cannot keep the old group, the group bits are
// cut to what all others had, since they now admit another group.
mode_t TakeOver(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 0777;
  if (fchown(fd, old.st_uid, old.st_gid) == 0) return mode;
  struct stat now;
  if (fchown(fd, uid_t(-1), old.st_gid) == 0 ||
      (fstat(fd, &now) == 0 && now.st_gid == old.st_gid))
    return mode;
  return (mode & 0707) | (mode & ((mode & 07) << 3));
}

// Whether the source is still the file, and the version of it, that the
// copy began with: a writer that went on meanwhile (a mailer still at work)
// leaves a copy of no one version, whose stamp may be the finished file's.
// The content counts (size, last write, identity): a change time that
// moves alone, as a backup's hard link moves it, changes no byte.
bool SourceUnchanged(int in, const std::string& path,
                     const struct stat& before) {
  struct stat now, named;
  return fstat(in, &now) == 0 && stat(path.c_str(), &named) == 0 &&
         now.st_size == before.st_size &&
         now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
         named.st_dev == before.st_dev && named.st_ino == before.st_ino;
}

// The mode a new file takes: 0666 less the umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Copies into a hidden temporary file beside the target and renames it over
// the target only once it is complete, on disk and stamped, and the source
// has not changed meanwhile, so the target is always either its old or its
// new whole self.
bool CopyAtomically(const CopyPlan& plan, std::string* error) {
  int in = open(plan.source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (in >= 0) close(in);
    *error = "File not found";
    return false;
  }
  fcntl(in, F_SETFL, 0);

  // Through the target's directory the temporary file and the rename take
  // names, not paths: a target whose path just fits the host's limit is
  // copied too, with no longer path beside it.
  std::string dir = HostDirectoryOf(plan.target);
  std::string name = plan.target.substr(plan.target.rfind('/') + 1);
  int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int out = dir_fd < 0 ? -1 : CreateTemp(dir_fd);
  if (out < 0) {
    *error = WriteFailure(errno);
    if (dir_fd >= 0) close(dir_fd);
    close(in);
    return false;
  }

  struct stat old;
  bool replacing = fstatat(dir_fd, name.c_str(), &old, 0) == 0;
  mode_t mode = replacing ? 0666 : NewFileMode();

  bool read_failed = false;
  int failure = CopyData(in, out, &read_failed);
  if (failure == 0 && replacing) mode = TakeOver(out, old);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (failure == 0 && fchmod(out, mode) != 0) failure = errno;
  if (failure == 0 && futimens(out, times) != 0) failure = errno;
  if (failure == 0 && fsync(out) != 0) failure = errno;
  if (close(out) != 0 && failure == 0) failure = errno;
  bool changed = failure == 0 && !SourceUnchanged(in, plan.source, st);
  close(in);
  if (changed) failure = EAGAIN;
  if (failure == 0) failure = RenameTempOver(name.c_str());
  if (failure != 0) {
    RemoveTemp();
    close(dir_fd);
    *error = changed       ? "Source changed during the copy, file not copied"
             : read_failed ? "Read error, file not copied"
                           : WriteFailure(failure);
    return false;
  }
  // The rename itself reaches the disk with the directory.
  fsync(dir_fd);
  close(dir_fd);
  return true;
}

}  // namespace

namespace {

// The words of a copy command checked, the copy planned by `plan_copy` and
// made.
int RunCopyCommand(const std::vector<std::string>& args,
                   const std::function<CopyPlan()>& plan_copy) {
  if (args.empty()) {
    std::puts("The syntax of the command is incorrect.");
    return 1;
  }
  if (args.size() > 2) {
    std::printf("Too many parameters - %s\n", args[2].c_str());
    return 1;
  }
  CopyPlan plan = plan_copy();
  std::string error = plan.error;
  if (error.empty()) {
    WatchStopSignals();
    if (CopyAtomically(plan, &error)) {
      std::puts("        1 file(s) copied");
      return 0;
    }
    if (error == "File not found") error += " - " + args[0];
  }
  std::puts(error.c_str());
  std::puts("        0 file(s) copied");
  return 1;
}

}  // namespace

int CopyCommandMain(const DosView& view, const std::vector<std::string>& args) {
  return RunCopyCommand(args, [&] {
    return PlanCopy(view, args[0], args.size() > 1 ? args[1] : "");
  });
}

int ResolvedCopyMain(const std::string& source_host,
                     const std::string& target_host,
                     const std::vector<std::string>& args) {
  return RunCopyCommand(args, [&] {
    return PlanResolvedCopy(source_host, target_host, args[0]);
  });
}

}  // namespace tovrel
