#include "dos_rules/search_pattern.h"

#include <cstring>

namespace tovrel {

namespace {

// A character that stands for itself in every host's pattern and is one
// byte in every code page. Any other (a byte of a multi-byte character, a
// character that some host reads as a wildcard) ends the literal part, so
// that the host's pattern stays a superset.
bool IsPlain(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
}

// The part's characters in front of its blank padding, or empty when one
// of them is not plain.
std::string_view Literal(std::string_view part) {
  size_t end = part.find_last_not_of(' ');
  part = part.substr(0, end == part.npos ? 0 : end + 1);
  for (char c : part) {
    if (!IsPlain(c)) return {};
  }
  return part;
}

}  // namespace

std::string HostSearchPattern(const DosTemplate& pattern) {
  std::string_view slots = pattern.slots();
  std::string_view name = slots.substr(0, 8), ext = slots.substr(8);
  std::string_view literal_name = Literal(name), literal_ext = Literal(ext);
  bool whole_name =
      !literal_name.empty() &&
      name.find_first_not_of(' ', literal_name.size()) == name.npos;
  bool whole_ext = !literal_ext.empty() || ext == "   ";
  // A name with no wildcard: the host may look it up without listing.
  if (whole_name && whole_ext) {
    std::string exact(literal_name);
    if (!literal_ext.empty()) exact += "." + std::string(literal_ext);
    return exact;
  }
  std::string host;
  for (char c : name) {
    if (!IsPlain(c)) break;
    host += c;
  }
  host += '*';
  if (!literal_ext.empty()) host += "." + std::string(literal_ext);
  return host;
}

}  // namespace tovrel
