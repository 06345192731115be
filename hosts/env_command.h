// What `env` starts when a script's "#!" line names it as the interpreter:
// the kernel hands env the rest of the line as one argument, followed by
// the script's own path.
#ifndef TOVREL_HOSTS_ENV_COMMAND_H_
#define TOVREL_HOSTS_ENV_COMMAND_H_

#include <string>
#include <string_view>

namespace tovrel {

struct EnvCommand {
  // The name env looks up on PATH (or opens, with a "/" in it), as it
  // stands: a blank or a carriage return is part of it. Empty: env starts
  // nothing that copies (it fails, or starts the script itself, which
  // names env again, for ever).
  std::string name;
  bool path_set = false;  // a PATH=... before it, in `path`
  std::string path;
  bool cleared = false;  // -i: env starts it with no PATH at all
};

// Reads env's one argument from a "#!" line, as GNU env reads it (`-S`
// splits it into words); false where it holds what this does not follow
// (quotes, escapes, variables, long options), so that what env starts is
// not known.
bool ReadEnvCommand(std::string_view argument, EnvCommand* command);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_ENV_COMMAND_H_
