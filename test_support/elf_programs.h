// Programs of other machines and broken ones, made by the tests of the
// command processor's start check.
#ifndef TOVREL_TEST_SUPPORT_ELF_PROGRAMS_H_
#define TOVREL_TEST_SUPPORT_ELF_PROGRAMS_H_

#include <string>

namespace tovrel {

// The smallest static i386 program: exit(0) through int 80h.
std::string I386Exit();

// /bin/true with the name of its loader changed to `loader` (no longer
// than the one it has); empty where /bin/true is no x86_64 program.
std::string TrueWithLoader(const std::string& loader);

}  // namespace tovrel

#endif  // TOVREL_TEST_SUPPORT_ELF_PROGRAMS_H_
