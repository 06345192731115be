// TOVREL.COM reads no clock and cannot ask DOS who holds a file open: a
// source is taken as it is found, and the copy's check afterwards stands
// alone (doc/dos.txt says what that leaves open). Without the wait the
// image stays within its limit.
#include "driver/run.h"

namespace tovrel {

bool SettleSource(DosServices*, std::string_view, PathFacts*) { return true; }

}  // namespace tovrel
