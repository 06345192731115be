// DOS file names as the directory search sees them: the 8.3 form, the
// wildcard template match and the order in which a search returns names.
#ifndef TOVREL_DOS_RULES_DOS_NAME_H_
#define TOVREL_DOS_RULES_DOS_NAME_H_

#include <string>
#include <string_view>

namespace tovrel {

// Longest DOS name, "NNNNNNNN.EEE".
constexpr size_t kMaxDosName = 12;

// ASCII only: bytes above 127 belong to a code page and stay as they are.
char DosUpper(char c);
void DosUpperInPlace(std::string* text);
bool DosEqualNoCase(std::string_view a, std::string_view b);

// True when `name` is a valid 8.3 name: 1 to 8 name characters, optionally a
// dot and 1 to 3 extension characters, each of them allowed in a DOS name.
bool IsValidDosName(std::string_view name);

// The 11-character template that DOS builds from a search pattern: name part
// and extension part blank-padded, "*" filling the rest of its part with "?".
class DosTemplate {
 public:
  // False for a pattern that matches nothing: empty, or with a second dot.
  bool Parse(std::string_view pattern);
  // Any name; one that has not the 8.3 shape (a name part of up to 8, an
  // extension of up to 3) never matches. Cheap enough to come before the
  // 8.3 check: most names of a large directory fail here.
  bool Matches(std::string_view name) const;
  // The 11 slots: a character, "?" for any, or a blank where the part ends.
  std::string_view slots() const { return {slots_, sizeof slots_}; }

 private:
  char slots_[11] = {};
};

// Search order: ascending bytes of the upper-cased names, then of the names
// themselves, so that names differing only in case still have one order.
bool DosNameLess(std::string_view a, std::string_view b);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_DOS_NAME_H_
