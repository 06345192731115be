/*
 * Takes a file's size and last-write time from one attribute query, without opening the file, and
 * compares two such snapshots. A directory and a failed query both give the default state.
 */
#include "hosts/file_facts-win32.h"

namespace tovrel {

HostFileState StateOf(const std::wstring& path) {
  HostFileState state;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return state;
  state.exists = true;
  // Widened before the shift: high 1 and low 5 give 4294967301.
  state.size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  state.written = data.ftLastWriteTime;
  return state;
}

bool SameStamp(const HostFileState& a, const HostFileState& b) {
  return a.written.dwLowDateTime == b.written.dwLowDateTime &&
         a.written.dwHighDateTime == b.written.dwHighDateTime;
}

bool Unchanged(const HostFileState& before, const HostFileState& after) {
  // Two missing files do not count as unchanged.
  return before.exists && after.exists && after.size == before.size &&
         SameStamp(before, after);
}

}  // namespace tovrel
