#include "command/temp_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace tovrel {

namespace {

// The temporary file, by its name in the target's directory: an empty name
// when there is none. The signal handler reads them.
int g_temp_dir = -1;
char g_temp_name[32];

void RemoveTempAndExit(int signal_number) {
  if (g_temp_name[0] != '\0') unlinkat(g_temp_dir, g_temp_name, 0);
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void WatchStopSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = RemoveTempAndExit;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  // A file-size limit shows as EFBIG from write, not as a killing signal.
  signal(SIGXFSZ, SIG_IGN);
}

int CreateTemp(int dir) {
  static const char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static const char kStem[] = ".tovrel-copy.";
  uint64_t seed = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (getentropy(&seed, sizeof seed) != 0) return -1;
    std::memcpy(g_temp_name, kStem, sizeof kStem - 1);
    char* tail = g_temp_name + sizeof kStem - 1;
    for (int i = 0; i < 6; ++i, seed /= 62) tail[i] = kLetters[seed % 62];
    tail[6] = '\0';
    g_temp_dir = dir;
    int fd =
        openat(dir, g_temp_name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    g_temp_name[0] = '\0';
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

int RenameTempOver(const char* name) {
  if (renameat(g_temp_dir, g_temp_name, g_temp_dir, name) != 0) return errno;
  g_temp_name[0] = '\0';
  return 0;
}

void RemoveTemp() {
  if (g_temp_name[0] != '\0') unlinkat(g_temp_dir, g_temp_name, 0);
  g_temp_name[0] = '\0';
}

}  // namespace tovrel
