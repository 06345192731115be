// The exact conversions between host names and DOS bytes, with the host's
// own code page services (run under Windows or Wine). Rows for one code
// page run only where it is the active one.
#include <windows.h>

#include <cstdio>
#include <string>

#include "hosts/host_text-win32.h"

namespace {

constexpr UINT kEveryPage = 0;

struct Row {
  UINT page;
  std::wstring wide;
  const char* bytes;  // null: no exact form
};

std::string Show(std::wstring_view wide) {
  std::string shown;
  for (wchar_t c : wide) {
    char unit[8];
    std::snprintf(unit, sizeof unit, "\\u%04x", unsigned(c));
    shown += unit;
  }
  return shown;
}

}  // namespace

int main() {
  const UINT page = GetACP();
  const std::wstring lone_surrogate = {L'a', wchar_t(0xd800), L'b'};
  // Each refused name is one that best fit would turn into another.
  const Row to_dos[] = {
      {kEveryPage, L"NODELIST.282", "NODELIST.282"},
      {kEveryPage, L"", ""},
      {kEveryPage, lone_surrogate, nullptr},
      {1252, L"\uff4eodelist.999", nullptr},  // fullwidth n, not "n"
      {1252, L"\u0141odz.txt", nullptr},      // L with stroke, not "L"
      {1252, L"\u221e.txt", nullptr},         // infinity, not "8"
      {1252, L"..\uff3cx", nullptr},          // fullwidth "\\", no separator
      {1252, L"a\u2215b", nullptr},           // division slash, not "/"
      {1252, L"\u00e9t\u00e9.txt", "\xe9t\xe9.txt"},
      {CP_UTF8, L"\uff4eodelist.999", "\xef\xbd\x8eodelist.999"},
      {932, L"\uff4eodelist.999", "\x82\x8eodelist.999"},
  };
  const Row to_host[] = {
      {kEveryPage, L"D:\\NODE\\NODELIST.282", "D:\\NODE\\NODELIST.282"},
      {1252, L"\u00e9t\u00e9.txt", "\xe9t\xe9.txt"},
      {CP_UTF8, L"", "\xff.txt"},      // no UTF-8
      {CP_UTF8, L"", "\xc3"},          // cut short
      {CP_UTF8, L"", "\xc0\xae.txt"},  // an overlong "."
  };
  // The characters without an exact form become double quotes.
  const Row to_argument[] = {
      {kEveryPage, L"d:\\node\\", "d:\\node\\"},
      {kEveryPage, lone_surrogate, "a\"b"},
      {1252, L"d:\\\uff4eode", "d:\\\"ode"},
      {1252, L"\u00e9\U0001f600.txt", "\xe9\".txt"},  // one per character
  };
  int failures = 0, ran = 0;
  for (const Row& row : to_dos) {
    if (row.page != kEveryPage && row.page != page) continue;
    ++ran;
    std::string bytes;
    bool exact = tovrel::ToDosText(row.wide, &bytes);
    if (exact != (row.bytes != nullptr) || (exact && bytes != row.bytes)) {
      std::printf("ToDosText(%s): %s\n", Show(row.wide).c_str(),
                  exact ? bytes.c_str() : "refused");
      ++failures;
    }
  }
  for (const Row& row : to_host) {
    if (row.page != kEveryPage && row.page != page) continue;
    ++ran;
    std::wstring wide;
    bool exact = tovrel::ToHostText(row.bytes, &wide);
    bool want = !row.wide.empty() || *row.bytes == '\0';
    if (exact != want || (exact && wide != row.wide)) {
      std::printf("ToHostText(%s): %s\n", row.bytes,
                  exact ? Show(wide).c_str() : "refused");
      ++failures;
    }
  }
  for (const Row& row : to_argument) {
    if (row.page != kEveryPage && row.page != page) continue;
    ++ran;
    std::string bytes = tovrel::ToDosArgument(row.wide);
    if (bytes != row.bytes) {
      std::printf("ToDosArgument(%s): %s\n", Show(row.wide).c_str(),
                  bytes.c_str());
      ++failures;
    }
  }
  std::printf("code page %u: %d rows, %d failed\n", page, ran, failures);
  return failures == 0 ? 0 : 1;
}
