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

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_REFUSAL_H_
