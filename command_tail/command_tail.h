// A DOS command tail: its length and how it splits into words (blanks and
// tabs separate words, a double-quoted stretch belongs to one word). The
// start-up of TOVREL.COM and the rules of command lines both read it this
// way, so it sits below both.
#ifndef TOVREL_COMMAND_TAIL_COMMAND_TAIL_H_
#define TOVREL_COMMAND_TAIL_COMMAND_TAIL_H_

#include <cstddef>

namespace tovrel {

// The longest command tail DOS hands over or takes: the tail's 128 bytes
// hold its length, these characters and a closing carriage return.
constexpr size_t kMaxCommandTail = 126;

constexpr bool IsCommandBlank(char c) { return c == ' ' || c == '\t'; }

// Splits the `size` bytes at `text` in place as SplitCommandLine splits
// them: each word ends with a 0 written over the separator that ends it,
// or over text[size], which must be there. `words` takes a pointer to each
// word, at most size / 2 + 1 of them; returns how many.
size_t SplitCommandTail(char* text, size_t size, char** words);

}  // namespace tovrel

#endif  // TOVREL_COMMAND_TAIL_COMMAND_TAIL_H_
