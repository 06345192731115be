// Start-up and end of TOVREL.COM. DOS enters at 100h with CS = DS = ES =
// SS = the PSP's segment and the stack at the top of the segment; the
// command tail waits at 80h.
#include <cstdint>

#include "dos_runtime/int21.h"

extern "C" char __bss_start[], __bss_end[];
extern "C" void (*__init_array_start[])();
extern "C" void (*__init_array_end[])();

// The program's main(), which C++ does not let us call by its name.
extern "C" int ProgramMain(int argc, char** argv) asm("main");

extern "C" [[noreturn]] void TovrelStart();

// The code is 32-bit code under operand-size prefixes: the upper half of
// ESP must be 0, and string instructions count upwards.
asm(".section .text.start,\"ax\",@progbits\n"
    ".globl _start\n"
    "_start:\n"
    "  cld\n"
    "  movzwl %sp, %esp\n"
    "  andl $-4, %esp\n"
    "  calll TovrelStart\n"
    ".previous\n");

namespace tovrel::dos {

namespace {

// The longest command tail DOS hands over; the rest of the 128 bytes at
// 80h are its length and its closing carriage return.
constexpr int kMaxTail = 126;

char tail_text[kMaxTail + 1];
char* arguments[kMaxTail / 2 + 3];
char program_name[] = "TOVREL";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks and tabs separate arguments; a double-quoted stretch belongs to
// one argument, without its quotes. Split in place.
int SplitTail() {
  const volatile uint8_t* tail = reinterpret_cast<uint8_t*>(0x80);
  int size = tail[0];
  if (size > kMaxTail) size = kMaxTail;
  for (int i = 0; i < size; ++i) tail_text[i] = static_cast<char>(tail[1 + i]);
  // The tail ends at its carriage return, whatever its length byte says.
  int end = 0;
  while (end < size && tail_text[end] != '\r') ++end;

  int argc = 0;
  arguments[argc++] = program_name;
  int in = 0;
  while (true) {
    while (in < end && IsBlank(tail_text[in])) ++in;
    if (in >= end) break;
    char* word = tail_text + in;
    char* out = word;
    bool quoted = false;
    for (; in < end && (quoted || !IsBlank(tail_text[in])); ++in) {
      if (tail_text[in] == '"')
        quoted = !quoted;
      else
        *out++ = tail_text[in];
    }
    // The separator, or the byte behind the tail, takes the terminator:
    // `out` never passes `in`.
    ++in;
    *out = '\0';
    arguments[argc++] = word;
  }
  arguments[argc] = nullptr;
  return argc;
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
  for (void (**ctor)() = __init_array_start; ctor != __init_array_end; ++ctor)
    (*ctor)();
  int argc = SplitTail();
  Exit(static_cast<uint8_t>(ProgramMain(argc, arguments)));
}
