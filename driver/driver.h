// The copy driver: from the argument vector to the errorlevel.
#ifndef TOVREL_DRIVER_DRIVER_H_
#define TOVREL_DRIVER_DRIVER_H_

#include "dos_rules/dos_services.h"

namespace tovrel {

// Runs one job and returns its errorlevel (0 to 5).
int RunTovrel(int argc, const char* const* argv, DosServices* dos);

}  // namespace tovrel

#endif  // TOVREL_DRIVER_DRIVER_H_
