// When a source that may still be written has settled enough to copy,
// from what the host tells at each look: whether someone holds it open for
// writing, its last write and last change, its size and identity.
#ifndef TOVREL_DOS_RULES_SETTLE_H_
#define TOVREL_DOS_RULES_SETTLE_H_

#include <cstdint>

#include "dos_rules/copy_check.h"
#include "dos_rules/copy_facts.h"

namespace tovrel {

// A DOS stamp counts in steps of two seconds. A file touched less than a
// step ago may be written again within the step that its copy is stamped
// with, and a later, complete version could not be told from the copy.
constexpr int64_t kDosStepNs = 2000000000;
// How often a file that someone holds open for writing is looked at.
constexpr int64_t kWriterPollNs = 250000000;
// A little over each wait, so that the next look finds the step passed.
constexpr int64_t kSettleMarginNs = 50000000;

// The looks at one source while it settles.
class SettleWatch {
 public:
  explicit SettleWatch(const PathFacts& first) : since_(first) {}

  // How long to wait before the next look, from the latest one; 0 once the
  // source has settled. Settled: held open by no writer that the host can
  // see, and either last touched (written, or changed: a writer that sets
  // the stamp back still changes it) before the current step, or unchanged
  // in content over a whole step watched. The last covers a stamp ahead of
  // the clock, which no wait would see age, and a change time that moves
  // alone. A host that reads no clock (DOS) says nothing to wait for.
  int64_t NextWait(const PathFacts& now) {
    // A change of content (copy_check.h): a change time that moves alone
    // is none.
    if (!Unchanged(since_, now)) since_ = now;
    if (now.seen_ns == 0) return 0;
    if (now.writing == PathFacts::Writing::kYes) return kWriterPollNs;
    int64_t touched =
        now.written_ns > now.changed_ns ? now.written_ns : now.changed_ns;
    int64_t age = now.seen_ns - touched;
    if (age >= kDosStepNs) return 0;
    int64_t unchanged = now.seen_ns - since_.seen_ns;
    if (unchanged >= kDosStepNs) return 0;
    int64_t wait = kDosStepNs - unchanged;
    if (age >= 0 && kDosStepNs - age < wait) wait = kDosStepNs - age;
    return wait + kSettleMarginNs;
  }

 private:
  PathFacts since_;  // the first look at the content seen now
};

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_SETTLE_H_
