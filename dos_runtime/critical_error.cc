#include "dos_runtime/critical_error.h"

#include <cstdint>

#include "dos_runtime/int21.h"

// Real-mode interrupt handlers: 16-bit code, IRET to whoever was
// interrupted, every register but AL (the answer to DOS) as it was.
extern "C" char tovrel_int21[], tovrel_int23[], tovrel_int24[];
asm(".section .text.handlers,\"ax\",@progbits\n"
    ".code16\n"
    "tovrel_int24:\n"
    "  movb $1, %cs:tovrel_critical_failed\n"
    "  movb $3, %al\n"  // fail the call
    "  iret\n"
    "tovrel_int23:\n"
    "  movw $0x4c05, %ax\n"
    "  int $0x21\n"
    "tovrel_int21:\n"
    "  cmpw $0x2524, %ax\n"
    "  je 1f\n"
    "  ljmp *%cs:tovrel_old_int21\n"
    "1:\n"
    "  iret\n"
    ".code16gcc\n"
    ".previous\n");

namespace tovrel::dos {

namespace {

__attribute__((used)) volatile bool critical_failed asm(
    "tovrel_critical_failed");

// DOS's INT 21h as a far pointer, offset first.
__attribute__((used)) uint16_t old_int21[2] asm("tovrel_old_int21");

void SetVector(uint8_t number, uint16_t segment, uint16_t offset) {
  asm volatile(
      "pushw %%ds\n\t"
      "movw %w2, %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "a"(0x2500 | number), "d"(offset), "r"(segment)
      : "memory", "cc");
}

}  // namespace

bool TakeCriticalError() {
  bool failed = critical_failed;
  critical_failed = false;
  return failed;
}

void InstallErrorHandlers() {
  SetVector(0x23, OurSegment(), Near(tovrel_int23));
  SetVector(0x24, OurSegment(), Near(tovrel_int24));
}

void HoldCriticalErrorHandler() {
  uint16_t ax = 0x3521, offset, segment;
  asm volatile(
      "pushw %%es\n\t"
      "int $0x21\n\t"
      "movw %%es, %w1\n\t"
      "popw %%es"
      : "+a"(ax), "=r"(segment), "=b"(offset)
      :
      : "memory", "cc");
  old_int21[0] = offset;
  old_int21[1] = segment;
  SetVector(0x21, OurSegment(), Near(tovrel_int21));
}

void ReleaseCriticalErrorHandler() {
  SetVector(0x21, old_int21[1], old_int21[0]);
}

}  // namespace tovrel::dos
