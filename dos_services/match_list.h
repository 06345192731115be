// The matches of one directory search, gathered in one pass over the
// directory and handed out in search order. Shared by every host.
#ifndef TOVREL_DOS_SERVICES_MATCH_LIST_H_
#define TOVREL_DOS_SERVICES_MATCH_LIST_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "dos_services/dos_name.h"
#include "dos_services/packed_time.h"

namespace tovrel {

struct MatchEntry {
  char name[kMaxDosName + 1];
  PackedTime stamp;  // where the host's listing gives it
};

class MatchList {
 public:
  // `name` must be a valid 8.3 name.
  void Add(std::string_view name, PackedTime stamp = {});
  void Sort();
  // The next entry in search order, or null at the end.
  const MatchEntry* Next();
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<MatchEntry> entries_;
  size_t next_ = 0;
};

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_MATCH_LIST_H_
