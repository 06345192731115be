/*
 * Judges names by their spelling alone, without asking Windows. NamesDevice cuts a path down to
 * the stem of its last component and compares that with the device names; IsPathName looks at a
 * single component, character by character, then at its end.
 */
#include "dos_rules/windows_name.h"

#include <string>

namespace tovrel {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

bool IsPortDigit(char16_t c) {
  return (c >= u'1' && c <= u'9') || c == u'\u00b9' || c == u'\u00b2' ||
         c == u'\u00b3';
}

}  // namespace

bool NamesDevice(std::u16string_view path) {
  while (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
  size_t separator = path.find_last_of(u"\\/");
  // Without a separator npos + 1 wraps to 0, and the stem starts as the whole path.
  std::u16string_view stem = path.substr(separator + 1);
  // The drive must go before the cut at a colon, or "D:NUL" would leave only "D".
  if (separator == path.npos && stem.size() >= 2 && stem[1] == u':')
    stem.remove_prefix(2);
  // What follows the first dot or colon does not matter, nor do blanks
  // before it.
  stem = stem.substr(0, stem.find_first_of(u".:"));
  while (!stem.empty() && stem.back() == u' ') stem.remove_suffix(1);
  if (stem.size() != 3 && stem.size() != 4) return false;
  std::u16string upper;
  for (char16_t c : stem) upper += AsciiUpper(c);
  if (upper.size() == 3)
    return upper == u"CON" || upper == u"PRN" || upper == u"AUX" ||
           upper == u"NUL";
  std::u16string_view port = std::u16string_view(upper).substr(0, 3);
  return (port == u"COM" || port == u"LPT") && IsPortDigit(upper[3]);
}

bool IsPathName(std::u16string_view name) {
  constexpr std::u16string_view kForbidden = u"\"*:<>?|\\/";
  for (char16_t c : name) {
    if (c < 0x20 || kForbidden.find(c) != kForbidden.npos) return false;
  }
  return !name.empty() && name.back() != u'.' && name.back() != u' ';
}

}  // namespace tovrel
