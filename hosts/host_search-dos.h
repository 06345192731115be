// The DOS directory search on DOS itself: the kernel's own, without the
// devices that it reports by their names.
#ifndef TOVREL_HOSTS_HOST_SEARCH_DOS_H_
#define TOVREL_HOSTS_HOST_SEARCH_DOS_H_

#include <string_view>

#include "dos_rules/dos_services.h"

namespace tovrel {

// A file named like a device is no file: the kernel opens the device for
// it (and reports devices in a search of their own names).
bool IsDevice(std::string_view path);

// DosServices::FindFirst and FindNext.
Found FindFirstOnDos(std::string_view mask, int attributes, FindRecord* record);
bool FindNextOnDos(FindRecord* record);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_HOST_SEARCH_DOS_H_
