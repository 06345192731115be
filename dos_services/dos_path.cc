/*
 * Joins a directory and a file name into one DOS path, adding a backslash only where no separator
 * ends the directory.
 */
#include "dos_services/dos_path.h"

namespace tovrel {

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string joined;
  joined.reserve(dir.size() + 1 + name.size());
  joined.append(dir);
  if (dir.empty() || !IsDosSeparator(dir.back())) joined += '\\';
  joined.append(name);
  return joined;
}

std::string JoinInDirectory(std::string_view dir, std::string_view name) {
  // "D:" alone means that drive's current directory: "D:N.1" stays there, while "D:\N.1" would
  // name the root.
  bool current = dir.empty() || (dir.size() == 2 && HasDrivePrefix(dir));
  if (!current) return JoinPath(dir, name);
  std::string joined(dir);
  joined.append(name);
  return joined;
}

}  // namespace tovrel
