// tovrel-cmd: the command processor that tovrel runs its copy command with
// on hosts that have none of DOS's. It takes "/c" and a command line, and
// knows two commands: copy, and ver, which says the release.
#include <csignal>
#include <cstdio>
#include <string>

#include "command/copy_file.h"
#include "dos_rules/command_line.h"
#include "dos_rules/dos_name.h"
#include "hosts/dos_view.h"
#include "version.h"

int main(int argc, char** argv) {
  // A reader that has gone away must not turn a finished copy into a
  // failed one.
  signal(SIGPIPE, SIG_IGN);
  const char* version = tovrel::kVersion + 4;  // past "@(#)"
  if (argc == 2 && std::string(argv[1]) == "/?") {
    std::printf("%s command processor\n", version);
    std::puts("Usage: tovrel-cmd /c COMMAND");
    std::puts("Commands: copy SRC [DST], ver");
    return 0;
  }
  // tovrel hands the host paths of the files that its copy command names,
  // as it resolved them: "/f SOURCE TARGET" in front of "/c".
  int first = 1;
  const char* resolved[2] = {nullptr, nullptr};
  if (argc > 4 && tovrel::DosEqualNoCase(argv[1], "/f")) {
    resolved[0] = argv[2];
    resolved[1] = argv[3];
    first = 4;
  }
  if (argc <= first || !tovrel::DosEqualNoCase(argv[first], "/c")) {
    std::puts("Usage: tovrel-cmd /c COMMAND");
    return 1;
  }
  std::string line;
  for (int i = first + 1; i < argc; ++i) {
    if (i > first + 1) line += ' ';
    line += argv[i];
  }
  std::vector<std::string> words = tovrel::SplitCommandLine(line);
  if (words.empty()) return 0;
  if (words.size() == 1 && tovrel::DosEqualNoCase(words[0], "ver")) {
    std::puts(version);
    return 0;
  }
  if (!tovrel::DosEqualNoCase(words[0], "copy")) {
    std::puts("Bad command or file name");
    return 1;
  }
  words.erase(words.begin());
  int status =
      resolved[0] != nullptr
          ? tovrel::ResolvedCopyMain(resolved[0], resolved[1], words)
          : tovrel::CopyCommandMain(tovrel::DosView::FromEnvironment(), words);
  std::fflush(stdout);
  return status;
}
