/*
 * Fills a PathFacts from a stat the caller has already taken, without touching the file, and adds
 * the clock's time at that moment.
 */
#include "hosts/file_facts-posix.h"

#include <time.h>

#include <cstdint>

#include "dos_rules/packed_time.h"

namespace tovrel {

namespace {

// 2 s and 5 ns give 2000000005; the cast keeps the product in 64 bits where time_t is narrower.
int64_t Nanoseconds(const struct timespec& t) {
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

void FactsOf(const struct stat& st, PathFacts* facts) {
  using Kind = PathFacts::Kind;
  // FIFOs and sockets end up as kOther.
  facts->kind = S_ISREG(st.st_mode)                          ? Kind::kFile
                : S_ISDIR(st.st_mode)                        ? Kind::kDirectory
                : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? Kind::kDevice
                                                             : Kind::kOther;
  // No write bit at all is DOS's read-only attribute.
  facts->read_only = (st.st_mode & 0222) == 0;
  facts->stamp = PackUtc(st.st_mtim.tv_sec);
  facts->links = uint32_t(st.st_nlink);
  facts->size = uint64_t(st.st_size);
  facts->device = uint64_t(st.st_dev);
  facts->inode = uint64_t(st.st_ino);
  facts->written_ns = Nanoseconds(st.st_mtim);
  facts->changed_ns = Nanoseconds(st.st_ctim);
  struct timespec now;
  // Should the clock fail, seen_ns keeps the value it had.
  if (clock_gettime(CLOCK_REALTIME, &now) == 0)
    facts->seen_ns = Nanoseconds(now);
}

}  // namespace tovrel
