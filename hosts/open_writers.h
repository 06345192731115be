// Whether some program holds a file open for writing, where the host can
// tell.
#ifndef TOVREL_HOSTS_OPEN_WRITERS_H_
#define TOVREL_HOSTS_OPEN_WRITERS_H_

#include "dos_rules/copy_facts.h"

namespace tovrel {

// Of the regular file at `path`, asked now.
PathFacts::Writing OpenForWriting(const char* path);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_OPEN_WRITERS_H_
