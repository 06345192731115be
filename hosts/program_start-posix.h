// Whether the host can start a program, told without starting it.
#ifndef TOVREL_HOSTS_PROGRAM_START_POSIX_H_
#define TOVREL_HOSTS_PROGRAM_START_POSIX_H_

#include <string>

#include "dos_rules/copy_facts.h"

namespace tovrel {

// Whether exec can start `path`, told from its first bytes rather than by
// starting it, as the kernel reads them: a program for this machine (or
// one that the kernel runs beside it, or hands to an emulator through
// binfmt_misc) whose loader is there, or a script whose interpreter can
// start in turn, to the kernel's depth. A script run by env is followed to
// the program that env will find on PATH.
// `depth` counts the interpreters followed so far (0 for the program).
ProcessorFacts::State CanStart(const std::string& path, int depth);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_PROGRAM_START_POSIX_H_
