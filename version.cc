#include "version.h"

// Kept in every binary, read or not: the DOS link drops unreferenced data
// with --gc-sections, which "retain" stops (ELF only).
#if defined(__ELF__)
#define TOVREL_KEEP [[gnu::used, gnu::retain]]
#else
#define TOVREL_KEEP [[gnu::used]]
#endif

namespace tovrel {

TOVREL_KEEP extern const char kVersion[] = "@(#)Tovrel " TOVREL_VERSION;

}  // namespace tovrel
