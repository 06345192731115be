/*
 * Checks, matches and orders DOS names. A pattern is parsed once into eleven upper-cased slots,
 * eight for the name and three for the extension, and a name is then held against them slot by
 * slot without being copied. Matching tests the shape only, not which characters are allowed; the
 * 8.3 check does that.
 */
#include "dos_rules/dos_name.h"

#include <cstring>

namespace tovrel {

char DosUpper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

void DosUpperInPlace(std::string* text) {
  for (char& c : *text) c = DosUpper(c);
}

bool DosEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (DosUpper(a[i]) != DosUpper(b[i])) return false;
  return true;
}

namespace {

bool IsDosNameChar(unsigned char c) {
  if (c >= 128) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
      (c >= '0' && c <= '9'))
    return true;
  // strchr also finds the terminator, so 0 must be ruled out first.
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool IsDosPart(std::string_view part, size_t max) {
  if (part.empty() || part.size() > max) return false;
  for (char c : part)
    if (!IsDosNameChar(static_cast<unsigned char>(c))) return false;
  return true;
}

// Fills `slots` (`width` wide) from one part of a pattern.
void FillPart(std::string_view part, char* slots, size_t width) {
  size_t i = 0;
  for (; i < width && i < part.size(); ++i) {
    if (part[i] == '*') break;
    slots[i] = part[i];
  }
  char rest = (i < part.size() && i < width && part[i] == '*') ? '?' : ' ';
  for (; i < width; ++i) slots[i] = rest;
}

}  // namespace

bool IsValidDosName(std::string_view name) {
  size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsDosPart(name, 8);
  return IsDosPart(name.substr(0, dot), 8) &&
         IsDosPart(name.substr(dot + 1), 3);
}

bool DosTemplate::Parse(std::string_view pattern) {
  if (pattern.empty()) return false;
  size_t dot = pattern.find('.');
  // Without a dot this takes the whole pattern and the extension stays blank, so "*" matches no
  // name that has an extension.
  std::string_view name = pattern.substr(0, dot);
  std::string_view ext;
  if (dot != std::string_view::npos) {
    ext = pattern.substr(dot + 1);
    if (ext.find('.') != std::string_view::npos) return false;
  }
  FillPart(name, slots_, 8);
  FillPart(ext, slots_ + 8, 3);
  for (char& c : slots_) c = DosUpper(c);
  return true;
}

bool DosTemplate::Matches(std::string_view name) const {
  const size_t n = name.size();
  size_t i = 0, slot = 0;
  for (; i < n && name[i] != '.'; ++i, ++slot) {
    // The test for slot 8 keeps a long name part from running into the extension's slots.
    if (slot == 8 || (slots_[slot] != '?' && slots_[slot] != DosUpper(name[i])))
      return false;
  }
  // A "?" also matches where the name has ended: "A?.TXT" finds "A.TXT".
  for (; slot < 8; ++slot)
    if (slots_[slot] != '?' && slots_[slot] != ' ') return false;
  if (i < n) ++i;  // the dot
  for (; i < n; ++i, ++slot) {
    if (slot == 11 || name[i] == '.' ||
        (slots_[slot] != '?' && slots_[slot] != DosUpper(name[i])))
      return false;
  }
  for (; slot < 11; ++slot)
    if (slots_[slot] != '?' && slots_[slot] != ' ') return false;
  return true;
}

bool DosNameLess(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Unsigned, so that bytes above 127 sort after ASCII.
    unsigned char ua = static_cast<unsigned char>(DosUpper(a[i]));
    unsigned char ub = static_cast<unsigned char>(DosUpper(b[i]));
    if (ua != ub) return ua < ub;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace tovrel
