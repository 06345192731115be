// Whether the host's kernel starts a program of a machine other than the
// one it reports: through an emulator that it holds, or beside its own.
#ifndef TOVREL_HOSTS_FOREIGN_PROGRAMS_H_
#define TOVREL_HOSTS_FOREIGN_PROGRAMS_H_

#include <string_view>

namespace tovrel {

// Whether a handler that the kernel holds takes the program whose first
// bytes are `head`, as an emulator takes a program of another machine.
bool EmulatorTakes(std::string_view head);

// Whether the kernel's own machine runs the program whose first bytes are
// `head`: under an emulator of another, the program's machine is not the
// kernel's, which runs its own programs beside.
bool KernelTakes(std::string_view head);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_FOREIGN_PROGRAMS_H_
