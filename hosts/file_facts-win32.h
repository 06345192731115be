// What the Windows host tells of a file, as the copy check reads it.
#ifndef TOVREL_HOSTS_FILE_FACTS_WIN32_H_
#define TOVREL_HOSTS_FILE_FACTS_WIN32_H_

#include <windows.h>

#include <cstdint>
#include <string>

namespace tovrel {

// A file as the copy check reads it: a file (no directory), or nothing.
struct HostFileState {
  bool exists = false;
  uint64_t size = 0;
  FILETIME written = {};
};

// The state of `path` now: a file, or nothing.
HostFileState StateOf(const std::wstring& path);

// The last-write time as cmd.exe's copy passes it on, to the 100 ns.
bool SameStamp(const HostFileState& a, const HostFileState& b);

// The same size and stamp as before.
bool Unchanged(const HostFileState& before, const HostFileState& after);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_FILE_FACTS_WIN32_H_
