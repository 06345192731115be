/*
 * Reads what the kernel tells under /proc and judges a program's first bytes by it: one function
 * tries the registered binfmt_misc handlers until one matches, the other takes the kernel's
 * machine name, with the matching itself left to BinfmtEntryTakes and KernelRuns.
 */
#include <dirent.h>
#include <sys/utsname.h>

#include <cstdio>
#include <string>

#include "hosts/foreign_programs.h"
#include "hosts/program_header.h"

namespace tovrel {

bool EmulatorTakes(std::string_view head) {
  DIR* dir = opendir("/proc/sys/fs/binfmt_misc");
  if (dir == nullptr) return false;
  bool taken = false;
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // "status" and "register" control binfmt_misc itself; the other names are handlers.
    if (name == "." || name == ".." || name == "status" || name == "register")
      continue;
    std::FILE* file =
        std::fopen(("/proc/sys/fs/binfmt_misc/" + name).c_str(), "r");
    if (file == nullptr) continue;
    char text[1024];
    size_t n = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    if (BinfmtEntryTakes(std::string_view(text, n), head)) {
      taken = true;
      break;
    }
  }
  closedir(dir);
  return taken;
}

bool KernelTakes(std::string_view head) {
  // The kernel's own machine, which a 32-bit personality does not change.
  // An older kernel has no such file: uname tells it there.
  char arch[65] = {};
  size_t n = 0;
  if (std::FILE* file = std::fopen("/proc/sys/kernel/arch", "r")) {
    n = std::fread(arch, 1, sizeof arch - 1, file);
    std::fclose(file);
  }
  struct utsname names;
  // n is 0 for a missing or an empty file; if uname fails as well, KernelRuns gets an empty name.
  if (n == 0 && uname(&names) == 0) return KernelRuns(names.machine, head);
  return KernelRuns(std::string_view(arch, n), head);
}

}  // namespace tovrel
