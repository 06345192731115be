// Linux grants a read lease on a file only while no one holds it open for
// writing (the caller included): a lease taken and given back at once
// asks. It needs the caller to own the file or to hold CAP_LEASE, and a
// file system that keeps leases (not NFS, not FUSE); elsewhere it cannot
// be asked.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "hosts/open_writers.h"

namespace tovrel {

PathFacts::Writing OpenForWriting(const char* path) {
  using Writing = PathFacts::Writing;
  // Through a link, to the file the copy reads; without blocking on
  // another program's lease.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Writing::kCannotTell;
  // A writer that opens the file while the lease is held breaks it, which
  // signals the holder (SIGIO, whose default ends the program): ignored
  // for the moment that it is held.
  struct sigaction ignore = {}, before;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGIO, &ignore, &before);
  Writing writing = Writing::kCannotTell;
  if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    writing = Writing::kNo;
    fcntl(fd, F_SETLEASE, F_UNLCK);
  } else if (errno == EAGAIN) {
    writing = Writing::kYes;
  }
  close(fd);
  sigaction(SIGIO, &before, nullptr);
  return writing;
}

}  // namespace tovrel
