/*
 * Builds each path in a new string, and tells a current directory, which takes no separator, from
 * one that needs it.
 */
#include "driver/join_path.h"

namespace tovrel {

namespace {

// The emptiness test comes first because back() on an empty view is undefined.
bool EndsInSeparator(std::string_view dir) {
  return !dir.empty() && (dir.back() == '\\' || dir.back() == '/');
}

}  // namespace

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string joined;
  joined.reserve(dir.size() + 1 + name.size());
  joined.append(dir);
  if (!EndsInSeparator(dir)) joined += '\\';
  joined.append(name);
  return joined;
}

std::string JoinInDirectory(std::string_view dir, std::string_view name) {
  bool current = dir.empty() || (dir.size() == 2 && dir[1] == ':');
  if (!current) return JoinPath(dir, name);
  std::string joined(dir);
  joined.append(name);
  return joined;
}

}  // namespace tovrel
