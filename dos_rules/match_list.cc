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

// DosNameLess on two entries' names, read in place: a name is padded with
// zeros, which come before every name character, so that a name comes
// before those it begins, and no length is measured (a sort of a large
// directory compares each name many times).
bool NameLess(const MatchEntry& a, const MatchEntry& b) {
  for (size_t i = 0; i < sizeof a.name; ++i) {
    char ca = a.name[i], cb = b.name[i];
    if (ca == cb) {
      if (ca == 0) break;
      continue;
    }
    auto ua = static_cast<unsigned char>(DosUpper(ca));
    auto ub = static_cast<unsigned char>(DosUpper(cb));
    if (ua != ub) return ua < ub;
  }
  return std::memcmp(a.name, b.name, sizeof a.name) < 0;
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
  std::sort(entries_.begin(), entries_.end(), NameLess);
  next_ = 0;
}

const MatchEntry* MatchList::Next() {
  if (next_ >= entries_.size()) return nullptr;
  // The pointer goes into the vector, so a later Add or Sort may invalidate it or change what it
  // shows.
  return &entries_[next_++];
}

}  // namespace tovrel
