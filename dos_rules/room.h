// The room a copy needs on its drive, weighed before the purge deletes
// anything for it: never more counted as freed than deleting surely frees,
// never less counted as needed than the copy surely takes.
#ifndef TOVREL_DOS_RULES_ROOM_H_
#define TOVREL_DOS_RULES_ROOM_H_

#include <cstdint>

namespace tovrel {

// `size` bytes as the drive allocates them, whole units of `unit` bytes. A
// unit that is no power of two (none is, in practice) counts as the next
// one that is, which only ever asks for more; so no division is needed,
// which TOVREL.COM has no library for. Not inlined: TOVREL.COM, whose
// 64-bit arithmetic is long, keeps one copy.
[[gnu::noinline]] inline uint64_t Allocated(uint64_t size, uint64_t unit) {
  uint64_t step = 1;
  while (step < unit && step < (uint64_t(1) << 40)) step <<= 1;
  uint64_t rounded = (size + step - 1) & ~(step - 1);
  return rounded < size ? UINT64_MAX : rounded;
}

// What deleting a file frees: the blocks it holds (a sparse file holds
// fewer than its size says), and nothing while another link keeps them.
// Not inlined either.
[[gnu::noinline]] inline uint64_t FreedByDeleting(uint64_t allocated,
                                                  uint32_t links) {
  return links > 1 ? 0 : allocated;
}

// The weighing: what a copy needs against what the drive has free, with
// what the run surely frees before the copy counted in, one file at a time.
class Room {
 public:
  Room(uint64_t need, uint64_t free)
      : lacking_(need > free ? need - free : 0) {}
  void Frees(uint64_t bytes) {
    lacking_ = bytes >= lacking_ ? 0 : lacking_ - bytes;
  }
  bool Fits() const { return lacking_ == 0; }

 private:
  uint64_t lacking_;
};

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_ROOM_H_
