// Paths that name a file in a directory, joined so that they name the same
// file that DOS finds for the directory text and the name typed apart.
#ifndef TOVREL_DRIVER_JOIN_PATH_H_
#define TOVREL_DRIVER_JOIN_PATH_H_

#include <string>
#include <string_view>

namespace tovrel {

// A directory taken from in front of a separator, so that an empty one is
// the root: one backslash between, none added behind a separator that is
// already there ("D:\" gives "D:\NAME", "" gives "\NAME").
std::string JoinPath(std::string_view dir, std::string_view name);

// A directory as the copy command names it: "D:" alone is drive D's
// current directory and gives "D:NAME", an empty one is the current
// directory and gives "NAME"; otherwise as JoinPath.
std::string JoinInDirectory(std::string_view dir, std::string_view name);

}  // namespace tovrel

#endif  // TOVREL_DRIVER_JOIN_PATH_H_
