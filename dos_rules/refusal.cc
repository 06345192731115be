#include "dos_rules/refusal.h"

namespace tovrel {

namespace {

struct Words {
  const char* before;
  const char* after;  // nullptr: the line names no subject
};

// In the order of Refusal. One table and one builder keep TOVREL.COM small.
constexpr Words kLines[] = {
    {"", nullptr},
    {"\nThe name ", " cannot be passed to the command processor"},
    {"\nThe copy command is too long for the command processor", nullptr},
    {"\nThe current directory has no DOS name", nullptr},
    {"\nThe directory ", " does not exist"},
    {"\n", " names a device, not a file"},
    {"\n", " is not a file"},
    {"\n", " is a hidden or system file"},
    {"\n", " is read-only"},
    {"\nThe path ", " is too long for this host"},
    {"\n", " cannot be read"},
    {"\nThe command processor ", " is not named by a full path"},
    {"\nNo command processor found", nullptr},
    {"\nThe command processor ", " is not a program"},
    {"\nThe command processor ", " cannot be started"},
    {"\n", " is still being written"},
    {"\n", " is larger than the copy may write"},
    {"\nThere is no room in ", " for the copy"},
};
static_assert(sizeof kLines / sizeof kLines[0] == size_t(Refusal::kNoRoom) + 1);

}  // namespace

std::string RefusalLine(Refusal why, std::string_view subject) {
  const Words& words = kLines[size_t(why)];
  std::string line = words.before;
  if (words.after != nullptr) line.append(subject).append(words.after);
  return line;
}

}  // namespace tovrel
