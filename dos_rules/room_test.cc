/*
 * Runs the room calculation end to end over a table: the copy's size is rounded up to whole units,
 * set against the free bytes, and reduced by what each deleted file gives back. A row passes when
 * the verdict at the end agrees with its last field.
 */
#include "dos_rules/room.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support/case_name.h"

namespace tovrel {
namespace {

// More than one link means that deleting this name frees nothing, whatever the file has allocated.
struct Deleted {
  uint64_t allocated;
  uint32_t links;
};

struct Case {
  const char* name;
  // In bytes before rounding; the test rounds it up itself.
  uint64_t size;  // the copy's
  uint64_t unit;
  uint64_t free;
  std::vector<Deleted> deleted;  // what the run frees first, each once
  bool fits;
};

constexpr uint64_t kKiB = 1024;

// The rows of a 1 MiB tmpfs of 4 KiB blocks, and the edges of each rule.
const Case kCases[] = {
    {"fits outright", 1000, 4096, 4096, {}, true},
    {"a byte over the free blocks", 4097, 4096, 4096, {}, false},
    {"empty copy needs nothing", 0, 4096, 0, {}, true},
    {"rounded up to the unit", 600000, 4096, 600000, {}, false},
    {"exactly the units", 600000, 4096, 602112, {}, true},
    {"hard link frees nothing", 600000, 4096, 446464, {{602112, 2}}, false},
    {"the same file alone frees its blocks",
     600000,
     4096,
     446464,
     {{602112, 1}},
     true},
    {"small files free their blocks, no slack",
     100000,
     4096,
     4096,
     {{4096, 1}, {4096, 1}, {4096, 1}},
     false},
    {"sparse file frees only the blocks it holds",
     600000,
     4096,
     8192,
     {{0, 1}},
     false},
    {"the target counted once", 800000, 4096, 303104, {{401408, 1}}, false},
    {"the target and enough beside it",
     800000,
     4096,
     303104,
     {{401408, 1}, {98304, 1}},
     true},
    {"a unit that is no power of two rounds up further",
     1000,
     1536,
     1536,
     {},
     false},
    {"a 64 KiB cluster", 1, 64 * kKiB, 64 * kKiB, {}, true},
    {"the largest size does not wrap",
     UINT64_MAX,
     4096,
     UINT64_MAX - 1,
     {},
     false},
};

class RoomTest : public ::testing::TestWithParam<Case> {};

TEST_P(RoomTest, Weighs) {
  const Case& c = GetParam();
  // 600000 bytes in 4096-byte units need 147 units, or 602112 bytes, so 600000 free bytes are too
  // few. A unit of 1536 counts as 2048, and a size whose rounding would wrap becomes UINT64_MAX.
  Room room(Allocated(c.size, c.unit), c.free);
  // For 800000 bytes the need is 802816; with 303104 free, 499712 are lacking. A deleted file of
  // 401408 leaves 98304, which a second file of just that size covers.
  for (const Deleted& d : c.deleted)
    room.Frees(FreedByDeleting(d.allocated, d.links));
  EXPECT_EQ(room.Fits(), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoomTest, ::testing::ValuesIn(kCases),
                         CaseName<Case>);

}  // namespace
}  // namespace tovrel
