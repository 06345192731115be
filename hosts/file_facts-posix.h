// What a POSIX host tells of a file, in the terms that the shared checks
// read.
#ifndef TOVREL_HOSTS_FILE_FACTS_POSIX_H_
#define TOVREL_HOSTS_FILE_FACTS_POSIX_H_

#include <sys/stat.h>

#include <string>

#include "dos_rules/copy_facts.h"

namespace tovrel {

// What is at a path, from its stat.
void FactsOf(const struct stat& st, PathFacts* facts);

// A file as the copy check reads it: a regular file, or nothing.
struct HostFileState {
  bool exists = false;
  off_t size = 0;
  struct stat st = {};
};

// The state of `path` now: a regular file, or nothing.
HostFileState StateOf(const std::string& path);

// The same file, and no write to it since: its identity, size and
// modification time to the nanosecond. A change time that moves alone (a
// new link, a new mode, a backup's hard link) changes no byte.
bool Unchanged(const HostFileState& before, const HostFileState& after);

// One DOS stamp.
bool SameStamp(const HostFileState& a, const HostFileState& b);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_FILE_FACTS_POSIX_H_
