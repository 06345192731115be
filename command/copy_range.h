// The kernel's own copy between two open files, where the host has one.
#ifndef TOVREL_COMMAND_COPY_RANGE_H_
#define TOVREL_COMMAND_COPY_RANGE_H_

namespace tovrel {

// What KernelCopy returns when the kernel cannot copy between these two
// files: the caller goes on from the files' offsets with reads and writes.
constexpr int kNoKernelCopy = -1;

// Copies what is left of `in` to `out`, advancing both offsets. 0 when all
// is copied, kNoKernelCopy, or an errno value.
int KernelCopy(int in, int out);

}  // namespace tovrel

#endif  // TOVREL_COMMAND_COPY_RANGE_H_
