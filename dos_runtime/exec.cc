#include "dos_runtime/exec.h"

#include <cstdint>

#include "dos_runtime/critical_error.h"
#include "dos_runtime/environment.h"
#include "dos_runtime/heap.h"
#include "dos_runtime/int21.h"

namespace tovrel::dos {

namespace {

// 4Ah on our own block (ES, as always, is our segment).
bool ResizeOurBlock(uint16_t paragraphs) {
  Registers r;
  r.ax = 0x4A00;
  r.bx = paragraphs;
  Int21(&r);
  return !r.carry;
}

void FreeMemory(uint16_t segment) {
  uint16_t ax = 0x4900;
  asm volatile(
      "pushw %%es\n\t"
      "movw %%bx, %%es\n\t"
      "int $0x21\n\t"
      "popw %%es"
      : "+a"(ax)
      : "b"(segment)
      : "memory", "cc");
}

struct __attribute__((packed)) ExecBlock {
  uint16_t environment;
  uint16_t tail_offset, tail_segment;
  uint16_t fcb1_offset, fcb1_segment;
  uint16_t fcb2_offset, fcb2_segment;
};

// Where EXEC's caller keeps its stack pointer: some DOS versions return
// from EXEC with every register but CS:IP changed.
__attribute__((used)) uint32_t exec_stack asm("tovrel_exec_stack");

bool Exec(const char* program, ExecBlock* block) {
  uint32_t ax = 0x4B00, bx = Near(block), dx = Near(program);
  bool failed;
  asm volatile(
      "pushl %%ebp\n\t"
      "movl %%esp, %%cs:tovrel_exec_stack\n\t"
      "int $0x21\n\t"
      "movw %%cs, %%bp\n\t"
      "movw %%bp, %%ss\n\t"  // no interrupt before the next instruction
      "movl %%cs:tovrel_exec_stack, %%esp\n\t"
      "movw %%bp, %%ds\n\t"
      "movw %%bp, %%es\n\t"
      "popl %%ebp"
      : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(failed)
      :
      : "ecx", "esi", "edi", "memory");
  return !failed;
}

}  // namespace

int RunChild(const char* program, const char* tail) {
  uint16_t keep = static_cast<uint16_t>((HeapTop() + 15) / 16);
  if (ResizeOurBlock(keep)) SetHeapLimit(uintptr_t{keep} * 16);

  uint16_t ours = OurSegment();
  ExecBlock block = {};
  block.environment = MakeChildEnvironment();
  block.tail_offset = Near(tail);
  block.fcb1_offset = 0x5C;
  block.fcb2_offset = 0x6C;
  block.tail_segment = block.fcb1_segment = block.fcb2_segment = ours;
  HoldCriticalErrorHandler();
  bool started = Exec(program, &block);
  ReleaseCriticalErrorHandler();
  if (block.environment != 0) FreeMemory(block.environment);
  if (ResizeOurBlock(0x1000)) SetHeapLimit(0x10000);
  if (!started) return -1;

  Registers r;
  r.ax = 0x4D00;  // exit code in AL, how it ended in AH
  Int21(&r);
  return r.ax;
}

}  // namespace tovrel::dos
