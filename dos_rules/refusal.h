// The lines that say why a copy is refused before anything is deleted. Every
// host vets the copy its own way but says the same thing for the same
// reason, so that a batch file's log reads alike everywhere.
#ifndef TOVREL_DOS_RULES_REFUSAL_H_
#define TOVREL_DOS_RULES_REFUSAL_H_

#include <string>
#include <string_view>

namespace tovrel {

std::string WhyCannotBePassed(std::string_view path);

std::string WhyDevice(std::string_view path);

std::string WhyNoDirectory(std::string_view path);

std::string WhyNotAProgram(std::string_view program);

std::string WhyNoCommandProcessor();

std::string WhyTooLong();

std::string WhyNoDosCurrentDirectory();

// A bare name would be looked for in the working directory, which may
// receive files from anywhere.
std::string WhyNotFullPath(std::string_view program);

// A directory, a FIFO or a socket where the copy would put its file.
std::string WhyNotAFile(std::string_view path);

// DOS's read-only attribute, which no copy may write over.
std::string WhyReadOnly(std::string_view path);

// A copy that the destination's drive has no room for, even with what the
// purge would free first.
std::string WhyNoRoom(std::string_view destination);

// A path that the host cannot take whole.
std::string WhyPathTooLong(std::string_view path);

// A source that the search saw but the copy may not open.
std::string WhyUnreadable(std::string_view path);

// A file that a search does not see and a copy may not write over.
std::string WhyHidden(std::string_view path);

}  // namespace tovrel

#endif  // TOVREL_DOS_RULES_REFUSAL_H_
