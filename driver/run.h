// The state of one run, shared by its stages.
#ifndef TOVREL_DRIVER_RUN_H_
#define TOVREL_DRIVER_RUN_H_

#include <string>
#include <string_view>

#include "dos_services/dos_services.h"
#include "dos_services/dos_path.h"
#include "dos_services/stamp_key.h"

namespace tovrel {

struct Run {
  DosServices* dos = nullptr;
  int argc = 0;
  std::string mask;         // upper case
  std::string destination;  // upper case; loses one trailing backslash
  std::string option;       // the third argument, if any
  std::string source_dir;
  std::string_view pattern;  // the name pattern, a view into `mask`
  std::string newest_name;
  StampKey newest_key;
  std::string work;
  FindRecord find;
};

// A stage returns the errorlevel that ends the run, or kGoOn.
constexpr int kGoOn = -1;

int FindNewestMatch(Run* run);
int CheckDestination(Run* run);
int PurgeAndCopy(Run* run);

}  // namespace tovrel

#endif  // TOVREL_DRIVER_RUN_H_
