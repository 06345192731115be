// The end-to-end scenarios: each a scratch tree with set timestamps, the
// arguments, the whole expected screen, the errorlevel and the files
// afterwards. One table serves every host that runs the built program.
#ifndef TOVREL_TESTS_SCENARIOS_H_
#define TOVREL_TESTS_SCENARIOS_H_

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace tovrel {

extern const std::string kBanner;
extern const std::string kUsage;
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
  kSymlink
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

enum Hosts { kBoth, kPosixOnly, kWindowsOnly };

struct Scenario {
  const char* name;
  std::vector<Entry> setup;
  std::vector<std::string> args;
  std::string screen;  // after the banner
  int errorlevel;
  std::vector<After> after = {};
  std::vector<std::string> gone = {};
  std::string cwd = "";  // below the scratch root
  std::map<std::string, std::string> env = {};
  Hosts hosts = kBoth;
};

std::vector<Scenario> Scenarios();

// Names a scenario in test output.
void PrintTo(const Scenario& s, std::ostream* os);

}  // namespace tovrel

#endif  // TOVREL_TESTS_SCENARIOS_H_
