// The practical limit of a scan: read the directory once, stat only the
// entries whose names match, keep the newest. Prints its name. With DEST,
// the limit of a whole run that finds the destination current: one stat of
// that name there; exits 2 when it is as new.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: reference_scan DIR PATTERN [DEST]\n");
    return 2;
  }
  DIR* dir = opendir(argv[1]);
  if (dir == nullptr) return 1;
  char newest[256] = "";
  struct timespec newest_time = {0, 0};
  while (struct dirent* entry = readdir(dir)) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    if (fnmatch(argv[2], entry->d_name, FNM_PERIOD) != 0) continue;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;
    if (st.st_mtim.tv_sec > newest_time.tv_sec ||
        (st.st_mtim.tv_sec == newest_time.tv_sec &&
         st.st_mtim.tv_nsec >= newest_time.tv_nsec)) {
      newest_time = st.st_mtim;
      std::snprintf(newest, sizeof newest, "%s", entry->d_name);
    }
  }
  closedir(dir);
  std::puts(newest);
  if (newest[0] == '\0') return 1;
  if (argc == 4) {
    int dest = open(argv[3], O_RDONLY | O_DIRECTORY);
    struct stat st;
    if (dest >= 0 && fstatat(dest, newest, &st, 0) == 0 &&
        st.st_mtim.tv_sec >= newest_time.tv_sec)
      return 2;
  }
  return 0;
}
