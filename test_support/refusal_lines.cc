/*
 * Builds the exact text expected when a copy is refused. The functions put their path or program
 * name unchanged into a fixed sentence, and Because frames it with a leading newline and the
 * closing kCouldNotLoad line. NotCopied assembles its text itself, since other lines may stand
 * between its reason and that ending.
 */
#include "test_support/refusal_lines.h"

#include "test_support/screen_lines.h"

namespace tovrel::refused {

namespace {

// `line` comes without newlines at either end: the one before it is added here, and the one after
// it is the first character of kCouldNotLoad. NoCommandProcessor thus gives "\nNo command
// processor found\nCouldn't load command processor\n".
std::string Because(const std::string& line) {
  return "\n" + line + kCouldNotLoad;
}

}  // namespace

std::string CannotBePassed(const std::string& path) {
  return Because("The name " + path +
                 " cannot be passed to the command processor");
}
std::string Device(const std::string& path) {
  return Because(path + " names a device, not a file");
}
std::string NoDirectory(const std::string& path) {
  return Because("The directory " + path + " does not exist");
}
std::string NotAProgram(const std::string& program) {
  return Because("The command processor " + program + " is not a program");
}
std::string NoCommandProcessor() {
  return Because("No command processor found");
}
std::string TooLong() {
  return Because("The copy command is too long for the command processor");
}
std::string NoDosCurrentDirectory() {
  return Because("The current directory has no DOS name");
}
std::string NotFullPath(const std::string& program) {
  return Because("The command processor " + program +
                 " is not named by a full path");
}
std::string NotAFile(const std::string& path) {
  return Because(path + " is not a file");
}
std::string ReadOnly(const std::string& path) {
  return Because(path + " is read-only");
}
std::string NoRoom(const std::string& destination) {
  return Because("There is no room in " + destination + " for the copy");
}
std::string PathTooLong(const std::string& path) {
  return Because("The path " + path + " is too long for this host");
}
std::string Unreadable(const std::string& path) {
  return Because(path + " cannot be read");
}
std::string Hidden(const std::string& path) {
  return Because(path + " is a hidden or system file");
}
// `restored` is joined without a separator, so it must begin with a newline and not end with one,
// as text from Restored does; empty, it leaves the same shape as Because.
std::string NotCopied(const std::string& path, const std::string& restored) {
  return "\nNot copied: " + path + restored + kCouldNotLoad;
}

std::string CannotStart(const std::string& program) {
  return Because("The command processor " + program + " cannot be started");
}
std::string StillBeingWritten(const std::string& path) {
  return Because(path + " is still being written");
}
std::string TooLarge(const std::string& path) {
  return Because(path + " is larger than the copy may write");
}

}  // namespace tovrel::refused
