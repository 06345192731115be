// Where a copy of the bundled command processor goes: the host paths of
// its source and target, found the way DOS copy finds them, or the line
// that says why there is no copy.
#ifndef TOVREL_COMMAND_COPY_PLAN_H_
#define TOVREL_COMMAND_COPY_PLAN_H_

#include <string>

#include "hosts/dos_view.h"

namespace tovrel {

struct CopyPlan {
  std::string source;  // host path of the source file
  std::string target;  // host path of the target file
  std::string error;   // the line to print when there is no copy
};

// `source` and `destination` as typed, resolved through `view`.
CopyPlan PlanCopy(const DosView& view, const std::string& source,
                  const std::string& destination);

// The host paths of the source and of the target file that tovrel has just
// resolved through the same view, checked as PlanCopy checks what it
// resolves; `source` is the source as typed, for the line printed.
CopyPlan PlanResolvedCopy(const std::string& source_host,
                          const std::string& target_host,
                          const std::string& source);

// The directory that holds `host_path`.
std::string HostDirectoryOf(const std::string& host_path);

}  // namespace tovrel

#endif  // TOVREL_COMMAND_COPY_PLAN_H_
