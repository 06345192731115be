// The spellings of one name that differ from it only in the case of ASCII
// letters. On a host that tells case apart, looking each of them up is how
// a name typed in capitals finds a host name in small letters without a
// read of the whole directory.
#ifndef TOVREL_HOSTS_CASE_SPELLINGS_H_
#define TOVREL_HOSTS_CASE_SPELLINGS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tovrel {

// Whether looking up every spelling of `name` one by one costs less than
// reading a directory whose size (its st_size) is `directory_bytes`.
// Either way finds the same entries; this only picks the cheaper.
bool SpellingsCheaperThanRead(std::string_view name, int64_t directory_bytes);

// Calls `visit` with each spelling of `name`, in ascending byte order
// (capitals first), until it returns false. Only for a name that
// SpellingsCheaperThanRead allows: one of more letters visits nothing.
void ForEachSpelling(std::string_view name,
                     const std::function<bool(const std::string&)>& visit);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_CASE_SPELLINGS_H_
