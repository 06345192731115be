/*
 * Collects entries through Add; Sort then orders them and rewinds, and Next hands them out singly.
 */
#include "dos_services/match_list.h"

#include <algorithm>
#include <cstring>

namespace tovrel {

void MatchList::Add(std::string_view name, PackedTime stamp) {
  MatchEntry entry;
  // The zeroes close the name, as at most kMaxDosName of its kMaxDosName + 1 bytes are copied.
  std::memset(entry.name, 0, sizeof entry.name);
  std::memcpy(entry.name, name.data(), std::min(name.size(), kMaxDosName));
  entry.stamp = stamp;
  entries_.push_back(entry);
}

void MatchList::Sort() {
  std::sort(entries_.begin(), entries_.end(),
            [](const MatchEntry& a, const MatchEntry& b) {
              return DosNameLess(a.name, b.name);
            });
  next_ = 0;
}

const MatchEntry* MatchList::Next() {
  if (next_ >= entries_.size()) return nullptr;
  return &entries_[next_++];
}

}  // namespace tovrel
