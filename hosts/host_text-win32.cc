/*
 * Converts text between the host's UTF-16 and bytes, in the process's ANSI code page or in UTF-8.
 * Narrow and Widen each call the Windows converter twice, to measure and then to fill, and the
 * functions below pair them to compare the way back with the input. After a false return the
 * output may still hold an inexact result.
 */
#include "hosts/host_text-win32.h"

#include <windows.h>

namespace tovrel {

namespace {

bool Narrow(UINT page, std::wstring_view wide, std::string* bytes) {
  bytes->clear();
  // The converter returns 0 for no input, which would read as a failure below.
  if (wide.empty()) return true;
  // UTF-8 takes neither the flag nor the report of a default character;
  // the way back below finds its replacements instead.
  DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  BOOL* report = page == CP_UTF8 ? nullptr : &defaulted;
  int size = int(wide.size());
  int n = WideCharToMultiByte(page, flags, wide.data(), size, nullptr, 0,
                              nullptr, report);
  if (n <= 0 || defaulted) return false;
  bytes->resize(size_t(n));
  return WideCharToMultiByte(page, flags, wide.data(), size, bytes->data(), n,
                             nullptr, report) == n &&
         !defaulted;
}

bool Widen(UINT page, std::string_view bytes, std::wstring* wide) {
  wide->clear();
  if (bytes.empty()) return true;
  int size = int(bytes.size());
  int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size,
                              nullptr, 0);
  if (n <= 0) return false;
  wide->resize(size_t(n));
  return MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, bytes.data(), size,
                             wide->data(), n) == n;
}

}  // namespace

bool ToDosText(std::wstring_view wide, std::string* bytes) {
  UINT page = GetACP();
  std::wstring back;
  return Narrow(page, wide, bytes) && Widen(page, *bytes, &back) &&
         back == wide;
}

// Two byte sequences of a double-byte code page can decode to one character; the one that the way
// back does not yield is refused.
bool ToHostText(std::string_view bytes, std::wstring* wide) {
  UINT page = GetACP();
  std::string back;
  return Widen(page, bytes, wide) && Narrow(page, *wide, &back) &&
         back == bytes;
}

bool ToUtf8(std::wstring_view wide, std::string* bytes) {
  std::wstring back;
  return Narrow(CP_UTF8, wide, bytes) && Widen(CP_UTF8, *bytes, &back) &&
         back == wide;
}

// Needs no way back: malformed bytes fail, and valid UTF-8 spells each character one way.
bool FromUtf8(std::string_view bytes, std::wstring* wide) {
  return Widen(CP_UTF8, bytes, wide);
}

// Never fails: each character the code page lacks becomes one double quote, which no Windows file
// name holds. Under page 1252, "aЖb" gives a"b.
std::string ToDosArgument(std::wstring_view wide) {
  std::string bytes;
  if (ToDosText(wide, &bytes)) return bytes;
  bytes.clear();
  for (size_t i = 0; i < wide.size();) {
    // One character: a surrogate pair, or one unit.
    size_t n = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() &&
                       IS_LOW_SURROGATE(wide[i + 1])
                   ? 2
                   : 1;
    std::string one;
    bytes += ToDosText(wide.substr(i, n), &one) ? one : "\"";
    i += n;
  }
  return bytes;
}

}  // namespace tovrel
