// Where the running program lives, as the host's kernel tells it.
#ifndef TOVREL_HOSTS_OWN_PATH_H_
#define TOVREL_HOSTS_OWN_PATH_H_

#include <string>

namespace tovrel {

// The full host path of the running program, or false when the host cannot
// tell it.
bool OwnProgramPath(std::string* path);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_OWN_PATH_H_
