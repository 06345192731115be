// Command lines for a command processor: how a copy command is handed over,
// and how the bundled command processor reads one back (blanks and tabs
// separate words, a double-quoted stretch belongs to one word).
#ifndef TOVREL_DOS_RULES_COMMAND_LINE_H_
#define TOVREL_DOS_RULES_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "command_tail/command_tail.h"
#include "dos_rules/dos_services.h"

namespace tovrel {

std::vector<std::string> SplitCommandLine(std::string_view line);

// How a host's command processor must be handed a path.
struct QuoteRule {
  // Characters that no quoting carries through as themselves.
  std::string_view refused;
  bool refuse_control_characters;
  // Quote every path, not only those holding blanks or tabs.
  bool always;
};

// The copy command as handed over: "copy", then the two paths quoted by
// `rule`. When a path cannot be handed over, returns kCannotBePassed with
// `subject` that path; the command processor must not be started then.
Refusal PrepareCopyCommand(const CopyCommand& command, const QuoteRule& rule,
                           std::string* handed, std::string_view* subject);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_COMMAND_LINE_H_
