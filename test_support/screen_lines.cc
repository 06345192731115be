/*
 * Builds the expected screen text in pieces, each opening with its own newline so that they can be
 * joined in printing order without separators.
 */
#include "test_support/screen_lines.h"

namespace tovrel {

std::string Scan(const std::string& dir, const std::string& pattern) {
  return "\nScanning " + dir + " for newest file matching " + pattern + " ...";
}
std::string Check(const std::string& dest, const std::string& source) {
  return "\nChecking " + dest + " for newer version of " + source + " ...";
}
// Ends its own line, unlike Scan and Check, so a piece joined after it follows a blank line.
std::string NewerOrEqual(const std::string& source, const std::string& dest) {
  return "\nNewer or equal version of " + source + " exists in " + dest + "\n";
}
std::string NoMatch(const std::string& mask) {
  return "\nCan't find a match to " + mask + "\n";
}
std::string Calling(const std::string& command) {
  return "\nCalling system:\n" + command + "\n";
}
// Left open at the end: the next piece's leading newline closes it.
std::string Deleted(const std::string& path) { return "\nDeleted: " + path; }
std::string Restored(const std::string& path) { return "\nRestored: " + path; }

}  // namespace tovrel
