// The bundled command processor's one command: copy SRC [DST].
#ifndef TOVREL_COMMAND_COPY_FILE_H_
#define TOVREL_COMMAND_COPY_FILE_H_

#include <string>
#include <vector>

#include "command/copy_plan.h"
#include "hosts/dos_view.h"

namespace tovrel {

// Copies the file that `args[0]` names to `args[1]` (the current directory
// when absent). Prints the outcome and returns the status: 0 or 1.
int CopyCommandMain(const DosView& view, const std::vector<std::string>& args);

// The same copy where tovrel hands over the host paths of the source and
// of the target file, which it has just resolved through the same view:
// no name is looked up again, and the copy goes where tovrel checked.
int ResolvedCopyMain(const std::string& source_host,
                     const std::string& target_host,
                     const std::vector<std::string>& args);

}  // namespace tovrel

#endif  // TOVREL_COMMAND_COPY_FILE_H_
