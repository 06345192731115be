/*
 * Gathers the matches of a search through Add, orders them in Sort and hands them out one by one
 * through Next. In newest-only mode the list holds at most one entry, replaced whenever a better
 * one arrives.
 */
#include "dos_rules/match_list.h"

#include <algorithm>
#include <cstring>

#include "dos_rules/stamp_key.h"

namespace tovrel {

namespace {

// The pick of a newest-file scan: the greater stamp key, and of equal ones
// the later in search order.
bool PickedOver(const MatchEntry& a, const MatchEntry& b) {
  StampKey ka = MakeStampKey(a.stamp.date, a.stamp.time);
  StampKey kb = MakeStampKey(b.stamp.date, b.stamp.time);
  if (!AtLeastAsNew(kb, ka)) return true;
  // Keys that are each at least as new as the other are equal, so the name decides.
  return AtLeastAsNew(ka, kb) && DosNameLess(b.name, a.name);
}

}  // namespace

void MatchList::Add(std::string_view name, PackedTime stamp) {
  MatchEntry entry;
  // At most kMaxDosName bytes are copied, so the zeroed last byte ends the name.
  std::memset(entry.name, 0, sizeof entry.name);
  std::memcpy(entry.name, name.data(), std::min(name.size(), kMaxDosName));
  entry.stamp = stamp;
  if (!newest_only_ || entries_.empty())
    entries_.push_back(entry);
  else if (PickedOver(entry, entries_[0]))
    entries_[0] = entry;
}

void MatchList::Sort() {
  std::sort(entries_.begin(), entries_.end(),
            [](const MatchEntry& a, const MatchEntry& b) {
              return DosNameLess(a.name, b.name);
            });
  // Handing out starts again at the first entry.
  next_ = 0;
}

const MatchEntry* MatchList::Next() {
  if (next_ >= entries_.size()) return nullptr;
  // The pointer goes into the vector, so a later Add or Sort may invalidate it or change what it
  // shows.
  return &entries_[next_++];
}

}  // namespace tovrel
