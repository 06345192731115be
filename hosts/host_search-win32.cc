#include "hosts/host_search-win32.h"

#include <algorithm>
#include <vector>

#include "dos_rules/search_pattern.h"
#include "dos_rules/windows_name.h"
#include "hosts/host_text-win32.h"

namespace tovrel {

namespace {

// 100-nanosecond steps from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;

}  // namespace

PackedTime PackFileTime(const FILETIME& ft) {
  int64_t steps = int64_t(uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime);
  int64_t since_epoch = steps - kUnixEpochInFileTime;
  // Floor, so moments before 1970 still count down.
  int64_t seconds = since_epoch / 10000000;
  if (since_epoch % 10000000 < 0) --seconds;
  return PackUtc(seconds);
}

bool IsHostDevice(std::wstring_view path) {
  return NamesDevice(std::u16string(path.begin(), path.end()));
}

namespace {

// The name DOS knows an entry by: its own name when that converts exactly
// and is 8.3, else its short name where the volume keeps one and that
// converts exactly. A device's name is no file's: opening it opens the
// device. cmd.exe's copy opens a file by its own name even when handed the
// short one, so an entry whose own name names a device, or cannot be spelt
// in a path, is not seen at all.
bool DosNameOf(const WIN32_FIND_DATAW& data, std::string* name,
               bool* by_short_name) {
  std::wstring_view own_name = data.cFileName;
  std::u16string own(own_name.begin(), own_name.end());
  if (!IsPathName(own) || NamesDevice(own)) return false;
  *by_short_name = false;
  for (const wchar_t* host : {data.cFileName, data.cAlternateFileName}) {
    if (ToDosText(host, name) && IsValidDosName(*name))
      return !IsHostDevice(host);
    *by_short_name = true;
  }
  return false;
}

// One entry as the search met it: its DOS name, whether that is its short
// name (which a path reaches only when no other entry's own name is the
// same), and whether it is a normal file.
struct Seen {
  std::string name;
  bool by_short_name;
  bool wanted;
  PackedTime stamp;
};

// A short name that is also another entry's own name or short name
// names that other entry, or either, for cmd.exe's copy: such an entry
// is not seen, so that the name handed over names the entry picked.
void DropUnreachable(std::vector<Seen>* by_short,
                     std::vector<std::string>* own_names) {
  std::vector<std::string> short_names;
  for (const Seen& s : *by_short) {
    short_names.push_back(s.name);
    DosUpperInPlace(&short_names.back());
  }
  std::sort(own_names->begin(), own_names->end());
  std::sort(short_names.begin(), short_names.end());
  std::erase_if(*by_short, [&](const Seen& s) {
    std::string upper = s.name;
    DosUpperInPlace(&upper);
    auto [first, last] =
        std::equal_range(short_names.begin(), short_names.end(), upper);
    return last - first > 1 ||
           std::binary_search(own_names->begin(), own_names->end(), upper);
  });
}

}  // namespace

Found WindowsSearch::Open(const std::wstring& dir, const DosTemplate& pattern) {
  // The host is handed a pattern that lets through at least every match,
  // so that it need not list the whole directory; the template decides,
  // so that every host matches alike. The standard level, unlike the
  // basic one, gives the short names that long names are seen by.
  std::wstring host_pattern;
  if (!ToHostText(HostSearchPattern(pattern), &host_pattern))
    host_pattern = L"*";
  std::wstring path = dir + host_pattern;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoStandard, &data,
                                 FindExSearchNameMatch, nullptr,
                                 FIND_FIRST_EX_LARGE_FETCH);
  // Windows before 7 knows no large fetch.
  if (find == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
    find = FindFirstFileExW(path.c_str(), FindExInfoStandard, &data,
                            FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_ACCESS_DENIED ? Found::kDenied
                                                 : Found::kNone;
  constexpr DWORD kNeverSeen = FILE_ATTRIBUTE_DIRECTORY |
                               FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_DEVICE;
  // Matches seen by their short names, and the own names that such a
  // name may be too: only those that hold a "~", as every short name
  // that Windows or Wine makes does, so that the list stays short.
  std::vector<Seen> by_short;
  std::vector<std::string> own_names;
  Seen entry;
  do {
    if (!DosNameOf(data, &entry.name, &entry.by_short_name) ||
        !pattern.Matches(entry.name))
      continue;
    entry.wanted = (data.dwFileAttributes & kNeverSeen) == 0;
    entry.stamp = PackFileTime(data.ftLastWriteTime);
    if (entry.by_short_name) {
      by_short.push_back(entry);
      continue;
    }
    // Entries of every kind: a path opens whichever bears the name.
    if (entry.name.find('~') != std::string::npos) {
      own_names.push_back(entry.name);
      DosUpperInPlace(&own_names.back());
    }
    if (entry.wanted) matches_.Add(entry.name, entry.stamp);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  DropUnreachable(&by_short, &own_names);
  for (const Seen& s : by_short) {
    if (s.wanted) matches_.Add(s.name, s.stamp);
  }
  matches_.Sort();
  return Found::kMatch;
}

bool WindowsSearch::Next(FindRecord* record) {
  const MatchEntry* entry = matches_.Next();
  if (entry == nullptr) return false;
  record->date = entry->stamp.date;
  record->time = entry->stamp.time;
  std::copy(std::begin(entry->name), std::end(entry->name), record->name);
  return true;
}

}  // namespace tovrel
