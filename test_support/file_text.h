// Whole files and settings for the test runners, which drive emulators
// through files they write and read back.
#ifndef TOVREL_TEST_SUPPORT_FILE_TEXT_H_
#define TOVREL_TEST_SUPPORT_FILE_TEXT_H_

#include <filesystem>
#include <string>

namespace tovrel {

// The file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);
void WriteFileText(const std::filesystem::path& path, const std::string& text);

// The environment's value of `name`, or `fallback` when it is unset or
// empty.
std::string EnvOr(const char* name, const char* fallback);
// The same, but a test cannot go on without it: throws when unset or empty.
std::string RequiredEnv(const char* name);

}  // namespace tovrel

#endif  // TOVREL_TEST_SUPPORT_FILE_TEXT_H_
