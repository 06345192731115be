// Calls into DOS (INT 21h) from real-mode code built with g++ -m16. A .COM
// has CS = DS = ES = SS, so every near pointer is an offset into our own
// segment; other segments are reached byte by byte through FS.
#ifndef TOVREL_DOS_RUNTIME_INT21_H_
#define TOVREL_DOS_RUNTIME_INT21_H_

#include <cstddef>
#include <cstdint>

namespace tovrel::dos {

// Laid out as int21.cc reads and writes it.
struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
  bool carry = false;  // DOS reports failure with the carry flag
};

// The call, with the record's registers in and out (int21.cc).
void Int21(Registers* r) asm("tovrel_call_dos");

// The offset of a near pointer, as DS:DX and friends take it.
inline uint16_t Near(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

inline uint16_t OurSegment() {
  uint16_t segment;
  asm("movw %%ds, %0" : "=r"(segment));
  return segment;
}

inline uint8_t PeekFar(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %1, %%fs\n\tmovb %%fs:(%w2), %0"
               : "=q"(value)
               : "r"(segment), "b"(offset)
               : "memory");
  return value;
}

inline uint16_t PeekFar16(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %1, %%fs\n\tmovw %%fs:(%w2), %0"
               : "=r"(value)
               : "r"(segment), "b"(offset)
               : "memory");
  return value;
}

inline void PokeFar(uint16_t segment, uint16_t offset, uint8_t value) {
  asm volatile("movw %0, %%fs\n\tmovb %2, %%fs:(%w1)"
               :
               : "r"(segment), "b"(offset), "q"(value)
               : "memory");
}

// Standard output, handle 1: the bytes as they stand.
void WriteOut(const char* text, size_t size);

[[noreturn]] inline void Exit(uint8_t errorlevel) {
  Registers r;
  r.ax = static_cast<uint16_t>(0x4C00 | errorlevel);
  Int21(&r);
  __builtin_unreachable();
}

// Ends a run that cannot go on (no memory, a broken library promise): one
// line saying why, and errorlevel 5, the usage text's "unknown error".
[[noreturn]] void Abort(const char* line);

}  // namespace tovrel::dos

#endif  // TOVREL_DOS_RUNTIME_INT21_H_
