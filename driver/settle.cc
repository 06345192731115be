// A source that may still be written is waited for while it settles, by
// the rule of dos_rules/settle.h, up to a bound.
#include "dos_rules/settle.h"

#include "driver/run.h"

namespace tovrel {

namespace {

// The longest wait for a source to settle, in all.
constexpr int64_t kSettleLimitNs = 5000000000;

}  // namespace

bool SettleSource(DosServices* dos, std::string_view source, PathFacts* facts) {
  SettleWatch watch(*facts);
  int64_t waited = 0;
  while (int64_t wait = watch.NextWait(*facts)) {
    if (waited + wait > kSettleLimitNs) return false;
    dos->Pause(wait);
    waited += wait;
    dos->Examine(source, facts);
    if (facts->kind != PathFacts::Kind::kFile) return false;
  }
  return true;
}

}  // namespace tovrel
