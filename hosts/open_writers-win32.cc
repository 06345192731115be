// Windows refuses an open that denies write sharing while another handle
// has the file open for writing: a sharing violation names a writer. Wine
// applies share modes between Windows programs only; a Unix program that
// writes the file goes unseen.
#include "hosts/open_writers-win32.h"

#include <windows.h>

namespace tovrel {

PathFacts::Writing OpenForWriting(const std::wstring& path) {
  using Writing = PathFacts::Writing;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return Writing::kNo;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION ? Writing::kYes
                                                   : Writing::kCannotTell;
}

}  // namespace tovrel
