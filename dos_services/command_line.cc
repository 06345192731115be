/*
 * Splits a command line into words and, the other way, builds a copy command that splits back into
 * "copy" and its two paths.
 */
#include "dos_services/command_line.h"

namespace tovrel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void AppendWord(std::string_view word, std::string* line) {
  // An empty word needs quotes too, or it would vanish among the blanks.
  bool quote = word.empty() || word.find_first_of(" \t") != std::string::npos;
  if (quote) *line += '"';
  *line += word;
  if (quote) *line += '"';
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    std::string word;
    bool quoted = false;
    // A quote switches the state without ending the word, and an unclosed one runs to the end of
    // the line.
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
      if (line[i] == '"')
        quoted = !quoted;
      else
        word += line[i];
    }
    words.push_back(std::move(word));
  }
  return words;
}

bool QuoteCopyCommand(const CopyCommand& command, std::string* handed) {
  // A refusal leaves *handed untouched.
  if (command.source.find('"') != std::string::npos ||
      command.destination.find('"') != std::string::npos)
    return false;
  handed->assign("copy ");
  AppendWord(command.source, handed);
  *handed += ' ';
  AppendWord(command.destination, handed);
  return true;
}

}  // namespace tovrel
