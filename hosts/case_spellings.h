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

// How many spellings `name` has: 2 to the power of its ASCII letters, or 0
// for a name of more than 16 letters, whose spellings are not gone through.
uint64_t SpellingCount(std::string_view name);

// Whether `lookups` failed lookups of single names cost less than one read
// of a directory whose size (its st_size) is `directory_bytes`. Either way
// finds the same entries; this only picks the cheaper.
bool LookupsCheaperThanRead(uint64_t lookups, int64_t directory_bytes);

// Spelling `n` of `name` (n below SpellingCount) in ascending byte order:
// 0 is the one in capitals.
std::string Spelling(std::string_view name, uint64_t n);

// Calls `visit` with each spelling of `name`, in ascending byte order
// (capitals first), until it returns false. A name of more than 16 letters
// visits nothing.
void ForEachSpelling(std::string_view name,
                     const std::function<bool(const std::string&)>& visit);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_CASE_SPELLINGS_H_
