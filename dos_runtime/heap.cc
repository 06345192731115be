// operator new and delete over the part of our segment above the stack: a
// first-fit list of blocks laid end to end, each behind a small header;
// neighbouring free blocks merge as a search passes them.
#include "dos_runtime/heap.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "dos_runtime/int21.h"

extern "C" char __heap_start[];

namespace tovrel::dos {

namespace {

struct Block {
  uint16_t size;  // bytes, the header included; a multiple of 4
  uint16_t used;
};

char* heap_top;  // end of the blocks laid so far
uintptr_t heap_limit = 0x10000;

Block* After(Block* b) {
  return reinterpret_cast<Block*>(reinterpret_cast<char*>(b) + b->size);
}

void* Allocate(size_t n) {
  if (heap_top == nullptr) heap_top = __heap_start;
  if (n > heap_limit) Abort("Not enough memory");
  size_t need = sizeof(Block) + ((n + 3) & ~size_t{3});
  Block* end = reinterpret_cast<Block*>(heap_top);
  for (Block* b = reinterpret_cast<Block*>(__heap_start); b != end;
       b = After(b)) {
    if (b->used) continue;
    for (Block* next = After(b); next != end && !next->used; next = After(b))
      b->size = static_cast<uint16_t>(b->size + next->size);
    if (b->size < need) continue;
    if (b->size - need >= 2 * sizeof(Block)) {
      Block* rest = reinterpret_cast<Block*>(reinterpret_cast<char*>(b) + need);
      rest->size = static_cast<uint16_t>(b->size - need);
      rest->used = 0;
      b->size = static_cast<uint16_t>(need);
    }
    b->used = 1;
    return b + 1;
  }
  if (need > heap_limit - reinterpret_cast<uintptr_t>(heap_top))
    Abort("Not enough memory");
  Block* b = end;
  b->size = static_cast<uint16_t>(need);
  b->used = 1;
  heap_top += need;
  return b + 1;
}

void Release(void* p) {
  if (p != nullptr) (static_cast<Block*>(p) - 1)->used = 0;
}

}  // namespace

uintptr_t HeapTop() {
  return heap_top == nullptr ? reinterpret_cast<uintptr_t>(__heap_start)
                             : reinterpret_cast<uintptr_t>(heap_top);
}

void SetHeapLimit(uintptr_t limit) { heap_limit = limit; }

}  // namespace tovrel::dos

void* operator new(size_t n) { return tovrel::dos::Allocate(n); }
void* operator new[](size_t n) { return tovrel::dos::Allocate(n); }
void operator delete(void* p) noexcept { tovrel::dos::Release(p); }
void operator delete[](void* p) noexcept { tovrel::dos::Release(p); }
void operator delete(void* p, size_t) noexcept { tovrel::dos::Release(p); }
void operator delete[](void* p, size_t) noexcept { tovrel::dos::Release(p); }
