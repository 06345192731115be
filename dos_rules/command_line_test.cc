#include "dos_rules/command_line.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

using Words = std::vector<std::string>;

// One table for both splits: the bundled command processor's and the one
// that TOVREL.COM's start-up runs over its command tail.
TEST(CommandLineTest, Split) {
  struct Case {
    std::string line;
    Words words;
  } cases[] = {
      {"copy A B", {"copy", "A", "B"}},
      {"  copy\tA   B  ", {"copy", "A", "B"}},
      {"copy \"C:\\my dir\\A\" B", {"copy", "C:\\my dir\\A", "B"}},
      {"copy a\"b c\"d", {"copy", "ab cd"}},
      {"copy \"\"", {"copy", ""}},
      {"copy A&B.TXT %X% !Y! ^", {"copy", "A&B.TXT", "%X%", "!Y!", "^"}},
      {"", {}},
      {" \t ", {}},
      {"\"", {""}},
      {"a \"b  c", {"a", "b  c"}},
      {"\"\"\"\" x\"\"", {"", "x"}},
      {"a b c d e f g h", {"a", "b", "c", "d", "e", "f", "g", "h"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;

    // In place, in a buffer exactly as long as the tail and its one byte
    // behind, as the start-up has it; the sanitizers see any overrun.
    std::vector<char> text(c.line.begin(), c.line.end());
    text.push_back('\r');
    std::vector<char*> words(c.line.size() / 2 + 1);
    size_t count = SplitCommandTail(text.data(), c.line.size(), words.data());
    ASSERT_LE(count, words.size()) << c.line;
    EXPECT_EQ(Words(words.begin(), words.begin() + count), c.words) << c.line;
  }
}

TEST(CommandLineTest, PrepareCopyCommand) {
  const QuoteRule kWhenNeeded = {"\"", false, false};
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
    CopyCommand command;
    command.source = c.source;
    command.destination = c.destination;
    std::string handed;
    std::string_view subject;
    Refusal why = PrepareCopyCommand(command, *c.rule, &handed, &subject);
    if (c.handed == nullptr) {
      EXPECT_EQ(why, Refusal::kCannotBePassed) << c.source;
      // The line names the path that cannot go.
      EXPECT_TRUE(subject == c.source || subject == c.destination) << subject;
      EXPECT_NE(subject.find_first_of("\"%\n"), subject.npos) << subject;
      continue;
    }
    ASSERT_EQ(why, Refusal::kNone) << c.source;
    EXPECT_EQ(handed, c.handed);
    // Read back, the words are the two paths unchanged.
    EXPECT_EQ(SplitCommandLine(handed),
              (Words{"copy", c.source, c.destination}));
  }
}

}  // namespace
}  // namespace tovrel
