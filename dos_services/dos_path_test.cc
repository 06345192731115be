#include "dos_services/dos_path.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

TEST(JoinPathTest, NamesWhatDosFindsThere) {
  struct Case {
    const char* dir;
    const char* source;       // JoinPath: a directory cut off at a separator
    const char* destination;  // JoinInDirectory: a directory as typed
  };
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

}  // namespace
}  // namespace tovrel
