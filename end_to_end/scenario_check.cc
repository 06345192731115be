/*
 * Compares what a scenario row expects with what its run left, through gtest expectations that
 * record a mismatch and let the test go on. The wanted screen is put together first, with the
 * host's own copy line in place of its marker. A DOS screen is then compared raw, or folded when
 * the wanted text holds a wildcard. Files are checked for contents, and for stamps as closely as
 * the caller asks.
 */
#include "end_to_end/scenario_check.h"

#include <gtest/gtest.h>

#include "test_support/scratch_dir.h"

namespace tovrel {

std::string FoldCrlf(const std::string& text, bool* bare_lf) {
  std::string out;
  bool bare = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // A carriage return without a line feed behind it is kept, and so shows as a mismatch.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) bare = true;
    out += text[i];
  }
  if (bare_lf != nullptr) *bare_lf = bare;
  return out;
}

std::string WantedScreen(const Scenario& s, const std::string& copied) {
  std::string want = kBanner + s.screen;
  size_t at = want.find(kCopied);
  if (at != std::string::npos) want.replace(at, kCopied.size(), copied);
  return want;
}

void ExpectScreen(const std::string& want, const std::string& got) {
  EXPECT_TRUE(ScreenMatches(want, got)) << "want:\n"
                                        << want << "\ngot:\n"
                                        << got;
}

void ExpectCrlfScreen(const std::string& want, const std::string& raw) {
  if (want.find(kAny) == std::string::npos) {
    std::string crlf;
    for (char c : want) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    EXPECT_EQ(raw, crlf) << "byte for byte, CR LF line ends";
  } else {
    ExpectScreen(want, FoldCrlf(raw));
  }
}

void ExpectFiles(const Scenario& s, const ScratchDir& dir, Stamps stamps) {
  for (const After& a : s.after) {
    EXPECT_EQ(dir.ReadFile(a.path), a.contents) << a.path;
    if (a.mtime < 0) continue;
    switch (stamps) {
      case Stamps::kExact:
        EXPECT_EQ(dir.MTime(a.path), a.mtime) << a.path;
        break;
      case Stamps::kTwoSeconds:
        // Clearing the lowest bit takes an odd second down: 1001 becomes 1000.
        EXPECT_EQ(dir.MTime(a.path), a.mtime & ~int64_t{1}) << a.path;
        break;
      case Stamps::kUntouchedOnly: {
        bool untouched = false;
        for (const Entry& e : s.setup)
          untouched |= e.path == a.path && e.contents == a.contents;
        if (untouched) {
          EXPECT_EQ(dir.MTime(a.path), a.mtime) << a.path;
        }
        break;
      }
    }
  }
  for (const std::string& path : s.gone) EXPECT_FALSE(dir.Exists(path)) << path;
}

}  // namespace tovrel
