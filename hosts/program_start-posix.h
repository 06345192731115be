// Whether the host can start a program, told without starting it.
#ifndef TOVREL_HOSTS_PROGRAM_START_POSIX_H_
#define TOVREL_HOSTS_PROGRAM_START_POSIX_H_

#include <string>

#include "dos_rules/copy_facts.h"

namespace tovrel {

// Whether exec can start `path`, told from its first bytes rather than by
// starting it: a program for this machine (or one that binfmt_misc hands
// to an emulator) whose loader is there, or a script whose interpreter can
// start in turn. An interpreter or a loader is looked at for being there
// and executable only: under an emulator of this program's own machine,
// the kernel runs its own machine's programs beside.
// `depth` counts the interpreters followed so far (0 for the program).
ProcessorFacts::State CanStart(const std::string& path, int depth);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_PROGRAM_START_POSIX_H_
