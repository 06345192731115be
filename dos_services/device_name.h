// The names that Windows takes for a device in every directory, whatever
// extension follows: "D:\IN\AUX.282" opens the serial port, not a file.
#ifndef TOVREL_DOS_SERVICES_DEVICE_NAME_H_
#define TOVREL_DOS_SERVICES_DEVICE_NAME_H_

#include <string_view>

namespace tovrel {

// True when the last component of `path` (trailing separators aside) is
// CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9 in either case, alone
// or before a dot, a colon or blanks. The superscript digits 1 to 3
// (U+00B9, U+00B2, U+00B3) count as digits there, as Windows counts them.
bool NamesDevice(std::u16string_view path);

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_DEVICE_NAME_H_
