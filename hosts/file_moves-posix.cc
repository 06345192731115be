#include "hosts/file_moves-posix.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tovrel {

namespace {

// A lock on the directory's own open file: the kernel lets it go when the
// run ends, a SIGKILL included. Not handed to the command processor.
class DirLock : public Claim {
 public:
  explicit DirLock(int fd) : fd_(fd) {}
  ~DirLock() override { close(fd_); }

 private:
  int fd_;
};

}  // namespace

// unlink never follows a link: the link goes, the file it names stays.
bool DeleteFile(const DosView& view, std::string_view path) {
  std::string host;
  return view.Resolve(path, DosView::Last::kMustExist, &host) &&
         unlink(host.c_str()) == 0;
}

bool RenameFile(const DosView& view, std::string_view from,
                std::string_view to) {
  std::string host_from, host_to;
  struct stat st;
  // rename would take the place of what is there.
  return view.Resolve(from, DosView::Last::kMustExist, &host_from) &&
         view.Resolve(to, DosView::Last::kMayBeMissing, &host_to) &&
         lstat(host_to.c_str(), &st) != 0 &&
         rename(host_from.c_str(), host_to.c_str()) == 0;
}

bool MakeDir(const DosView& view, std::string_view path) {
  std::string host;
  return view.Resolve(path, DosView::Last::kMayBeMissing, &host) &&
         mkdir(host.c_str(), 0777) == 0;
}

bool RemoveDir(const DosView& view, std::string_view path) {
  std::string host;
  return view.Resolve(path, DosView::Last::kMustExist, &host) &&
         rmdir(host.c_str()) == 0;
}

std::unique_ptr<Claim> ClaimDir(const DosView& view, std::string_view path) {
  std::string host;
  if (!view.Resolve(path, DosView::Last::kMustExist, &host)) return nullptr;
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<DirLock>(fd);
}

}  // namespace tovrel
