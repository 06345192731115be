/*
 * Checks the promise of HostSearchPattern from both sides. One test builds many DOS names and
 * demands that a name which a template takes also passes the host pattern, as judged by
 * HostMatches, a small recursive matcher. The other compares a few host patterns with their exact
 * text. Both are needed: answering "*" to every template would pass the first test.
 */
#include "dos_rules/search_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovrel {
namespace {

// How a host matches its pattern, at the least: "*" for any run of
// characters, ASCII letters without regard to case.
bool HostMatches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // The star may take nothing or the whole rest, so skip runs up to and including the size:
    // "AB*" must match "AB".
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (HostMatches(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  return !name.empty() && DosUpper(pattern[0]) == DosUpper(name[0]) &&
         HostMatches(pattern.substr(1), name.substr(1));
}

// Builds every word of up to `longest` letters, the empty one first, by extending words already in
// the list while the loop walks it. Words of full length are not extended, which ends the loop.
// Words("tX2", 3) gives 1 + 3 + 9 + 27 = 40 words.
std::vector<std::string> Words(std::string_view letters, size_t longest) {
  std::vector<std::string> words = {""};
  for (size_t start = 0; start < words.size(); ++start) {
    if (words[start].size() == longest) continue;
    for (char c : letters) words.push_back(words[start] + c);
  }
  return words;
}

TEST(SearchPatternTest, NeverHoldsBackAMatch) {
  std::vector<std::string> names;
  std::vector<std::string> bases = Words("Ab~", 4);
  // Eight-character bases, punctuation and high bytes, which the generated words of at most four
  // letters do not contain.
  for (const char* base : {"NODELIST", "NODELISX", "ABCDEFGH", "LONG~UDL",
                           "X~1", "%A&B^!()", "\xe9T\xe9", "nodelist"})
    bases.push_back(base);
  for (const std::string& base : bases) {
    if (base.empty()) continue;
    for (const std::string& ext : Words("tX2", 3)) {
      std::string name = ext.empty() ? base : base + "." + ext;
      if (IsValidDosName(name)) names.push_back(name);
    }
  }
  for (const char* text : {"*.*",
                           "*",
                           "*.",
                           ".*",
                           "*.TXT",
                           "*.T",
                           "*.TX?",
                           "*.?X?",
                           "A*.*",
                           "A?*.T*",
                           "AB",
                           "AB.",
                           "AB?",
                           "AB?.T?T",
                           "A*B.X",
                           "?B",
                           "~*.2",
                           "NODELIST.*",
                           "NODELIST.2??",
                           "NODELIST.282",
                           "NODELIST",
                           "nodelist.*",
                           "ABCDEFGHIJ.TXT",
                           "ABCDEFGH*.T",
                           "A B.T",
                           "LONG~U*.*",
                           "X~1.TXT",
                           "%A&B^!().*",
                           "\xe9T\xe9.*",
                           "\xe9*.*",
                           "A<B.*",
                           "A\"*.X"}) {
    DosTemplate pattern;
    ASSERT_TRUE(pattern.Parse(text)) << text;
    std::string host = HostSearchPattern(pattern);
    for (const std::string& name : names) {
      if (pattern.Matches(name)) {
        EXPECT_TRUE(HostMatches(host, name))
            << text << " takes " << name << ", " << host << " does not";
      }
    }
  }
}

// The exact text is compared, so a pattern that lets through more than it must fails here, as "*"
// would for "*.TXT".
TEST(SearchPatternTest, NarrowsWhereItCan) {
  struct Case {
    const char* pattern;
    const char* host;
  } cases[] = {
      {"*.TXT", "*.TXT"},
      {"*.*", "*"},
      {"NODELIST.*", "NODELIST*"},
      {"NODELIST.282", "NODELIST.282"},
      {"NODELIST", "NODELIST"},
      {"ABCDEFGHIJ.TXT", "ABCDEFGH.TXT"},  // DOS reads 8 characters
      {"AB?.T?T", "AB*"},
      {"\xe9T\xe9.TXT", "*.TXT"},  // a code page's byte ends the literal part
  };
  for (const Case& c : cases) {
    DosTemplate pattern;
    ASSERT_TRUE(pattern.Parse(c.pattern));
    EXPECT_EQ(HostSearchPattern(pattern), c.host) << c.pattern;
  }
}

}  // namespace
}  // namespace tovrel
