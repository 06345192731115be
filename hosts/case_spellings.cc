#include "hosts/case_spellings.h"

#include <algorithm>

#include "dos_rules/dos_name.h"

namespace tovrel {

namespace {

constexpr int kMaxLetters = 16;

// What a lookup and a read cost, as `tools/bench costs` measures them: on
// ext4 (Linux 6.18, 15 cores, shared) a failed fstatat took 0.5 to 1.0 µs;
// a read of a directory (open, getdents64 to the end, close) 7 to 18 µs
// for one block, and 9 to 15 ns per byte of st_size for the hashed
// directories of 1,000 entries up (28 KiB for 1,000 names of 8.3, 2.1 MiB
// for 100,000). Only their ratio matters.
constexpr int64_t kLookupNs = 800;
constexpr int64_t kReadNs = 12000;
constexpr int64_t kReadNsPerByte = 11;

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int LetterCount(std::string_view name) {
  int n = 0;
  for (char c : name) n += IsAsciiLetter(c);
  return n;
}

}  // namespace

uint64_t SpellingCount(std::string_view name) {
  int letters = LetterCount(name);
  return letters > kMaxLetters ? 0 : uint64_t(1) << letters;
}

bool LookupsCheaperThanRead(uint64_t lookups, int64_t directory_bytes) {
  return int64_t(lookups) * kLookupNs <=
         kReadNs + std::max<int64_t>(directory_bytes, 0) * kReadNsPerByte;
}

std::string Spelling(std::string_view name, uint64_t n) {
  // Counting up with the first letter as the highest bit, 0 for a capital,
  // goes through the spellings in byte order.
  std::string spelling(name);
  int bit = LetterCount(name);
  for (char& c : spelling) {
    if (!IsAsciiLetter(c)) continue;
    bool small = (n >> --bit) & 1;
    c = small ? char(DosUpper(c) - 'A' + 'a') : DosUpper(c);
  }
  return spelling;
}

void ForEachSpelling(std::string_view name,
                     const std::function<bool(const std::string&)>& visit) {
  const uint64_t count = SpellingCount(name);
  for (uint64_t n = 0; n < count; ++n) {
    if (!visit(Spelling(name, n))) return;
  }
}

}  // namespace tovrel
