#include "hosts/env_command.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

TEST(EnvCommandTest, Arguments) {
  struct Case {
    const char* argument;
    bool read;
    std::string name;
    bool cleared = false;
    const char* path = nullptr;  // a PATH=... it sets
  } cases[] = {
      {"python3", true, "python3"},
      // One argument, as the kernel hands it: env looks for it whole.
      {"bash\r", true, "bash\r"},
      {"perl -w", true, "perl -w"},
      // A setting, and no program but the script itself.
      {"LANG=C perl", true, ""},
      {"", true, ""},
      {"-S perl -w", true, "perl"},
      {"-Sperl", true, "perl"},
      {"-S  LANG=C PATH=/opt/bin perl -w", true, "perl", false, "/opt/bin"},
      {"-iS perl", true, "perl", true},
      {"-S -i -u HOME -uLANG perl", true, "perl", true},
      {"-S -- perl", true, "perl"},
      {"--split-string=perl -w", true, "perl"},
      {"-S", true, ""},
      {"-S LANG=C", true, ""},
      {"-S # a comment", true, ""},
      // What GNU env would read otherwise than as plain words.
      {"-S 'my perl'", false, ""},
      {"-S perl\\_-w", false, ""},
      {"-S ${SHELL}", false, ""},
      {"-S -C /opt perl", false, ""},
      {"--ignore-environment", false, ""},
      // Options in one argument: no program, or an error.
      {"-i perl", true, "", true},
      {"-uHOME perl", true, ""},
      {"-", true, ""},
  };
  for (const Case& c : cases) {
    EnvCommand command;
    ASSERT_EQ(ReadEnvCommand(c.argument, &command), c.read) << c.argument;
    if (!c.read) continue;
    EXPECT_EQ(command.name, c.name) << c.argument;
    EXPECT_EQ(command.cleared, c.cleared) << c.argument;
    EXPECT_EQ(command.path_set, c.path != nullptr) << c.argument;
    if (c.path != nullptr) {
      EXPECT_EQ(command.path, c.path) << c.argument;
    }
  }
}

}  // namespace
}  // namespace tovrel
