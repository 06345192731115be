/*
 * Joins a copy command from two raw paths and splits such a line back into words. Quotes only
 * switch blank-splitting off and on and are dropped, so a path holding one survives the round trip
 * only by being refused.
 */
#include "dos_rules/command_line.h"

namespace tovrel {

namespace {

bool CanPass(std::string_view path, const QuoteRule& rule) {
  for (char c : path) {
    if (rule.refused.find(c) != std::string_view::npos) return false;
    // Without the cast, a byte such as 0xE9 is negative where char is signed and would be refused.
    if (rule.refuse_control_characters && static_cast<unsigned char>(c) < 0x20)
      return false;
  }
  return true;
}

void AppendPath(std::string_view path, const QuoteRule& rule,
                std::string* line) {
  // Unquoted, an empty path would vanish when the line is split.
  bool quote =
      rule.always || path.empty() || path.find_first_of(" \t") != path.npos;
  if (quote) *line += '"';
  *line += path;
  if (quote) *line += '"';
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsCommandBlank(line[i])) ++i;
    if (i == line.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < line.size() && (quoted || !IsCommandBlank(line[i])); ++i) {
      if (line[i] == '"')
        quoted = !quoted;
      else
        word += line[i];
    }
    words.push_back(std::move(word));
  }
  return words;
}

Refusal PrepareCopyCommand(const CopyCommand& command, const QuoteRule& rule,
                           std::string* handed, std::string_view* subject) {
  // Both paths pass before `handed` is touched; `subject` points into `command` and must not
  // outlive it.
  for (const std::string* path : {&command.source, &command.destination}) {
    if (!CanPass(*path, rule)) {
      *subject = *path;
      return Refusal::kCannotBePassed;
    }
  }
  handed->assign("copy ");
  AppendPath(command.source, rule, handed);
  *handed += ' ';
  AppendPath(command.destination, rule, handed);
  return Refusal::kNone;
}

}  // namespace tovrel
