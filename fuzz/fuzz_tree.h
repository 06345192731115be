// A small scratch tree for the fuzz targets, made once per process: drive
// D:\ holds an inbox, a destination and a few awkward entries.
#ifndef TOVREL_FUZZ_FUZZ_TREE_H_
#define TOVREL_FUZZ_FUZZ_TREE_H_

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tovrel {

inline void FuzzTouch(const std::string& path, time_t mtime) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    if (write(fd, "x", 1) != 1) std::abort();
    close(fd);
  }
  struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Returns the host directory of drive D:.
inline std::string MakeFuzzTree() {
  char templ[] = "/tmp/tovrel-fuzz.XXXXXX";
  if (mkdtemp(templ) == nullptr) std::abort();
  std::string d = std::string(templ) + "/d";
  for (const char* dir : {"", "/mail", "/mail/in", "/node", "/Mail",
                          "/mail/in/NODELIST.DIR", "/node/sub"})
    mkdir((d + dir).c_str(), 0755);
  time_t t = 1704103200;
  for (const char* file :
       {"/mail/in/NODELIST.275", "/mail/in/nodelist.282", "/mail/in/A&B^!.%'`",
        "/mail/in/longname.text", "/mail/in/.hidden", "/node/NODELIST.275",
        "/node/README", "/ROOT.TXT"})
    FuzzTouch(d + file, t += 86400);
  mkfifo((d + "/mail/in/NODELIST.FIF").c_str(), 0644);
  if (symlink("NODELIST.LNK", (d + "/mail/in/NODELIST.LNK").c_str()) != 0 ||
      symlink("../..", (d + "/node/sub/up").c_str()) != 0)
    std::abort();
  return d;
}

}  // namespace tovrel

#endif  // TOVREL_FUZZ_FUZZ_TREE_H_
