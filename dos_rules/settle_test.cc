/*
 * Feeds SettleWatch made-up looks at one source file and checks the wait it asks for after each.
 * The rows of a table hold the looks as offsets from a fixed moment, so no real clock or file is
 * involved. One parameterized test turns them into PathFacts and plays them in order through a
 * single watch, since each answer depends on the looks before it. A separate test covers a host
 * that reads no clock.
 */
#include "dos_rules/settle.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support/case_name.h"

namespace tovrel {
namespace {

constexpr int64_t kS = 1000000000;
constexpr int64_t kMs = 1000000;
// Far from 0, because NextWait takes a seen_ns of 0 as a host without a clock.
constexpr int64_t kNow = 1700000000 * kS;

// One look: when, and what it saw.
struct Look {
  int64_t seen;  // from kNow
  // Also from kNow: negative is in the past, and above `seen` is ahead of the clock.
  int64_t written;
  int64_t changed;
  uint64_t size = 100;
  PathFacts::Writing writing = PathFacts::Writing::kNo;
  uint64_t inode = 7;
};

struct Case {
  const char* name;
  std::vector<Look> looks;
  std::vector<int64_t> waits;  // after each look, in ms; 0 is settled
};

using W = PathFacts::Writing;

// Waits under a step include the 50 ms margin. For the writer that closes, age and time watched
// are both 250 ms at the second look, so 2000 - 250 + 50 gives 1800. A stamp ahead of the clock
// has a negative age, which leaves only the time watched to count.
const Case kCases[] = {
    {"touched before the step: no wait", {{0, -3 * kS, -3 * kS}}, {0}},
    {"written half a step ago: the rest of the step",
     {{0, -1 * kS, -1 * kS}, {1050 * kMs, -1 * kS, -1 * kS}},
     {1050, 0}},
    {"stamp set back, the change just now: the change counts",
     {{0, -86400 * kS, 0}, {2050 * kMs, -86400 * kS, 0}},
     {2050, 0}},
    {"held open for writing: looked at again and again",
     {{0, -86400 * kS, -86400 * kS, 100, W::kYes},
      {250 * kMs, -86400 * kS, -86400 * kS, 100, W::kYes}},
     {250, 250}},
    {"a writer that closes: then the step since its last write",
     {{0, 0, 0, 100, W::kYes}, {250 * kMs, 0, 0, 100, W::kNo}},
     {250, 1800}},
    {"who writes cannot be told: the stamps alone",
     {{0, -3 * kS, -3 * kS, 100, W::kCannotTell}},
     {0}},
    {"a stamp ahead of the clock: a whole step watched, then settled",
     {{0, 10 * kS, 10 * kS}, {2050 * kMs, 10 * kS, 10 * kS}},
     {2050, 0}},
    {"ahead of the clock and growing: watched again from the change",
     {{0, 10 * kS, 10 * kS, 100},
      {2050 * kMs, 12 * kS, 12 * kS, 200},
      {4100 * kMs, 12 * kS, 12 * kS, 200}},
     {2050, 2050, 0}},
    {"a change time that moves alone is no change of content",
     {{0, -86400 * kS, 0},
      {1 * kS, -86400 * kS, 1 * kS},
      {2050 * kMs, -86400 * kS, 2 * kS}},
     {2050, 1050, 0}},
    {"a file put in its place is a change",
     {{0, 10 * kS, 10 * kS, 100, W::kNo, 7},
      {2050 * kMs, 10 * kS, 10 * kS, 100, W::kNo, 8}},
     {2050, 2050}},
};

class SettleTest : public ::testing::TestWithParam<Case> {};

TEST_P(SettleTest, Waits) {
  const Case& c = GetParam();
  // Stops before the loop could index past the end of `waits`.
  ASSERT_EQ(c.looks.size(), c.waits.size());
  auto facts = [](const Look& look) {
    PathFacts f;
    f.kind = PathFacts::Kind::kFile;
    f.seen_ns = kNow + look.seen;
    f.written_ns = kNow + look.written;
    f.changed_ns = kNow + look.changed;
    f.size = look.size;
    f.writing = look.writing;
    f.inode = look.inode;
    return f;
  };
  // The first look is also the loop's first NextWait, so the time watched starts at 0.
  SettleWatch watch(facts(c.looks[0]));
  for (size_t i = 0; i < c.looks.size(); ++i)
    EXPECT_EQ(watch.NextWait(facts(c.looks[i])), c.waits[i] * kMs)
        << "look " << i;
}

TEST(SettleTest, HostWithoutAClockNeverWaits) {
  PathFacts f;
  f.kind = PathFacts::Kind::kFile;
  // The clock is asked about before the writer, so even kYes gives 0 here and not kWriterPollNs.
  f.writing = PathFacts::Writing::kYes;
  EXPECT_EQ(SettleWatch(f).NextWait(f), 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, SettleTest, ::testing::ValuesIn(kCases),
                         CaseName<Case>);

}  // namespace
}  // namespace tovrel
