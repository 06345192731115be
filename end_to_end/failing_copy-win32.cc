// A command processor for the fault tests under Wine, where cmd.exe cannot
// be steered into the failures that tovrel must survive. It takes the line
// that tovrel hands cmd.exe (... /C "copy "SOURCE" "DESTINATION"") and does
// what TOVREL_FAULT says:
//   cut    writes the first half of the source over the target, stamped as
//          the source (as Wine's copy leaves a copy that a full disk cut
//          short), and returns 1;
//   wait   writes the first half, waits until a file GO appears in the
//          target's directory, and returns 1 (the window for a Ctrl-C);
//   cut-0  the same, and returns 0, as a DOS copy does;
//   none   writes nothing and returns 1;
//   grow   copies the source whole, then appends to it, as a writer still
//          at work after the copy read it, and returns 0.
#include <windows.h>

#include <string>

namespace {

// The next double-quoted stretch of `line` from `*at` on.
std::wstring Quoted(const std::wstring& line, size_t* at) {
  size_t open = line.find(L'"', *at);
  if (open == std::wstring::npos) return L"";
  size_t close = line.find(L'"', open + 1);
  if (close == std::wstring::npos) return L"";
  *at = close + 1;
  return line.substr(open + 1, close - open - 1);
}

bool WriteHalf(const std::wstring& source, const std::wstring& target) {
  HANDLE in = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ,
                          nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  FILETIME written;
  std::string data;
  DWORD got = 0;
  bool read =
      GetFileSizeEx(in, &size) && GetFileTime(in, nullptr, nullptr, &written);
  if (read) {
    data.resize(size_t(size.QuadPart / 2));
    read = ReadFile(in, data.data(), DWORD(data.size()), &got, nullptr);
  }
  CloseHandle(in);
  if (!read) return false;
  HANDLE out = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool done = WriteFile(out, data.data(), got, &put, nullptr) &&
              SetFileTime(out, nullptr, nullptr, &written);
  CloseHandle(out);
  return done;
}

}  // namespace

int main() {
  std::wstring line = GetCommandLineW();
  size_t at = line.find(L"copy \"");
  if (at == std::wstring::npos) return 2;
  at += 4;
  std::wstring source = Quoted(line, &at);
  std::wstring target = Quoted(line, &at);
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    target += L"\\" + source.substr(source.find_last_of(L"\\/") + 1);
  wchar_t fault[16] = {};
  GetEnvironmentVariableW(L"TOVREL_FAULT", fault, 16);
  std::wstring mode = fault;
  if (mode == L"grow") {
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) return 1;
    HANDLE h = CreateFileW(source.c_str(), FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    DWORD put = 0;
    bool grown = h != INVALID_HANDLE_VALUE &&
                 WriteFile(h, "more", 4, &put, nullptr) && put == 4;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return grown ? 0 : 1;
  }
  if (mode == L"none") return 1;
  if (!WriteHalf(source, target)) return 1;
  if (mode == L"wait") {
    std::wstring go = target.substr(0, target.find_last_of(L"\\/") + 1) + L"GO";
    while (GetFileAttributesW(go.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(50);
    return 1;
  }
  return mode == L"cut-0" ? 0 : 1;
}
