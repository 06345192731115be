/*
 * Builds the one-line reasons for refusing a copy, most of them by setting a path or program name
 * between two fixed pieces of text. Each line starts with a newline and ends without one, so
 * whoever prints it must end the line.
 */
#include "dos_rules/refusal.h"

namespace tovrel {

namespace {

// One builder for every line keeps TOVREL.COM small.
std::string Line(std::string_view before, std::string_view path,
                 std::string_view after) {
  // Reserving the summed length lets the three appends run without growing the string again.
  // Nothing is put between the pieces, so the callers' literals carry the spaces around the path.
  std::string line;
  line.reserve(before.size() + path.size() + after.size());
  line.append(before).append(path).append(after);
  return line;
}

}  // namespace

std::string WhyCannotBePassed(std::string_view path) {
  return Line("\nThe name ", path,
              " cannot be passed to the command processor");
}

std::string WhyDevice(std::string_view path) {
  return Line("\n", path, " names a device, not a file");
}

std::string WhyNoDirectory(std::string_view path) {
  return Line("\nThe directory ", path, " does not exist");
}

std::string WhyNotAProgram(std::string_view program) {
  return Line("\nThe command processor ", program, " is not a program");
}

// With no program found there is no name to show, so the text is fixed.
std::string WhyNoCommandProcessor() { return "\nNo command processor found"; }

std::string WhyTooLong() {
  return "\nThe copy command is too long for the command processor";
}

std::string WhyNoDosCurrentDirectory() {
  return "\nThe current directory has no DOS name";
}

std::string WhyNotFullPath(std::string_view program) {
  return Line("\nThe command processor ", program,
              " is not named by a full path");
}

std::string WhyNotAFile(std::string_view path) {
  return Line("\n", path, " is not a file");
}

std::string WhyReadOnly(std::string_view path) {
  return Line("\n", path, " is read-only");
}

// Takes the directory the copy goes to, not the file: "D:\NODE" gives "There is no room in D:\NODE
// for the copy".
std::string WhyNoRoom(std::string_view destination) {
  return Line("\nThere is no room in ", destination, " for the copy");
}

std::string WhyPathTooLong(std::string_view path) {
  return Line("\nThe path ", path, " is too long for this host");
}

std::string WhyUnreadable(std::string_view path) {
  return Line("\n", path, " cannot be read");
}

std::string WhyHidden(std::string_view path) {
  return Line("\n", path, " is a hidden or system file");
}

}  // namespace tovrel
