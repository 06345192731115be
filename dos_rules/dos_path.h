// DOS path text: separators, drive prefixes, roots, the split of a search
// mask and the joins that name a file in a directory. The driver, the hosts and
// the command processor read paths by these alone, so that they agree on what a
// path names.
#ifndef TOVREL_DOS_RULES_DOS_PATH_H_
#define TOVREL_DOS_RULES_DOS_PATH_H_

#include <string>
#include <string_view>

namespace tovrel {

// The kernel takes "/" as well as "\".
inline bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

// "D:" in front: a drive letter (any byte) and a colon.
inline bool HasDrivePrefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

// "\" and "D:\" name a root; without the separator they would name the
// current directory instead.
inline bool IsDosRoot(std::string_view path) {
  return (path.size() == 1 && IsDosSeparator(path[0])) ||
         (path.size() == 3 && HasDrivePrefix(path) && IsDosSeparator(path[2]));
}

// "D:\" in front: a path that no current directory completes. The Windows
// host reads its UTF-16 names by the same test.
template <typename Char>
constexpr bool IsFullPathOf(std::basic_string_view<Char> path) {
  return path.size() >= 3 && path[1] == Char(':') &&
         (path[2] == Char('\\') || path[2] == Char('/'));
}
inline bool IsFullPath(std::string_view path) { return IsFullPathOf(path); }
inline bool IsFullPath(std::wstring_view path) { return IsFullPathOf(path); }

// A path whose last name is ".": the directory in front of it, found by the
// text alone ("D:\NODE\.", "D:.", ".").
bool EndsInDotName(std::string_view path);

// A path that names a directory by its text: a separator or "." last.
bool TypedAsDirectory(std::string_view path);

// A search mask cut behind its last separator, or behind "D:" when it has
// none: the directory part as the search reads it ("D:\MAIL\", "D:", or
// empty for the current directory) and the name pattern. Together they are
// the whole mask.
void SplitSearchMask(std::string_view mask, std::string_view* dir,
                     std::string_view* pattern);

// A directory taken from in front of a separator, so that an empty one is
// the root: one backslash between, none added behind a separator that is
// already there ("D:\" gives "D:\NAME", "" gives "\NAME").
std::string JoinPath(std::string_view dir, std::string_view name);

// A directory as the copy command names it: "D:" alone is drive D's
// current directory and gives "D:NAME", an empty one is the current
// directory and gives "NAME"; otherwise as JoinPath.
std::string JoinInDirectory(std::string_view dir, std::string_view name);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_DOS_PATH_H_
