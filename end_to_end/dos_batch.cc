/*
 * Turns a scenario row into CRLF batch text and reads back the number that text leaves in a file.
 * RowLines enters the row's directory, saves and sets its variables, adds each argument through
 * BatchArgument, has ErrorlevelLines record the result, then restores the variables. The functions
 * handle strings alone; running the batch is the caller's part.
 */
#include "end_to_end/dos_batch.h"

#include <cstdlib>
#include <stdexcept>

namespace tovrel {

std::string DosPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string BatchArgument(const std::string& arg) {
  if (arg.find_first_of("\"<>|") != std::string::npos)
    throw std::invalid_argument("no batch line carries " + arg);
  std::string out;
  for (char c : arg) {
    out += c;
    if (c == '%') out += '%';
  }
  if (out.empty() || out.find_first_of(" \t") != std::string::npos)
    out = "\"" + out + "\"";
  return out;
}

std::string RowLines(const Scenario& s, size_t n, const std::string& launcher) {
  const std::string row = std::to_string(n);
  const std::string label = "R" + row + "_";
  std::string lines = "d:\r\ncd \\" + DosPath(s.cwd) + "\r\n";
  // A setting of the row's own, put back afterwards.
  for (const auto& [name, value] : s.env) {
    // An unset variable is saved as nothing, and the closing SET with nothing after its = removes
    // it again.
    lines += "set T_" + name + "=%" + name + "%\r\n";
    lines += "set " + name + "=" + value + "\r\n";
  }
  // Redirections first: FreeCOM takes a > after a lone ' on a line for
  // text.
  lines += ">c:\\out\\" + row + ".txt " + launcher + "c:\\tovrel.com";
  for (const std::string& arg : s.args) lines += " " + BatchArgument(arg);
  lines += "\r\n";
  // Must directly follow the command, before another one can change the errorlevel.
  lines += ErrorlevelLines("c:\\out\\" + row + ".el", label);
  for (const auto& [name, value] : s.env) {
    lines += "set " + name + "=%T_" + name + "%\r\n";
    lines += "set T_" + name + "=\r\n";
  }
  return lines + "c:\r\n";
}

std::string ErrorlevelLines(const std::string& file, const std::string& label) {
  // IF ERRORLEVEL n holds for n and above, so the chain asks from the top.
  const std::string el = ">" + file + " echo ";
  std::string lines;
  // A level above 6 also takes the first jump and is recorded as 6.
  for (int level = 6; level >= 1; --level)
    lines += "if errorlevel " + std::to_string(level) + " goto " + label +
             std::to_string(level) + "\r\n";
  lines += el + "0\r\ngoto " + label + "E\r\n";
  for (int level = 6; level >= 1; --level)
    lines += ":" + label + std::to_string(level) + "\r\n" + el +
             std::to_string(level) + "\r\ngoto " + label + "E\r\n";
  return lines + ":" + label + "E\r\n";
}

int ErrorlevelOf(const std::string& text) {
  // atoi would turn an empty file into 0, which reads as success.
  return text.empty() ? -1 : std::atoi(text.c_str());
}

}  // namespace tovrel
