#include "command_tail/command_tail.h"

namespace tovrel {

size_t SplitCommandTail(char* text, size_t size, char** words) {
  size_t count = 0;
  size_t in = 0;
  while (true) {
    while (in < size && IsCommandBlank(text[in])) ++in;
    if (in >= size) break;
    char* word = text + in;
    char* out = word;
    bool quoted = false;
    for (; in < size && (quoted || !IsCommandBlank(text[in])); ++in) {
      if (text[in] == '"')
        quoted = !quoted;
      else
        *out++ = text[in];
    }
    // `out` never passes `in`, so the separator takes the terminator.
    ++in;
    *out = '\0';
    words[count++] = word;
  }
  return count;
}

}  // namespace tovrel
