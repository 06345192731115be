#include <limits.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>

#include "hosts/own_path.h"

namespace tovrel {

bool OwnProgramPath(std::string* path) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    path->assign(self, size_t(n));
    return true;
  }
  // Without /proc (a chroot, a namespace): the path the program was started
  // by, resolved against the working directory as the kernel resolved it;
  // tovrel never changes its working directory.
  const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  char* real = started != nullptr ? realpath(started, nullptr) : nullptr;
  if (real == nullptr) return false;
  *path = real;
  std::free(real);
  return true;
}

}  // namespace tovrel
