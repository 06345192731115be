// Windows gives a file's allocation on disk, and for a compressed or a
// sparse file the bytes it really holds. Two things it does not tell: which
// blocks ReFS shares between block clones, and, under Wine, anything of the
// Unix file system below (every figure there is the size the file would
// take uncompressed and unshared, and a Unix symbolic link is no reparse
// point).
#include "hosts/freed_room-win32.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace tovrel {

namespace {

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

uint64_t FreedByDeletingName(HANDLE file, const std::wstring& path,
                             DWORD attributes) {
  // A link: deleting it leaves the file it names.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || UnderWine()) return 0;
  wchar_t system[MAX_PATH + 1];
  if (!GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr,
                                     nullptr, system, MAX_PATH + 1) ||
      std::wcscmp(system, L"ReFS") == 0)
    return 0;
  FILE_STANDARD_INFO standard;
  if (!GetFileInformationByHandleEx(file, FileStandardInfo, &standard,
                                    sizeof standard))
    return 0;
  uint64_t allocated = uint64_t(standard.AllocationSize.QuadPart);
  if ((attributes & (FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_SPARSE_FILE)) ==
      0)
    return allocated;
  DWORD high = 0;
  DWORD low = GetCompressedFileSizeW(path.c_str(), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return 0;
  return std::min(allocated, uint64_t(high) << 32 | low);
}

}  // namespace tovrel
