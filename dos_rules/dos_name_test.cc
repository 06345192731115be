/*
 * Pins down the 8.3 name rules of a directory search: which names are valid, what a pattern
 * matches, how results are ordered and how text is upper-cased. Bytes above 0x7F turn up in
 * several tests because they count as name characters but are not folded.
 */
#include "dos_rules/dos_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tovrel {
namespace {

// One to eight bytes, then optionally a dot and one to three more: NINECHARS fails at its ninth
// byte, A.TXTX at its fourth extension byte.
TEST(DosNameTest, ValidNames) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"A", true},
      {"NODELIST", true},
      {"NODELIST.282", true},
      {"nodelist.282", true},
      {"A.B", true},
      {"a&b^c(d).!%~", true},
      {"{x}@#$'`.-_t", true},
      {"\xe9t\xe9.txt", true},
      {"", false},
      {".", false},
      {"..", false},
      {".hidden", false},
      {"NAME.", false},
      {"NINECHARS", false},
      {"A.TXTX", false},
      {"A.B.C", false},
      {"A B", false},
      {"A+B", false},
      {"A\"B", false},
      {"A*B", false},
      {"A?B", false},
      {"A/B", false},
      {"A\\B", false},
      {"A:B", false},
      {"A;B", false},
      {"A=B", false},
      {"A,B", false},
      {"A[B", false},
      {"A|B", false},
      {"A<B", false},
      {"A\tB", false},
      {"long_name.txt", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidDosName(c.name), c.valid) << c.name;
  // The length is given because a C string would end at the NUL and be read as the valid name A.
  EXPECT_FALSE(IsValidDosName(std::string_view("A\0B", 3)));
}

// A pattern fills eight name slots and three extension slots, and what overflows is dropped, so
// NODELISTXYZ.* acts as NODELIST.*. A star fills the rest of its part, so the B in A*B.TXT is not
// compared; a question mark also matches a blank slot, so A?.TXT finds A.TXT.
TEST(DosNameTest, TemplateMatch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"NODELIST.*", "NODELIST", true},
      {"NODELIST.*", "nodelist.282", true},
      {"NODELIST.*", "NODELIS.282", false},
      {"*", "README", true},
      {"*", "README.TXT", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"A?.TXT", "A.TXT", true},
      {"A?.TXT", "AB.TXT", true},
      {"A?.TXT", "ABC.TXT", false},
      {"*.TX", "A.TXT", false},
      {"*.TX", "A.TX", true},
      {"NODELISTXYZ.*", "NODELIST.282", true},
      {"NODELISTXYZ.*", "NODELISX.282", false},
      {"A*B.TXT", "AZZZ.TXT", true},
      {"A.T*X", "A.TQQ", true},
      {"A.TXTX", "A.TXT", true},
      {"????????.???", "X", true},
      {"?", "AB", false},
      {"A", "a", true},
      {"A.TXT", "A.TXT", true},
      {"A.TXT", "A.TXU", false},
      {"\xe9.*", "\xe9.x", true},
      {"\xe9.*", "\xc9.x", false},
      {".TXT", "A.TXT", false},
  };
  for (const Case& c : cases) {
    DosTemplate t;
    ASSERT_TRUE(t.Parse(c.pattern)) << c.pattern;
    EXPECT_EQ(t.Matches(c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// Parse reports these itself: a pattern with no text or with a second dot has no slot layout.
TEST(DosNameTest, PatternsThatMatchNothing) {
  for (const char* pattern : {"", "A.B.C", "*.*.*", "..", "A..B"}) {
    DosTemplate t;
    EXPECT_FALSE(t.Parse(pattern)) << pattern;
  }
}

TEST(DosNameTest, SearchOrderIsUpperCasedBytes) {
  // A dot (0x2E) sorts below the letters, so A.TXT precedes AB; 0xE9 comes last only if bytes
  // compare as unsigned.
  std::vector<std::string> names = {"b.txt", "A.TXT", "a.txt", "_X",  "Z",
                                    "\xe9",  "AB",    "a",     "A.B", "[no]"};
  std::sort(names.begin(), names.end(), DosNameLess);
  // Upper-casing moves lower-case letters before "_" (0x5F) and "[" (0x5B)
  // stays behind "Z"; names equal but for case keep their byte order.
  std::vector<std::string> want = {"a",     "A.B", "A.TXT", "a.txt", "AB",
                                   "b.txt", "Z",   "[no]",  "_X",    "\xe9"};
  EXPECT_EQ(names, want);
}

TEST(DosNameTest, UpperCaseIsAsciiOnly) {
  std::string text = "d:\\mail\\n\xe9odelist.*~";
  DosUpperInPlace(&text);
  EXPECT_EQ(text, "D:\\MAIL\\N\xe9ODELIST.*~");
}

}  // namespace
}  // namespace tovrel
