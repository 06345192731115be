// Linux tells a file's extents (FIEMAP): which are shared with another file
// and which are stored encoded (compressed), whose bytes on disk it does
// not give. The file systems that never share nor encode a block are
// trusted by the blocks that stat counts.
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "hosts/freed_room.h"

namespace tovrel {

namespace {

// Blocks of these are the file's own, placed as they are counted.
bool CountsBlocksExactly(const char* path) {
  struct statfs fs;
  if (statfs(path, &fs) != 0) return false;
  switch (fs.f_type) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case MSDOS_SUPER_MAGIC:
      return true;
  }
  return false;
}

// Only extents that are placed, the file's alone, and stored as they are.
constexpr uint32_t kNotSurelyFreed =
    FIEMAP_EXTENT_UNKNOWN | FIEMAP_EXTENT_DELALLOC | FIEMAP_EXTENT_ENCODED |
    FIEMAP_EXTENT_DATA_INLINE | FIEMAP_EXTENT_DATA_TAIL |
    FIEMAP_EXTENT_NOT_ALIGNED | FIEMAP_EXTENT_SHARED;

// The sum of the file's own extents; false where they cannot be asked.
bool OwnExtents(int fd, uint64_t* bytes) {
  constexpr uint32_t kBatch = 32;
  // The request and the extents it is given, laid out as the call reads
  // them.
  alignas(struct fiemap) unsigned char
      buffer[sizeof(struct fiemap) + kBatch * sizeof(struct fiemap_extent)];
  auto* map = reinterpret_cast<struct fiemap*>(buffer);
  uint64_t start = 0;
  for (;;) {
    std::memset(buffer, 0, sizeof buffer);
    map->fm_start = start;
    map->fm_length = FIEMAP_MAX_OFFSET - start;
    map->fm_extent_count = kBatch;
    if (ioctl(fd, FS_IOC_FIEMAP, map) != 0) return false;
    uint32_t n = std::min(map->fm_mapped_extents, kBatch);
    if (n == 0) return true;
    for (uint32_t i = 0; i < n; ++i) {
      const struct fiemap_extent& e = map->fm_extents[i];
      if ((e.fe_flags & kNotSurelyFreed) == 0) *bytes += e.fe_length;
      if ((e.fe_flags & FIEMAP_EXTENT_LAST) != 0) return true;
      start = e.fe_logical + e.fe_length;
    }
  }
}

}  // namespace

uint64_t FreedByDeletingName(const char* path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return 0;
  if (CountsBlocksExactly(path)) return uint64_t(st.st_blocks) * 512;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  uint64_t bytes = 0;
  struct stat opened;
  bool known = fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino &&
               opened.st_dev == st.st_dev && OwnExtents(fd, &bytes);
  close(fd);
  return known ? bytes : 0;
}

}  // namespace tovrel
