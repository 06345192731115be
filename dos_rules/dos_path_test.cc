/*
 * Checks the path helpers on tables of literals: the two joins side by side, the full-path test in
 * both character widths, and the cut of a search mask. Roots, bare drive prefixes and empty
 * strings get their own rows, since there one separator changes which directory is named.
 */
#include "dos_rules/dos_path.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

TEST(JoinPathTest, NamesWhatDosFindsThere) {
  struct Case {
    const char* dir;
    const char* source;       // JoinPath: a directory cut off at a separator
    const char* destination;  // JoinInDirectory: a directory as typed
  };
  // The joins part only for "D:" and the empty directory, where JoinPath yields a root path and
  // JoinInDirectory stays in the current directory.
  const Case cases[] = {
      {"D:\\NODE", "D:\\NODE\\N.1", "D:\\NODE\\N.1"},
      {"NODE\\", "NODE\\N.1", "NODE\\N.1"},
      {"D:\\", "D:\\N.1", "D:\\N.1"},
      {"\\", "\\N.1", "\\N.1"},
      {"D:", "D:\\N.1", "D:N.1"},
      {"", "\\N.1", "N.1"},
      {"SUB/", "SUB/N.1", "SUB/N.1"},
      {"D:SUB", "D:SUB\\N.1", "D:SUB\\N.1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinPath(c.dir, "N.1"), c.source) << c.dir;
    EXPECT_EQ(JoinInDirectory(c.dir, "N.1"), c.destination) << c.dir;
  }
}

TEST(IsFullPathTest, DriveAndRootInFront) {
  struct Case {
    const char* path;
    bool full;
  };
  // A drive without a separator behind the colon still depends on that drive's current directory,
  // so "C:.\X" is not full.
  const Case cases[] = {
      {"C:\\COMMAND.COM", true},
      {"C:/COMMAND.COM", true},
      {"C:\\", true},
      {"C:", false},
      {"C:COMMAND.COM", false},
      {"\\COMMAND.COM", false},
      {"COMMAND.COM", false},
      {"", false},
      {"C:.\\X", false},
  };
  for (const Case& c : cases) {
    std::string_view narrow = c.path;
    // Widening byte by byte is right here because the rows are plain ASCII.
    std::wstring wide(narrow.begin(), narrow.end());
    EXPECT_EQ(IsFullPath(narrow), c.full) << c.path;
    EXPECT_EQ(IsFullPath(wide), c.full) << c.path;
  }
}

// The separator stays with the directory, so "D:\" leaves an empty pattern. With two separators in
// a row the cut falls behind the second.
TEST(SplitSearchMaskTest, DirectoryAsSearchedAndPattern) {
  struct Case {
    const char* mask;
    const char* dir;
    const char* pattern;
  } cases[] = {
      {"D:\\MAIL\\IN\\NODELIST.*", "D:\\MAIL\\IN\\", "NODELIST.*"},
      {"\\NAME.*", "\\", "NAME.*"},
      {"D:*.TXT", "D:", "*.TXT"},
      {"*.TXT", "", "*.TXT"},
      {"SUB/X.*", "SUB/", "X.*"},
      {"D:\\", "D:\\", ""},
      {"D:", "D:", ""},
      {"D:SUB\\X.*", "D:SUB\\", "X.*"},
      {"D:\\MAIL\\/X", "D:\\MAIL\\/", "X"},
      {"D:\\MAIL\\IN\\", "D:\\MAIL\\IN\\", ""},
      {"N", "", "N"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string_view dir, pattern;
    SplitSearchMask(c.mask, &dir, &pattern);
    EXPECT_EQ(dir, c.dir) << c.mask;
    EXPECT_EQ(pattern, c.pattern) << c.mask;
  }
}

}  // namespace
}  // namespace tovrel
