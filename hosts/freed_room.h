// What deleting a file surely gives back to its drive, as the host's file
// system tells it: a file's blocks may be shared with another file (a
// reflink, a snapshot), stored compressed, or not yet placed, and then its
// size on disk says more than deleting it frees.
#ifndef TOVREL_HOSTS_FREED_ROOM_H_
#define TOVREL_HOSTS_FREED_ROOM_H_

#include <sys/stat.h>

#include <cstdint>

namespace tovrel {

// The bytes that deleting the name `path` frees, from `st`, its lstat: a
// link frees none of the file it names, and what the file system will not
// tell counts as nothing.
uint64_t FreedByDeletingName(const char* path, const struct stat& st);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_FREED_ROOM_H_
