#include "hosts/case_spellings.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovrel {
namespace {

// The DOS view takes the first twin in byte order, so the spellings must
// come in that order, each once.
TEST(CaseSpellingsTest, EverySpellingOnceInByteOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> spellings;
  } cases[] = {
      {"a1b", {"A1B", "A1b", "a1B", "a1b"}},
      {"Zz", {"ZZ", "Zz", "zZ", "zz"}},
      {"12.3", {"12.3"}},
      {"\xe9t", {"\xe9T", "\xe9t"}},  // bytes above 127 stay as they are
      {"", {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    ForEachSpelling(c.name, [&got](const std::string& s) {
      got.push_back(s);
      return true;
    });
    EXPECT_EQ(got, c.spellings) << c.name;
  }
  int seen = 0;
  ForEachSpelling("abc", [&seen](const std::string&) { return ++seen < 3; });
  EXPECT_EQ(seen, 3);
}

}  // namespace
}  // namespace tovrel
