// Host names in UTF-16 and the bytes that the driver sees, in the active
// code page. A conversion is exact or fails: Windows's best-fit mapping
// would give a file the name of another (a fullwidth letter read as its
// ASCII look-alike), so a name that does not come back to itself has no
// DOS name.
#ifndef TOVREL_HOSTS_HOST_TEXT_WIN32_H_
#define TOVREL_HOSTS_HOST_TEXT_WIN32_H_

#include <string>
#include <string_view>

namespace tovrel {

bool ToDosText(std::wstring_view wide, std::string* bytes);
bool ToHostText(std::string_view bytes, std::wstring* wide);

// UTF-8, exact both ways: how a host name goes through the driver's
// records unchanged where it needs not be shown.
bool ToUtf8(std::wstring_view wide, std::string* bytes);
bool FromUtf8(std::string_view bytes, std::wstring* wide);

// An argument as the driver sees it: each character that has no exact form
// becomes a double quote, which no file name holds and which is never
// handed to the command processor, so the argument names nothing.
std::string ToDosArgument(std::wstring_view wide);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_HOST_TEXT_WIN32_H_
