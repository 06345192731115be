// The command line of the bundled command processor: blanks and tabs
// separate words, and a double-quoted stretch belongs to one word.
#ifndef TOVREL_DOS_SERVICES_COMMAND_LINE_H_
#define TOVREL_DOS_SERVICES_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "dos_services/dos_services.h"

namespace tovrel {

std::vector<std::string> SplitCommandLine(std::string_view line);

// The command as handed over: the shown text where no path needs quotes,
// else with the paths that hold blanks or tabs in double quotes. False when
// a path holds a double quote, which no quoting carries.
bool QuoteCopyCommand(const CopyCommand& command, std::string* handed);

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_COMMAND_LINE_H_
