// What deleting a file surely gives back to its drive, as Windows tells it.
#ifndef TOVREL_HOSTS_FREED_ROOM_WIN32_H_
#define TOVREL_HOSTS_FREED_ROOM_WIN32_H_

#include <windows.h>

#include <cstdint>
#include <string>

namespace tovrel {

// The bytes that deleting `path` frees, from `file`, open on it, and its
// own attributes (those of a link, not of the file it names): nothing for
// a link, and nothing that the host cannot tell.
uint64_t FreedByDeletingName(HANDLE file, const std::wstring& path,
                             DWORD attributes);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_FREED_ROOM_WIN32_H_
