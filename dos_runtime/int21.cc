// INT 21h with every register that a call takes or gives loaded from and
// stored to a Registers record: one copy in assembly, since the compiler
// spills the seven values through the stack at each use.
#include "dos_runtime/int21.h"

#include <cstddef>

namespace tovrel::dos {
static_assert(offsetof(Registers, bx) == 2 && offsetof(Registers, di) == 10 &&
              offsetof(Registers, carry) == 12);
}  // namespace tovrel::dos

// EAX holds the record's address (register arguments). DOS keeps SS:SP,
// so the address waits on the stack; the caller's EBX, ESI, EDI and EBP
// are kept whole.
asm(".section .text.tovrel_call_dos,\"ax\",@progbits\n"
    ".globl tovrel_call_dos\n"
    "tovrel_call_dos:\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  pushl %ebp\n"
    "  pushw %ax\n"
    "  movw %ax, %bp\n"
    "  movw 2(%bp), %bx\n"
    "  movw 4(%bp), %cx\n"
    "  movw 6(%bp), %dx\n"
    "  movw 8(%bp), %si\n"
    "  movw 10(%bp), %di\n"
    "  movw (%bp), %ax\n"
    "  int $0x21\n"
    "  popw %bp\n"
    "  movw %ax, (%bp)\n"
    "  movw %bx, 2(%bp)\n"
    "  movw %cx, 4(%bp)\n"
    "  movw %dx, 6(%bp)\n"
    "  movw %si, 8(%bp)\n"
    "  movw %di, 10(%bp)\n"
    "  setc 12(%bp)\n"
    "  popl %ebp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  retl\n"
    ".previous\n");
