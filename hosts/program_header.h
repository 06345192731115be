// What the first bytes of a program file say about whether this machine
// can start it, read without starting it: ELF's class, byte order and
// machine against the running program's own, and the loader it names; or a
// script's interpreter.
#ifndef TOVREL_HOSTS_PROGRAM_HEADER_H_
#define TOVREL_HOSTS_PROGRAM_HEADER_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrel {

// Enough of a file for its header, its program headers and the loader's
// path where linkers put them.
constexpr size_t kProgramHeadBytes = 1024;

enum class ProgramHead {
  kThisMachine,   // an ELF program for this machine
  kOtherMachine,  // an ELF file this machine cannot run
  kScript,        // "#!" and an interpreter
  kUnknown,       // anything else: exec would refuse it
};

// `loader` becomes the loader that an ELF program names (empty for a static
// one, or where the head does not reach it), or the script's interpreter.
ProgramHead ReadProgramHead(std::string_view head, std::string* loader);

// Whether a kernel of machine `arch` (as /proc/sys/kernel/arch names it)
// runs the ELF program that `head` begins: its own machine's, and the
// 32-bit one it runs beside.
bool KernelRuns(std::string_view arch, std::string_view head);

// Whether a binfmt_misc entry (the text of its file under
// /proc/sys/fs/binfmt_misc) is enabled and matches `head` by magic and
// mask.
bool BinfmtEntryTakes(std::string_view entry, std::string_view head);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_PROGRAM_HEADER_H_
