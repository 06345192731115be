// The DOS directory search on Windows: the entries a host search lists, by
// the names DOS knows them by, matched by the DOS template.
#ifndef TOVREL_HOSTS_HOST_SEARCH_WIN32_H_
#define TOVREL_HOSTS_HOST_SEARCH_WIN32_H_

#include <windows.h>

#include <string>
#include <string_view>

#include "dos_rules/dos_name.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/match_list.h"
#include "dos_rules/packed_time.h"

namespace tovrel {

PackedTime PackFileTime(const FILETIME& ft);

// Whether opening `path` opens a device rather than a file.
bool IsHostDevice(std::wstring_view path);

class WindowsSearch : public SearchState {
 public:
  explicit WindowsSearch(bool newest_only) : matches_(newest_only) {}
  // The matches of `pattern` in `dir` (a host path ending in a separator).
  Found Open(const std::wstring& dir, const DosTemplate& pattern);
  bool Next(FindRecord* record);

 private:
  MatchList matches_;
};

}  // namespace tovrel

#endif  // TOVREL_HOSTS_HOST_SEARCH_WIN32_H_
