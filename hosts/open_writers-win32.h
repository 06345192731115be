// Whether some program holds a file open for writing, as Windows tells it.
#ifndef TOVREL_HOSTS_OPEN_WRITERS_WIN32_H_
#define TOVREL_HOSTS_OPEN_WRITERS_WIN32_H_

#include <string>

#include "dos_rules/copy_facts.h"

namespace tovrel {

// Of the file at `path`, asked now.
PathFacts::Writing OpenForWriting(const std::wstring& path);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_OPEN_WRITERS_WIN32_H_
