// A table row's name as a test name: letters and digits, "_" for the rest.
#ifndef TOVREL_TEST_SUPPORT_CASE_NAME_H_
#define TOVREL_TEST_SUPPORT_CASE_NAME_H_

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tovrel {

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

}  // namespace tovrel

#endif  // TOVREL_TEST_SUPPORT_CASE_NAME_H_
