// Command lines for a command processor: how a copy command is handed over,
// and how the bundled command processor reads one back (blanks and tabs
// separate words, a double-quoted stretch belongs to one word).
#ifndef TOVREL_DOS_RULES_COMMAND_LINE_H_
#define TOVREL_DOS_RULES_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos_rules/dos_services.h"

namespace tovrel {

std::vector<std::string> SplitCommandLine(std::string_view line);

// The longest command tail DOS hands over or takes: the tail's 128 bytes
// hold its length, these characters and a closing carriage return.
constexpr size_t kMaxCommandTail = 126;

// Splits the `size` bytes at `text` in place as SplitCommandLine splits
// them: each word ends with a 0 written over the separator that ends it,
// or over text[size], which must be there. `words` takes a pointer to each
// word, at most size / 2 + 1 of them; returns how many.
size_t SplitCommandTail(char* text, size_t size, char** words);

// How a host's command processor must be handed a path.
struct QuoteRule {
  // Characters that no quoting carries through as themselves.
  std::string_view refused;
  bool refuse_control_characters;
  // Quote every path, not only those holding blanks or tabs.
  bool always;
};

// The copy command as handed over: "copy", then the two paths quoted by
// `rule`. When a path cannot be handed over, returns false with `why`
// saying so; the command processor must not be started then.
bool PrepareCopyCommand(const CopyCommand& command, const QuoteRule& rule,
                        std::string* handed, std::string* why);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_COMMAND_LINE_H_
