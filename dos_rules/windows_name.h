// File names that a Windows path does not reach as the file: the names of
// devices, which every directory has ("D:\IN\AUX.282" opens the serial
// port), and names that a path cannot spell.
#ifndef TOVREL_DOS_RULES_WINDOWS_NAME_H_
#define TOVREL_DOS_RULES_WINDOWS_NAME_H_

#include <string_view>

namespace tovrel {

// True when the last component of `path` (trailing separators aside) is
// CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9 in either case, alone
// or before a dot, a colon or blanks. The superscript digits 1 to 3
// (U+00B9, U+00B2, U+00B3) count as digits there, as Windows counts them.
bool NamesDevice(std::u16string_view path);

// True when a path can name a directory entry called `name`: none of the
// characters that Windows forbids in a name (controls and "*:<>?|\/), and
// no dot or blank at the end, which a path loses. A volume may still hold
// other names (Wine shows the host's own); cmd.exe's copy, which opens a
// file by its long name even when handed the short one, cannot copy them.
bool IsPathName(std::u16string_view name);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_WINDOWS_NAME_H_
