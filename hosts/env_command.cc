#include "hosts/env_command.h"

#include <vector>

namespace tovrel {

namespace {

// The words of an `-S` string, split at blanks and tabs; false where it
// holds what GNU env would read otherwise than as plain words.
bool SplitWords(std::string_view text, std::vector<std::string_view>* words) {
  if (text.find_first_of("'\"\\$") != text.npos) return false;
  size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != text.npos) {
    size_t end = text.find_first_of(" \t", at);
    if (end == text.npos) end = text.size();
    if (text[at] == '#') break;  // a comment to the end
    words->push_back(text.substr(at, end - at));
    at = end;
  }
  return true;
}

// env's options and settings in `words`, then the program's name.
bool ReadWords(const std::vector<std::string_view>& words, EnvCommand* c) {
  size_t i = 0;
  for (; i < words.size() && words[i].starts_with('-'); ++i) {
    std::string_view w = words[i];
    if (w == "--") {
      ++i;
      break;
    }
    if (w == "-i" || w == "-") {
      c->cleared = true;
    } else if (w == "-v") {
      // only says what env does
    } else if (w == "-u") {
      ++i;  // the name it unsets
    } else if (!w.starts_with("-u")) {
      return false;
    }
  }
  for (; i < words.size() && words[i].find('=') != words[i].npos; ++i) {
    if (words[i].starts_with("PATH=")) {
      c->path_set = true;
      c->path = words[i].substr(5);
    }
  }
  if (i < words.size()) c->name = words[i];
  return true;
}

}  // namespace

bool ReadEnvCommand(std::string_view argument, EnvCommand* command) {
  *command = {};
  // One argument: a setting (a "=" in it) leaves env nothing to start but
  // the script.
  if (!argument.starts_with('-')) {
    if (argument.find('=') == argument.npos) command->name = argument;
    return true;
  }
  std::string_view rest;
  if (argument.starts_with("--split-string=")) {
    rest = argument.substr(15);
  } else if (argument.starts_with("--")) {
    return false;
  } else {
    // Letters of options, each its own: only -S takes the rest of the
    // argument as words. -u and -C take it as a name, and a blank or
    // another letter is an error: either way no program starts.
    rest = argument.substr(1);
    while (rest.starts_with('i') || rest.starts_with('v')) {
      if (rest[0] == 'i') command->cleared = true;
      rest.remove_prefix(1);
    }
    if (!rest.starts_with('S')) return true;
    rest.remove_prefix(1);
  }
  // "-S" alone takes the next argument, the script's path, as its string:
  // env starts the script again.
  if (rest.empty()) return true;
  std::vector<std::string_view> words;
  return SplitWords(rest, &words) && ReadWords(words, command);
}

}  // namespace tovrel
