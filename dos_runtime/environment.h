// The environment block, whose segment the PSP holds at 2Ch: NAME=VALUE
// strings, each closed by a 0, the last one by a second 0.
#ifndef TOVREL_DOS_RUNTIME_ENVIRONMENT_H_
#define TOVREL_DOS_RUNTIME_ENVIRONMENT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tovrel::dos {

// The value of the first setting called `name` (as written, in capitals).
bool GetEnvironment(std::string_view name, std::string* value);

// A copy of our environment with COPYCMD=/Y in place of any COPYCMD, so
// that copy never stops to ask before overwriting: a DOS memory block for a
// child, which the caller frees. 0 when there is no memory for it.
uint16_t MakeChildEnvironment();

}  // namespace tovrel::dos

#endif  // TOVREL_DOS_RUNTIME_ENVIRONMENT_H_
