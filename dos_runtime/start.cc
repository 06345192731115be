// Start-up and end of TOVREL.COM. DOS enters at 100h with CS = DS = ES =
// SS = the PSP's segment; the command tail waits at 80h.
#include <cstdint>

#include "command_tail/command_tail.h"
#include "dos_runtime/critical_error.h"
#include "dos_runtime/int21.h"

extern "C" char __bss_start[], __bss_end[];
extern "C" void (*__init_array_start[])();
extern "C" void (*__init_array_end[])();

// The program's main(), which C++ does not let us call by its name.
extern "C" int ProgramMain(int argc, char** argv) asm("main");

extern "C" [[noreturn]] void TovrelStart();

// The processor is checked first, with instructions that an 8086 and a
// 286 run too: FLAGS bits 12 to 15 are always set on an 8086 (and 186) and
// always clear on a 286 in real mode; a 386 keeps what is written there.
// The rest is 32-bit code under operand-size prefixes: the upper half of
// ESP must be 0, and string instructions count upwards. The stack lies
// below the heap, so that the memory above the heap can be given back
// while the command processor runs.
asm(".section .text.start,\"ax\",@progbits\n"
    ".globl _start\n"
    ".code16\n"
    "_start:\n"
    "  pushfw\n"
    "  pushfw\n"
    "  popw %ax\n"
    "  andw $0x0fff, %ax\n"
    "  pushw %ax\n"
    "  popfw\n"
    "  pushfw\n"
    "  popw %ax\n"
    "  andw $0xf000, %ax\n"
    "  cmpw $0xf000, %ax\n"
    "  je 1f\n"
    "  movw $0xf000, %ax\n"
    "  pushw %ax\n"
    "  popfw\n"
    "  pushfw\n"
    "  popw %ax\n"
    "  popfw\n"
    "  testw $0xf000, %ax\n"
    "  jnz 2f\n"
    "1:\n"
    "  movw $tovrel_not_386, %dx\n"
    "  movb $0x09, %ah\n"
    "  int $0x21\n"
    "  movw $0x4c05, %ax\n"
    "  int $0x21\n"
    "tovrel_not_386:\n"
    "  .ascii \"\\r\\nTOVREL.COM needs a 386 or later\\r\\n$\"\n"
    ".code16gcc\n"
    "2:\n"
    "  cld\n"
    "  movl $__stack_top, %esp\n"
    "  calll TovrelStart\n"
    ".previous\n");

namespace tovrel::dos {

namespace {

char tail_text[kMaxCommandTail + 1];
char* arguments[kMaxCommandTail / 2 + 3];
char program_name[] = "TOVREL";

int SplitTail() {
  const volatile uint8_t* tail = reinterpret_cast<uint8_t*>(0x80);
  size_t size = tail[0];
  if (size > kMaxCommandTail) size = kMaxCommandTail;
  for (size_t i = 0; i < size; ++i)
    tail_text[i] = static_cast<char>(tail[1 + i]);
  // The tail ends at its carriage return, whatever its length byte says.
  size_t end = 0;
  while (end < size && tail_text[end] != '\r') ++end;
  size_t argc = 1 + SplitCommandTail(tail_text, end, arguments + 1);
  arguments[0] = program_name;
  arguments[argc] = nullptr;
  return static_cast<int>(argc);
}

// A .COM owns all free memory when it starts; give back everything past
// our 64 KB so that the command processor has room to run.
void ShrinkToOneSegment() {
  Registers r;
  r.ax = 0x4A00;
  r.bx = 0x1000;  // paragraphs: 64 KB
  Int21(&r);
  if (r.carry) Abort("Not enough memory");
}

}  // namespace

void WriteOut(const char* text, size_t size) {
  Registers r;
  r.ax = 0x4000;
  r.bx = 1;
  r.cx = static_cast<uint16_t>(size);
  r.dx = Near(text);
  Int21(&r);
}

void Abort(const char* line) {
  size_t size = 0;
  while (line[size] != '\0') ++size;
  WriteOut("\r\n", 2);
  WriteOut(line, size);
  WriteOut("\r\n", 2);
  Exit(5);
}

}  // namespace tovrel::dos

extern "C" __attribute__((used)) void TovrelStart() {
  using namespace tovrel::dos;
  for (char* p = __bss_start; p != __bss_end; ++p)
    *static_cast<volatile char*>(p) = 0;
  ShrinkToOneSegment();
  InstallErrorHandlers();
  for (void (**ctor)() = __init_array_start; ctor != __init_array_end; ++ctor)
    (*ctor)();
  int argc = SplitTail();
  Exit(static_cast<uint8_t>(ProgramMain(argc, arguments)));
}
