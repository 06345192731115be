// What the library headers call when a promise breaks, built without
// exceptions: each ends the run as running out of memory does.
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
