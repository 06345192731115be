// What the library headers call when a promise breaks, built without
// exceptions: each ends the run as running out of memory does.
#include <string>

#include "dos_runtime/int21.h"

namespace std {

[[noreturn]] void __throw_bad_alloc() {
  tovrel::dos::Abort("Not enough memory");
}
[[noreturn]] void __throw_bad_array_new_length() {
  tovrel::dos::Abort("Not enough memory");
}
[[noreturn]] void __throw_length_error(const char*) {
  tovrel::dos::Abort("Text too long");
}
[[noreturn]] void __throw_logic_error(const char*) {
  tovrel::dos::Abort("Internal error");
}
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
  tovrel::dos::Abort("Internal error");
}

}  // namespace std

extern "C" [[noreturn]] void __cxa_pure_virtual() {
  tovrel::dos::Abort("Internal error");
}

// The reference-counted std::string (cmake/dos-com.cmake) asks whether
// other threads may share a text: DOS runs none, so its counts change
// without a lock, and the atomic add it keeps for threads never runs. The
// empty text that every string starts as is the library's to define.
extern "C" {
char __libc_single_threaded = 1;
unsigned __atomic_fetch_add_4(volatile void* counter, unsigned add, int) {
  volatile unsigned* count = static_cast<volatile unsigned*>(counter);
  unsigned before = *count;
  *count = before + add;
  return before;
}
}
template std::string::size_type std::string::_Rep::_S_empty_rep_storage[];
