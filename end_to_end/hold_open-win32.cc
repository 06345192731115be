// A Windows program that holds a file open for writing, as a mailer does
// while it receives it, for the tests under Wine: Wine applies Windows
// share modes between Windows programs, not to a Unix writer. It opens
// PATH for writing (every sharing allowed), says "open" on standard output,
// writes nothing, and closes it after SECONDS.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HANDLE file =
      CreateFileW(argv[1], GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::fputs("open\n", stdout);
  std::fflush(stdout);
  Sleep(DWORD(std::wcstoul(argv[2], nullptr, 10) * 1000));
  CloseHandle(file);
  return 0;
}
