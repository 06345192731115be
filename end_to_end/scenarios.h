// The end-to-end scenarios: each a scratch tree with set timestamps, the
// arguments, the whole expected screen, the errorlevel and the files
// afterwards. One table serves every host that runs the built program.
#ifndef TOVREL_END_TO_END_SCENARIOS_H_
#define TOVREL_END_TO_END_SCENARIOS_H_

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "test_support/screen_lines.h"

namespace tovrel {

// Stands for the command processor's line after a copy, which differs
// from host to host.
extern const std::string kCopied;
// Stands for any text: what a failing command processor says.
extern const std::string kAny;

// kHidden and kSystem set the DOS attribute as Wine keeps it, in an
// extended attribute of the host file.
enum class Kind {
  kFile,
  kReadOnly,
  kExecutable,
  kHidden,
  kSystem,
  kDir,
  kFifo,
  kSocket,
  kSymlink,
  kHardLink,  // a second name of the file `contents` names, below the root
  kSparse,    // a file of `contents` bytes (in decimal) that holds no blocks
};

struct Entry {
  std::string path;
  std::string contents = "";  // the link's target for a symbolic link
  int64_t mtime = 1704103200;
  Kind kind = Kind::kFile;
};

struct After {
  std::string path;
  std::string contents;
  int64_t mtime = -1;  // -1: not checked
};

// The hosts a scenario holds on, as flags.
enum Hosts {
  kPosix = 1,
  kWindows = 2,
  kDosBox = 4,   // DOSBox: the emulator's own DOS and shell
  kFreeDos = 8,  // the FreeDOS kernel and FreeCOM, in qemu
  kDos = kDosBox | kFreeDos,
  kAllHosts = kPosix | kWindows | kDos,
  kPosixOnly = kPosix,
  kWindowsOnly = kWindows,
  kDosOnly = kDos,
  kNotDos = kPosix | kWindows,
};

// Rows name their fields; every field has a default, so that a row names
// only those it sets.
struct Scenario {
  const char* name = "";
  std::vector<Entry> setup = {};
  std::vector<std::string> args = {};
  std::string screen = "";  // after the banner
  int errorlevel = 0;
  std::vector<After> after = {};
  std::vector<std::string> gone = {};
  std::string cwd = "";  // below the scratch root
  std::map<std::string, std::string> env = {};
  int hosts = kAllHosts;
  // A directory of the tree that a small tmpfs (512 KB) is mounted on, so
  // that a copy into it runs out of room; needs root. On FreeDOS the whole
  // tree is on a disk of 1.5 MB instead.
  std::string full_disk = "";
  // Only the FreeDOS runner looks at these. What drive B:, a
  // write-protected floppy, holds: one disk serves every row, so a path
  // holds the same file in every row that names it. Drive A: is a floppy
  // drive without a disk.
  std::vector<Entry> write_protected = {};
  // The memory left free (KB) when TOVREL.COM starts; 0: all there is.
  int free_kb = 0;
};

std::vector<Scenario> Scenarios();
// The rows that hold on `host`, one of the flags of Hosts: what its runner
// registers.
std::vector<Scenario> ScenariosFor(int host);
// The rows that a runner which runs them all in one start (DOSBox,
// FreeDOS) stages: those of ScenariosFor(host), or, with TOVREL_ROWS set,
// only those whose test name (TestName) holds its text, so that one row
// can be run by hand in seconds.
std::vector<Scenario> ScenariosForOneStart(int host);

class ScratchDir;
// Makes one entry of a scenario's tree.
void MakeEntry(const ScratchDir& dir, const Entry& e);

// Whether a screen is the wanted one; kAny in `want` stands for any text.
bool ScreenMatches(const std::string& want, const std::string& got);

// Names a scenario in test output.
void PrintTo(const Scenario& s, std::ostream* os);
// The scenario's name as a test name: letters and digits, "_" for the rest.
std::string TestName(const Scenario& s);

}  // namespace tovrel

#endif  // TOVREL_END_TO_END_SCENARIOS_H_
