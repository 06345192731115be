#include "hosts/case_spellings.h"

#include <vector>

#include "dos_rules/dos_name.h"

namespace tovrel {

namespace {

constexpr int kMaxLetters = 16;

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int LetterCount(std::string_view name) {
  int n = 0;
  for (char c : name) n += IsAsciiLetter(c);
  return n;
}

}  // namespace

bool SpellingsCheaperThanRead(std::string_view name, int64_t directory_bytes) {
  int letters = LetterCount(name);
  if (letters > kMaxLetters) return false;
  // A lookup costs about what reading a few entries does, and an entry
  // takes some 16 to 32 bytes of a directory's size on the usual file
  // systems; a small directory is cheap to read anyway.
  int64_t spellings = int64_t(1) << letters;
  return spellings <= 16 || spellings * 16 <= directory_bytes;
}

void ForEachSpelling(std::string_view name,
                     const std::function<bool(const std::string&)>& visit) {
  std::vector<size_t> letters;
  std::string spelling(name);
  for (size_t i = 0; i < spelling.size(); ++i) {
    if (!IsAsciiLetter(spelling[i])) continue;
    letters.push_back(i);
    spelling[i] = DosUpper(spelling[i]);
  }
  if (letters.size() > size_t(kMaxLetters)) return;
  // Counting up with the first letter as the highest bit, 0 for a capital,
  // goes through the spellings in byte order.
  const uint64_t count = uint64_t(1) << letters.size();
  for (uint64_t n = 0; n < count; ++n) {
    for (size_t k = 0; k < letters.size(); ++k) {
      bool small = (n >> (letters.size() - 1 - k)) & 1;
      char& c = spelling[letters[k]];
      c = small ? char(DosUpper(c) - 'A' + 'a') : DosUpper(c);
    }
    if (!visit(spelling)) return;
  }
}

}  // namespace tovrel
