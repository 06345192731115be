// The matches of one directory search, gathered in one pass over the
// directory and handed out in search order; or, for a search that wants
// only the newest (FindRecord::newest_only), that one match alone, so that
// a scan of a million matches keeps one. Shared by every host.
#ifndef TOVREL_DOS_RULES_MATCH_LIST_H_
#define TOVREL_DOS_RULES_MATCH_LIST_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "dos_rules/dos_name.h"
#include "dos_rules/packed_time.h"

namespace tovrel {

struct MatchEntry {
  char name[kMaxDosName + 1];
  PackedTime stamp;  // where the host's listing gives it
};

class MatchList {
 public:
  explicit MatchList(bool newest_only = false) : newest_only_(newest_only) {}
  // `name` must be a valid 8.3 name; with `newest_only`, `stamp` must be
  // its stamp.
  void Add(std::string_view name, PackedTime stamp = {});
  void Sort();
  // The next entry in search order, or null at the end.
  const MatchEntry* Next();
  bool empty() const { return entries_.empty(); }

 private:
  bool newest_only_;
  std::vector<MatchEntry> entries_;
  size_t next_ = 0;
};

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_MATCH_LIST_H_
