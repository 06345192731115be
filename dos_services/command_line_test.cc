#include "dos_services/command_line.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLineTest, Split) {
  EXPECT_EQ(SplitCommandLine("copy A B"), (Words{"copy", "A", "B"}));
  EXPECT_EQ(SplitCommandLine("  copy\tA   B  "), (Words{"copy", "A", "B"}));
  EXPECT_EQ(SplitCommandLine("copy \"C:\\my dir\\A\" B"),
            (Words{"copy", "C:\\my dir\\A", "B"}));
  EXPECT_EQ(SplitCommandLine("copy a\"b c\"d"), (Words{"copy", "ab cd"}));
  EXPECT_EQ(SplitCommandLine("copy \"\""), (Words{"copy", ""}));
  EXPECT_EQ(SplitCommandLine("copy A&B.TXT %X% !Y! ^"),
            (Words{"copy", "A&B.TXT", "%X%", "!Y!", "^"}));
  EXPECT_EQ(SplitCommandLine(""), Words{});
}

TEST(CommandLineTest, QuoteOnlyWhatNeedsIt) {
  struct Case {
    const char* source;
    const char* destination;
    const char* handed;  // null: cannot be handed over
  } cases[] = {
      {"D:\\IN\\A.TXT", "D:\\NODE", "copy D:\\IN\\A.TXT D:\\NODE"},
      {"C:\\my dir\\A.TXT", "D:\\", "copy \"C:\\my dir\\A.TXT\" D:\\"},
      {"A&B^(C).%X%", "D:\\tab\there", "copy A&B^(C).%X% \"D:\\tab\there\""},
      {"D:\\IN\\A.TXT", "", "copy D:\\IN\\A.TXT \"\""},
      {"D:\\\"IN\\A.TXT", "D:\\NODE", nullptr},
      {"D:\\IN\\A.TXT", "D:\\\"", nullptr},
  };
  for (const Case& c : cases) {
    CopyCommand command{"", c.source, c.destination};
    std::string handed;
    bool ok = QuoteCopyCommand(command, &handed);
    if (c.handed == nullptr) {
      EXPECT_FALSE(ok) << c.source;
      continue;
    }
    ASSERT_TRUE(ok) << c.source;
    EXPECT_EQ(handed, c.handed);
    // What the bundled processor reads back is the two paths unchanged.
    EXPECT_EQ(SplitCommandLine(handed),
              (Words{"copy", c.source, c.destination}));
  }
}

}  // namespace
}  // namespace tovrel
