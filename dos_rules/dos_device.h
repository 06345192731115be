// DOS device names. DOS opens the device for any path whose last name part
// (before the dot) is a device's name, whatever the extension and the
// directory: "D:\IN\AUX.282" is the serial port.
#ifndef TOVREL_DOS_RULES_DOS_DEVICE_H_
#define TOVREL_DOS_RULES_DOS_DEVICE_H_

#include <string_view>

namespace tovrel {

// The name part of the last component of `path` (trailing separators and a
// drive prefix aside: what comes before its first dot, less trailing
// blanks) as a device header holds a name: 8 characters, upper case,
// blank-padded. False when no device can have it: empty or too long.
bool DeviceName(std::string_view path, char name[8]);

// True for the names that DOS itself reserves for its devices: CON, PRN,
// AUX, NUL, CLOCK$, COM1 to COM4 and LPT1 to LPT3. Any other device is
// one that the kernel's device chain holds.
bool IsStandardDevice(const char name[8]);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_DOS_DEVICE_H_
