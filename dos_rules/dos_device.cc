#include "dos_rules/dos_device.h"

#include <cstring>

#include "dos_rules/dos_name.h"
#include "dos_rules/dos_path.h"

namespace tovrel {

bool DeviceName(std::string_view path, char name[8]) {
  size_t end = path.size();
  while (end > 0 && IsDosSeparator(path[end - 1])) --end;
  size_t start = HasDrivePrefix(path) && end >= 2 ? 2 : 0;
  for (size_t i = start; i < end; ++i)
    if (IsDosSeparator(path[i])) start = i + 1;
  // Trailing blanks are the padding.
  std::memset(name, ' ', 8);
  size_t n = 0;
  for (size_t i = start; i < end && path[i] != '.'; ++i) {
    if (n == 8) return false;
    name[n++] = DosUpper(path[i]);
  }
  return n > 0 && name[0] != ' ';
}

bool IsStandardDevice(const char name[8]) {
  static const char kNames[] = "CON     PRN     AUX     NUL     CLOCK$  ";
  for (size_t at = 0; at + 8 < sizeof kNames; at += 8)
    if (std::memcmp(name, kNames + at, 8) == 0) return true;
  // DOS has four serial ports and three printer ports; COM5 or LPT4 is a
  // device only where a driver installs one, which the kernel's chain tells.
  char last = std::memcmp(name, "COM", 3) == 0   ? '4'
              : std::memcmp(name, "LPT", 3) == 0 ? '3'
                                                 : '0';
  return name[3] >= '1' && name[3] <= last &&
         std::memcmp(name + 4, "    ", 4) == 0;
}

}  // namespace tovrel
