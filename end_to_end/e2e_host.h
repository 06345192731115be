// How the end-to-end tests run tovrel on one host: natively on POSIX, or
// the Windows build under Wine. Either way drive D: is the scenario's
// scratch directory.
#ifndef TOVREL_TESTS_E2E_HOST_H_
#define TOVREL_TESTS_E2E_HOST_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "test_support/run_program.h"

namespace tovrel {

class E2eHost {
 public:
  virtual ~E2eHost() = default;
  // Runs tovrel with `args`; `cwd` is a host directory below `root`.
  // Standard output comes back with the host's line breaks made "\n".
  virtual ProgramResult Run(const std::string& root,
                            const std::vector<std::string>& args,
                            const std::string& cwd,
                            const std::map<std::string, std::string>& env) = 0;
  // The name by which programs on the host reach the host file `path`.
  virtual std::string HostPath(const std::string& path) const = 0;
  // What the host's command processor prints after a successful copy.
  virtual std::string CopiedLine() const = 0;
  virtual bool windows() const = 0;
};

// The program that TOVREL_EXE names: a Windows one (".exe") runs under
// Wine, in the prefix that WINEPREFIX names (by default "wineprefix" beside
// the program); TOVREL_WINE may name the loader.
std::unique_ptr<E2eHost> MakeE2eHost();

}  // namespace tovrel

#endif  // TOVREL_TESTS_E2E_HOST_H_
