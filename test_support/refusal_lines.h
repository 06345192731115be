// How a run ends whose copy is refused before anything is deleted: the
// line that says why and the command processor's, as the tests expect
// them on every host. One function for each reason the program gives.
#ifndef TOVREL_TEST_SUPPORT_REFUSAL_LINES_H_
#define TOVREL_TEST_SUPPORT_REFUSAL_LINES_H_

#include <string>

namespace tovrel::refused {

std::string CannotBePassed(const std::string& path);
std::string Device(const std::string& path);
std::string NoDirectory(const std::string& path);
std::string NotAProgram(const std::string& program);
std::string NoCommandProcessor();
std::string TooLong();
std::string NoDosCurrentDirectory();
std::string NotFullPath(const std::string& program);
std::string NotAFile(const std::string& path);
std::string ReadOnly(const std::string& path);
std::string NoRoom(const std::string& destination);
std::string PathTooLong(const std::string& path);
std::string Unreadable(const std::string& path);
std::string Hidden(const std::string& path);
std::string CannotStart(const std::string& program);
std::string StillBeingWritten(const std::string& path);
std::string TooLarge(const std::string& path);
// A copy that the command processor reported done but that did not arrive.
// `restored`: the lines of the files given back, between.
std::string NotCopied(const std::string& path,
                      const std::string& restored = "");

}  // namespace tovrel::refused

#endif  // TOVREL_TEST_SUPPORT_REFUSAL_LINES_H_
