// The bundled command processor's one command: copy SRC [DST].
#ifndef TOVREL_COMMAND_COPY_FILE_H_
#define TOVREL_COMMAND_COPY_FILE_H_

#include <string>
#include <vector>

#include "hosts/dos_view.h"

namespace tovrel {

// Copies the file that `args[0]` names to `args[1]` (the current directory
// when absent). Prints the outcome and returns the status: 0 or 1.
int CopyCommandMain(const DosView& view, const std::vector<std::string>& args);

// Where a copy goes: the host path of the target file, found the way DOS
// copy finds it. On failure `error` holds the line to print.
struct CopyPlan {
  std::string source;  // host path of the source file
  std::string target;  // host path of the target file
  std::string error;
};
CopyPlan PlanCopy(const DosView& view, const std::string& source,
                  const std::string& destination);

}  // namespace tovrel

#endif  // TOVREL_COMMAND_COPY_FILE_H_
