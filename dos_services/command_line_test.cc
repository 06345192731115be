/*
 * Checks the splitting of command lines and the building of copy commands against tables of
 * expected text. Each command that is accepted is also split again, so that quoting and splitting
 * must agree on where a path begins and ends.
 */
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
  // Quotes inside a word join its pieces, and the blank between them stays: one word, ab cd.
  EXPECT_EQ(SplitCommandLine("copy a\"b c\"d"), (Words{"copy", "ab cd"}));
  EXPECT_EQ(SplitCommandLine("copy \"\""), (Words{"copy", ""}));
  // The splitter gives these characters no meaning; only blanks, tabs and double quotes count.
  EXPECT_EQ(SplitCommandLine("copy A&B.TXT %X% !Y! ^"),
            (Words{"copy", "A&B.TXT", "%X%", "!Y!", "^"}));
  EXPECT_EQ(SplitCommandLine(""), Words{});
}

TEST(CommandLineTest, PrepareCopyCommand) {
  const QuoteRule kWhenNeeded = {"\"", false, false};
  // In the cases below this rule quotes paths that hold no blank, and refuses a percent sign or a
  // line feed.
  const QuoteRule kAlways = {"\"%", true, true};
  struct Case {
    const QuoteRule* rule;
    const char* source;
    const char* destination;
    const char* handed;  // null: refused
  } cases[] = {
      {&kWhenNeeded, "D:\\IN\\A.TXT", "D:\\NODE",
       "copy D:\\IN\\A.TXT D:\\NODE"},
      {&kWhenNeeded, "C:\\my dir\\A.TXT", "D:\\",
       "copy \"C:\\my dir\\A.TXT\" D:\\"},
      {&kWhenNeeded, "A&B^(C).%X%", "D:\\tab\there",
       "copy A&B^(C).%X% \"D:\\tab\there\""},
      {&kWhenNeeded, "D:\\IN\\A.TXT", "", "copy D:\\IN\\A.TXT \"\""},
      {&kWhenNeeded, "D:\\\"IN\\A.TXT", "D:\\NODE", nullptr},
      {&kWhenNeeded, "D:\\IN\\A.TXT", "D:\\\"", nullptr},
      {&kAlways, "Z:\\IN\\A&B^(C).!", "Z:\\NODE",
       "copy \"Z:\\IN\\A&B^(C).!\" \"Z:\\NODE\""},
      {&kAlways, "Z:\\IN\\%PATH%.TXT", "Z:\\NODE", nullptr},
      {&kAlways, "Z:\\IN\\A.TXT", "Z:\\NO\nDE", nullptr},
  };
  for (const Case& c : cases) {
    CopyCommand command{"", c.source, c.destination, ""};
    std::string handed, why;
    bool ok = PrepareCopyCommand(command, *c.rule, &handed, &why);
    // A refusal must also give its reason in `why`; the text in `handed` is not checked then.
    if (c.handed == nullptr) {
      EXPECT_FALSE(ok) << c.source;
      EXPECT_NE(why.find("cannot be passed to the command processor"),
                std::string::npos);
      continue;
    }
    // A failure here ends the whole test, so later cases do not run.
    ASSERT_TRUE(ok) << c.source;
    EXPECT_EQ(why, "");
    EXPECT_EQ(handed, c.handed);
    // Read back, the words are the two paths unchanged.
    EXPECT_EQ(SplitCommandLine(handed),
              (Words{"copy", c.source, c.destination}));
  }
}

}  // namespace
}  // namespace tovrel
