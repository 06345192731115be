// The lines that say why a copy is refused before anything is deleted. Every
// host vets the copy its own way but says the same thing for the same
// reason, so that a batch file's log reads alike everywhere.
#ifndef TOVREL_DOS_SERVICES_REFUSAL_H_
#define TOVREL_DOS_SERVICES_REFUSAL_H_

#include <string>
#include <string_view>

namespace tovrel {

inline std::string WhyCannotBePassed(std::string_view path) {
  return "\nThe name " + std::string(path) +
         " cannot be passed to the command processor";
}

inline std::string WhyDevice(std::string_view path) {
  return "\n" + std::string(path) + " names a device, not a file";
}

inline std::string WhyNoDirectory(std::string_view path) {
  return "\nThe directory " + std::string(path) + " does not exist";
}

inline std::string WhyNotAProgram(std::string_view program) {
  return "\nThe command processor " + std::string(program) +
         " is not a program";
}

inline std::string WhyNoCommandProcessor() {
  return "\nNo command processor found";
}

inline std::string WhyTooLong() {
  return "\nThe copy command is too long for the command processor";
}

inline std::string WhyNoDosCurrentDirectory() {
  return "\nThe current directory has no DOS name";
}

// A bare name would be looked for in the working directory, which may
// receive files from anywhere.
inline std::string WhyNotFullPath(std::string_view program) {
  return "\nThe command processor " + std::string(program) +
         " is not named by a full path";
}

// A directory, a FIFO or a socket where the copy would put its file.
inline std::string WhyNotAFile(std::string_view path) {
  return "\n" + std::string(path) + " is not a file";
}

// DOS's read-only attribute, which no copy may write over.
inline std::string WhyReadOnly(std::string_view path) {
  return "\n" + std::string(path) + " is read-only";
}

// A path that the host cannot take whole.
inline std::string WhyPathTooLong(std::string_view path) {
  return "\nThe path " + std::string(path) + " is too long for this host";
}

// A source that the search saw but the copy may not open.
inline std::string WhyUnreadable(std::string_view path) {
  return "\n" + std::string(path) + " cannot be read";
}

// A file that a search does not see and a copy may not write over.
inline std::string WhyHidden(std::string_view path) {
  return "\n" + std::string(path) + " is a hidden or system file";
}

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_REFUSAL_H_
