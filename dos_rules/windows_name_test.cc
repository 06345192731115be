/*
 * Runs two tables of UTF-16 names, one through NamesDevice and one through IsPathName, and
 * compares the answers with the expected ones. The tables set names that just meet a rule beside
 * names that just miss it.
 */
#include "dos_rules/windows_name.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrel {
namespace {

// COM9 stands against COM10, U+00B3 against U+00B4. "D:\AUX\NODE" is no device since only the last
// component counts, but "D:\CON\" is one once its closing separator is dropped.
TEST(WindowsNameTest, Devices) {
  struct Case {
    std::u16string path;
    bool device;
  } cases[] = {
      {u"AUX", true},
      {u"aux.282", true},
      {u"nul.282", true},
      {u"Con.TXT", true},
      {u"prn", true},
      {u"COM1", true},
      {u"com9.log", true},
      {u"LPT1.x.y", true},
      {u"lpt9", true},
      {u"COM\u00b9.TXT", true},
      {u"lpt\u00b3", true},
      {u"AUX .TXT", true},
      {u"NUL:", true},
      {u"NUL:stream", true},
      {u"D:\\NODE\\AUX", true},
      {u"D:\\NODE\\aux.282\\", true},
      {u"D:/node/nul.x", true},
      {u"D:NUL", true},
      {u"AUXX", false},
      {u"AU", false},
      {u"XAUX", false},
      {u"AUX_1.282", false},
      {u"COM0", false},
      {u"COM10", false},
      {u"LPT", false},
      {u"COMA", false},
      {u"COM\u00b4", false},
      {u"NODELIST.282", false},
      {u".AUX", false},
      {u"D:\\AUX\\NODE", false},
      {u"D:\\CON\\", true},
      {u"D:\\", false},
      {u"", false},
      {u"\uff41ux.282", false},  // fullwidth a: a name of its own
  };
  for (const Case& c : cases) {
    // The message narrows each UTF-16 unit to a char, so U+FF41 prints as a plain "A"; the
    // comparison uses the full string.
    EXPECT_EQ(NamesDevice(c.path), c.device)
        << std::string(c.path.begin(), c.path.end());
  }
}

// A blank or dot is refused only at the end: "A B.TXT" and ".hidden" pass, "C.TXT." does not.
TEST(WindowsNameTest, PathNames) {
  struct Case {
    std::u16string name;
    bool path_name;
  } cases[] = {
      {u"NODELIST.282", true},
      {u"longname.text", true},
      {u"A B.TXT", true},
      {u"\uff4eodelist.999", true},
      {u".hidden", true},
      {u"D.TXT ", false},
      {u"C.TXT.", false},
      {u"B*.TXT", false},
      {u"A?.TXT", false},
      {u"A:B", false},
      {u"A\"B", false},
      {u"A<B>", false},
      {u"A|B", false},
      {u"A\\B", false},
      {u"A/B", false},
      {u"A\tB", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPathName(c.name), c.path_name)
        << std::string(c.name.begin(), c.name.end());
  }
}

}  // namespace
}  // namespace tovrel
