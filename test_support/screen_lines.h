// The lines that a run prints, as the tests expect them: the driver's table
// on its fake host and the scenario table on the real ones.
#ifndef TOVREL_TEST_SUPPORT_SCREEN_LINES_H_
#define TOVREL_TEST_SUPPORT_SCREEN_LINES_H_

#include <string>

namespace tovrel {

// Constants, so that a table of cases can use them as it is initialised.
inline constexpr char kBanner[] =
    "\nTovrel v1.00 [DOS] - Compiled Oct 01 1995 at 19:58:56\n";
inline constexpr char kUsage[] =
    "\nUsage: Tovrel <in_file_mask> <destination_directory> [-r]\n"
    "\n   Eg: Tovrel d:\\mail\\in\\nodelist.* d:\\node\n\n"
    "\nCopies the newest file matching <in_file_mask> to the destination "
    "directory"
    "\nif the source is newer than the file of the same name in the "
    "destination"
    "\ndirectory or if the source doesn't exist in the destination "
    "directory.\n"
    "\nThe -r option will cause Tovrel to remove any files in the destination"
    "\ndirectory that match the <in_file_mask> before the copy takes place. "
    "USE"
    "\nTHIS WITH CAUTION.\n"
    "\nErrorlevels:  0 = success"
    "\n              1 = no arguments given"
    "\n              2 = newer version already in destination"
    "\n              3 = can't find match to source file mask"
    "\n              4 = can't load command processor for copy"
    "\n              5 = unknown error (aka: weird stuff)\n\n";

inline constexpr char kCouldNotLoad[] = "\nCouldn't load command processor\n";

std::string Scan(const std::string& dir, const std::string& pattern);
std::string Check(const std::string& dest, const std::string& source);
std::string NewerOrEqual(const std::string& source, const std::string& dest);
std::string NoMatch(const std::string& mask);
std::string Calling(const std::string& command);
std::string Deleted(const std::string& path);
// A file that the run gave back, once a copy failed or a run died.
std::string Restored(const std::string& path);

}  // namespace tovrel

#endif  // TOVREL_TEST_SUPPORT_SCREEN_LINES_H_
