#include "dos_rules/refusal.h"

#include <array>
#include <cstddef>
#include <utility>

namespace tovrel {

namespace {

struct Words {
  const char* before;
  const char* after;  // nullptr: the line names no subject
};

struct Line {
  Refusal why;
  Words words;
};

// Each row names its reason. The check below holds the rows in the enum's
// order, one for each reason, so that a missing, doubled or misplaced row
// does not build; the program carries only the words, in that order (one
// table and one builder keep TOVREL.COM small).
constexpr Line kKeyed[] = {
    {Refusal::kNone, {"", nullptr}},
    {Refusal::kCannotBePassed,
     {"\nThe name ", " cannot be passed to the command processor"}},
    {Refusal::kTooLong,
     {"\nThe copy command is too long for the command processor", nullptr}},
    {Refusal::kNoDosCurrentDirectory,
     {"\nThe current directory has no DOS name", nullptr}},
    {Refusal::kPathTooLong, {"\nThe path ", " is too long for this host"}},
    {Refusal::kNoDirectory, {"\nThe directory ", " does not exist"}},
    {Refusal::kDevice, {"\n", " names a device, not a file"}},
    {Refusal::kNotAFile, {"\n", " is not a file"}},
    {Refusal::kHidden, {"\n", " is a hidden or system file"}},
    {Refusal::kReadOnly, {"\n", " is read-only"}},
    {Refusal::kUnreadable, {"\n", " cannot be read"}},
    {Refusal::kNotFullPath,
     {"\nThe command processor ", " is not named by a full path"}},
    {Refusal::kNoCommandProcessor, {"\nNo command processor found", nullptr}},
    {Refusal::kNotAProgram, {"\nThe command processor ", " is not a program"}},
    {Refusal::kCannotStart, {"\nThe command processor ", " cannot be started"}},
    {Refusal::kStillBeingWritten, {"\n", " is still being written"}},
    {Refusal::kTooLarge, {"\n", " is larger than the copy may write"}},
    {Refusal::kNoRoom, {"\nThere is no room in ", " for the copy"}},
};

constexpr size_t kReasons = size_t(Refusal::kCount);

constexpr bool OneLineEachInOrder() {
  if (std::size(kKeyed) != kReasons) return false;
  for (size_t i = 0; i < kReasons; ++i) {
    if (size_t(kKeyed[i].why) != i) return false;
  }
  return true;
}
// One row for each Refusal, in the enum's order.
static_assert(OneLineEachInOrder());

template <size_t... I>
constexpr std::array<Words, kReasons> WordsOf(std::index_sequence<I...>) {
  return {kKeyed[I].words...};
}
constexpr std::array<Words, kReasons> kLines =
    WordsOf(std::make_index_sequence<kReasons>());

}  // namespace

std::string RefusalLine(Refusal why, std::string_view subject) {
  const Words& words = kLines[size_t(why)];
  std::string text = words.before;
  if (words.after != nullptr) text.append(subject).append(words.after);
  return text;
}

}  // namespace tovrel
