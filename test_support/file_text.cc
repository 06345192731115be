/*
 * Reads and writes whole files byte for byte through binary streams, and looks up environment
 * variables, RequiredEnv building on EnvOr.
 */
#include "test_support/file_text.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tovrel {

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFileText(const std::filesystem::path& path, const std::string& text) {
  // The unnamed stream closes at the end of this statement, so the bytes are flushed before a
  // caller goes on to read the file.
  std::ofstream(path, std::ios::binary) << text;
}

std::string EnvOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

std::string RequiredEnv(const char* name) {
  std::string value = EnvOr(name, "");
  if (value.empty())
    throw std::runtime_error(std::string(name) + " is not set");
  return value;
}

}  // namespace tovrel
