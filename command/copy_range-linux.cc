/*
 * Copies one open file to another inside the kernel in two loops that work on the files' own
 * offsets, so sendfile, and after it the caller, picks up where the previous attempt stopped.
 */
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>

#include "command/copy_range.h"

namespace tovrel {

namespace {

bool StillToFallBack(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS ||
         error == EOPNOTSUPP || error == EBADF;
}

}  // namespace

// copy_file_range where the file systems allow it, else sendfile.
int KernelCopy(int in, int out) {
  while (true) {
    ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n == 0) return 0;
    // A call may copy less than asked, so go round again.
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (!StillToFallBack(errno)) return errno;
    break;
  }
  while (true) {
    ssize_t n = sendfile(out, in, nullptr, 1 << 30);
    if (n == 0) return 0;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    return kNoKernelCopy;
  }
}

}  // namespace tovrel
