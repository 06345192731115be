// The heap's bounds, for giving memory back while a child runs.
#ifndef TOVREL_DOS_RUNTIME_HEAP_H_
#define TOVREL_DOS_RUNTIME_HEAP_H_

#include <cstdint>

namespace tovrel::dos {

// The end of the blocks laid so far: nothing of ours lies above it.
uintptr_t HeapTop();

// Where the heap must stop: the end of our memory block. An allocation
// that does not fit below it ends the run with "Not enough memory".
void SetHeapLimit(uintptr_t limit);

}  // namespace tovrel::dos

#endif  // TOVREL_DOS_RUNTIME_HEAP_H_
