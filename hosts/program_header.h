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
  kOtherMachine,  // an ELF program of another class, byte order or machine
  kScript,        // "#!" and an interpreter
  kUnknown,       // anything else: exec would refuse it
};

// How much of a script the kernel reads for its "#!" line
// (BINPRM_BUF_SIZE): a line that does not end within it starts only where
// the interpreter's name does.
constexpr size_t kScriptLineBytes = 256;

// What the head names to start the program with.
struct ProgramStart {
  // The loader that an ELF program names (empty for a static one, or where
  // the head does not reach it), or the script's interpreter, as the
  // kernel opens it: a name without a "/" in front from the working
  // directory.
  std::string loader;
  // The one argument that a script's line hands its interpreter; empty for
  // none.
  std::string argument;
};

// `head` is the file's first kProgramHeadBytes, or the whole of a shorter
// file.
ProgramHead ReadProgramHead(std::string_view head, ProgramStart* start);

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
