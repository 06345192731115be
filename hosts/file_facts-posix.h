// What a POSIX host tells of a file, in the terms that the driver reads.
#ifndef TOVREL_HOSTS_FILE_FACTS_POSIX_H_
#define TOVREL_HOSTS_FILE_FACTS_POSIX_H_

#include <sys/stat.h>

#include "dos_rules/copy_facts.h"

namespace tovrel {

// What is at a path, from its stat.
void FactsOf(const struct stat& st, PathFacts* facts);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_FILE_FACTS_POSIX_H_
