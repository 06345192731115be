/*
 * Cuts and joins DOS paths by their text alone, without asking the disk. A mask is split into a
 * directory and a pattern, and the two joins differ in what an empty directory or a bare drive
 * prefix means.
 */
#include "dos_rules/dos_path.h"

namespace tovrel {

bool EndsInDotName(std::string_view path) {
  size_t n = path.size();
  // The byte before the dot decides: "NAME." and ".." fail, while "D:." passes through the
  // three-byte case.
  return n != 0 && path[n - 1] == '.' &&
         (n == 1 || IsDosSeparator(path[n - 2]) ||
          (n == 3 && HasDrivePrefix(path)));
}

bool TypedAsDirectory(std::string_view path) {
  return (!path.empty() && IsDosSeparator(path.back())) || EndsInDotName(path);
}

void SplitSearchMask(std::string_view mask, std::string_view* dir,
                     std::string_view* pattern) {
  // Both results are views into the mask, so its text must outlive them.
  size_t end = mask.find_last_of("\\/");
  if (end != std::string_view::npos)
    ++end;
  else
    end = HasDrivePrefix(mask) ? 2 : 0;
  *dir = mask.substr(0, end);
  *pattern = mask.substr(end);
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string joined;
  joined.reserve(dir.size() + 1 + name.size());
  joined.append(dir);
  if (dir.empty() || !IsDosSeparator(dir.back())) joined += '\\';
  joined.append(name);
  return joined;
}

std::string JoinInDirectory(std::string_view dir, std::string_view name) {
  // A backslash added here would turn the current directory into the root.
  bool current = dir.empty() || (dir.size() == 2 && HasDrivePrefix(dir));
  if (!current) return JoinPath(dir, name);
  std::string joined(dir);
  joined.append(name);
  return joined;
}

}  // namespace tovrel
