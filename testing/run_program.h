// Runs a program to its end, collecting what it writes.
#ifndef TOVREL_TESTING_RUN_PROGRAM_H_
#define TOVREL_TESTING_RUN_PROGRAM_H_

#include <map>
#include <string>
#include <vector>

namespace tovrel {

struct ProgramResult {
  int exit_code = -1;  // 128 + the signal when one ended it
  std::string out;
  std::string err;
};

// `env` is laid over the test's own environment; an empty value unsets.
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::string& cwd,
                         const std::map<std::string, std::string>& env = {});

}  // namespace tovrel

#endif  // TOVREL_TESTING_RUN_PROGRAM_H_
