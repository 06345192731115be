/*
 * Runs whole copy jobs through RunTovrel on a fake DOS host and checks the errorlevel, the exact
 * screen text and the order of the host calls. A table holds one job a row: the files and
 * directories present, the arguments, what the host refuses or answers, and the outcome. One
 * parameterized body plays each row on a fresh fake, set up completely before RunTovrel is called,
 * so no state passes between rows. Two tests behind the table cover what its rows leave open: how
 * far the destination search is read on, and a purge match that is the very file being copied.
 */
#include "driver/driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "test_support/case_name.h"
#include "test_support/fake_dos_services.h"
#include "test_support/refusal_lines.h"
#include "test_support/screen_lines.h"

namespace tovrel {
namespace {

// The mask is expected in capitals although the rows type it in small letters, because RunTovrel
// raises both paths before any search: "d:\mail\in\nodelist.*" is logged as "FindFirst
// D:\MAIL\IN\NODELIST.*".
std::string Find(const std::string& mask) { return "FindFirst " + mask; }
// A match that is reported as undeletable leaves no such line: the protected NODELIST.1 appears on
// the screen, but the log holds only the deletes of .9 and .5.
std::string Delete(const std::string& path) { return "Delete " + path; }
// The target is the file that the copy will write, while the text names only the directory: "copy
// D:\MAIL\IN\NODELIST.282 D:\NODE" goes with the target "D:\NODE\NODELIST.282". The line stands
// before "Run" and before any delete, so a refused copy ends the log here with everything still in
// place.
std::string Prepare(const std::string& text, const std::string& target) {
  return "Prepare " + text + ", target " + target;
}

// A file put on the fake host before the run. Its path is a full one with the drive even where the
// row's arguments are relative, since those are resolved through the current directories that the
// row sets.
struct File {
  const char* path;
  // A DOS stamp counts seconds in twos. So 10:00:00 and 10:00:01 pack to the same value, which the
  // row on equal stamps relies on, and 9:59:58 is the nearest stamp before 10:00:00, which the row
  // on a slightly older target uses.
  PackedTime stamp;
};

// A week older than NODELIST.282, so it loses wherever both match the mask.
const File k275 = {"D:\\MAIL\\IN\\NODELIST.275", DosStamp(2024, 1, 1, 10)};
const File k282 = {"D:\\MAIL\\IN\\NODELIST.282", DosStamp(2024, 1, 8, 10)};
// Matches the name pattern but is not the file that a copy of NODELIST.282 writes. It therefore
// has no say in the destination check and goes only when the purge is on.
const File kNode275 = {"D:\\NODE\\NODELIST.275", DosStamp(2024, 1, 1, 10)};
// Does not match NODELIST.*, so a purge that removed it would have searched with too wide a mask.
const File kReadme = {"D:\\NODE\\README", DosStamp(2024, 1, 1, 10)};

const char kSrc282[] = "D:\\MAIL\\IN\\NODELIST.282";
// The destination stands here without a trailing backslash even for a row that typed "d:\node\":
// RunTovrel takes one off for the command, while the line that announces the check still shows the
// typed spelling.
const char kCopy282[] = "copy D:\\MAIL\\IN\\NODELIST.282 D:\\NODE";
// The purge's own search: the destination joined with the name pattern of the source mask. It is
// in a log only where -r took effect and the destination check let the run go on.
const char kNodeMask[] = "D:\\NODE\\NODELIST.*";
// Serves twice: as the mask of the destination check, which looks for this one name, and as the
// target of the copy.
const char kNode282[] = "D:\\NODE\\NODELIST.282";

// One job and its outcome. The defaults describe a host on which everything succeeds, so a row
// names only what differs. Designated initializers must follow the order of declaration, so moving
// a field here means reordering the rows that set it.
struct Case {
  const char* name;
  // The order decides ties and the purge. With .282 listed before .275 at equal stamps, .275 is
  // copied, because a later match that is at least as new replaces the earlier one.
  std::vector<File> files;  // each directory's in search order
  // Without the program name, so argc is one more than the size. Three arguments give argc 4, the
  // only count at which -r purges; with "x" behind it argc is 5 and nothing is deleted.
  std::vector<std::string> args;
  std::string screen;  // after the banner
  // A 4 stands for several endings: a destination that cannot be searched, a refused copy, a
  // status other than 0, and a copy that did not arrive. The screen text tells them apart.
  int errorlevel;
  // Compared whole and in order, which is what proves that a purged match is deleted only after
  // "Run". Continued searches, looks at a path and printing leave no line in it.
  std::vector<std::string> log;
  // Left empty, it means that the files are not compared, not that none should remain. Order
  // counts here too: the new copy stands behind what its directory already held, as NODELIST.282
  // does behind README.
  std::vector<std::string> after = {};  // every file, when not empty
  // The machine: refusals and answers.
  Refusal refusal = Refusal::kNone;
  // Any value but 0 fails the run. The rows use 1 and -1, and both must end with the same message
  // and errorlevel 4.
  int status = 0;
  // False with status 0 is a command processor that reports success and writes nothing. Only the
  // looks taken at source and target before and after the run can show it.
  bool copy_arrives = true;
  bool cut_short = false;  // the source 1,000 bytes, the copy half of it
  // When true, the status alone decides. Together with cut_short even half a copy then counts as
  // success and stays, where otherwise it would be deleted.
  bool checks_own_copy = false;
  // Directories that exist even when the row puts no file in them, as an empty D:\NODE does in
  // several rows.
  std::vector<const char*> dirs = {"D:\\NODE", "D:\\OUT"};
  // Directories whose search fails. That must not pass for "no such file", or the run would take
  // the destination for empty and go on to purge and copy; it ends with 4 instead.
  std::vector<const char*> denied = {};
  // Files that the host will not delete. The purge names such a file and goes on with the next
  // match, and the run still ends with 0.
  std::vector<const char*> protect = {};
  // Made current in turn; each drive keeps its own current directory.
  std::vector<const char*> cwd = {"C:\\"};
  bool current_directory_known = true;
};

// Screen and log differ in order on purpose. In the typical run with -r, NODELIST.282 of 8 January
// beats .275 of 1 January, the destination has no .282, and the purge lists its .275. The screen
// says "Deleted" before "Calling system", yet the log has the delete after "Run", since the match
// stays until the copy is proven. That is why a failed copy can print "Restored" with no delete in
// the log at all.
const Case kCases[] = {
    // The arguments.
    {.name = "no arguments",
     .files = {k275, k282},
     .args = {},
     .screen = kUsage,
     .errorlevel = 1,
     .log = {}},
    {.name = "one argument looks at nothing",
     .files = {k275, k282},
     .args = {"d:\\mail\\in\\nodelist.*"},
     .screen = kUsage,
     .errorlevel = 1,
     .log = {}},
    {.name = "typical run with -r",
     .files = {k275, k282, kNode275, kReadme},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") +
               Check("D:\\NODE\\", kSrc282) +
               Deleted("D:\\NODE\\NODELIST.275") + Calling(kCopy282),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282), Find(kNodeMask),
             Prepare(kCopy282, kNode282), "Run",
             Delete("D:\\NODE\\NODELIST.275")},
     .after = {"D:\\MAIL\\IN\\NODELIST.275", kSrc282, "D:\\NODE\\README",
               kNode282}},
    {.name = "-r in capitals purges",
     .files = {k282, kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-R"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Deleted("D:\\NODE\\NODELIST.275") + Calling(kCopy282),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282), Find(kNodeMask),
             Prepare(kCopy282, kNode282), "Run",
             Delete("D:\\NODE\\NODELIST.275")}},
    {.name = "-r with a fourth argument behind it does not purge",
     .files = {k282, kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r", "x"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282),
             Prepare(kCopy282, kNode282), "Run"}},
    {.name = "a third argument other than -r does not purge",
     .files = {k282, kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-rr"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282),
             Prepare(kCopy282, kNode282), "Run"}},

    // The newest match.
    {.name = "no match",
     .files = {kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") +
               "\nCan't find a match to D:\\MAIL\\IN\\NODELIST.*\n",
     .errorlevel = 3,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*")}},
    {.name = "equal stamps: the one the search returns last wins",
     .files = {{"D:\\MAIL\\IN\\NODELIST.282", DosStamp(2024, 1, 8, 10)},
               {"D:\\MAIL\\IN\\NODELIST.275", DosStamp(2024, 1, 8, 10, 0, 1)}},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") +
               Check("D:\\NODE", "D:\\MAIL\\IN\\NODELIST.275") +
               Calling("copy D:\\MAIL\\IN\\NODELIST.275 D:\\NODE"),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find("D:\\NODE\\NODELIST.275"),
             Prepare("copy D:\\MAIL\\IN\\NODELIST.275 D:\\NODE",
                     "D:\\NODE\\NODELIST.275"),
             "Run"}},
    {.name = "the last day of a year is older than the first of the next",
     .files = {{"D:\\IN\\A.1", DosStamp(2000, 1, 1, 0)},
               {"D:\\IN\\A.2", DosStamp(1999, 12, 31, 23, 59, 58)}},
     .args = {"d:\\in\\a.*", "d:\\out"},
     .screen = Scan("D:\\IN", "A.*") + Check("D:\\OUT", "D:\\IN\\A.1") +
               Calling("copy D:\\IN\\A.1 D:\\OUT"),
     .errorlevel = 0,
     .log = {Find("D:\\IN\\A.*"), Find("D:\\OUT\\A.1"),
             Prepare("copy D:\\IN\\A.1 D:\\OUT", "D:\\OUT\\A.1"), "Run"}},
    {.name = "mask without a separator takes the current directory",
     .files = {k275, k282},
     .args = {"nodelist.*", "d:\\node"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282),
     .errorlevel = 0,
     .log = {"CurrentDirectory", Find("NODELIST.*"), Find(kNode282),
             Prepare(kCopy282, kNode282), "Run"},
     .cwd = {"D:\\MAIL\\IN"}},
    {.name = "mask with a drive takes that drive's current directory",
     .files = {k275, k282, {"D:\\NODE\\X", DosStamp(2024, 1, 1)}},
     .args = {"d:nodelist.*", "d:\\node"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282),
     .errorlevel = 0,
     .log = {"CurrentDirectory D", Find("D:NODELIST.*"), Find(kNode282),
             Prepare(kCopy282, kNode282), "Run"},
     .cwd = {"D:\\MAIL\\IN", "C:\\"}},
    {.name = "mask in the root's current directory: one backslash",
     .files = {{"D:\\A.1", DosStamp(2024, 1, 1)}},
     .args = {"a.*", "d:\\out"},
     .screen = Scan("D:\\", "A.*") + Check("D:\\OUT", "D:\\A.1") +
               Calling("copy D:\\A.1 D:\\OUT"),
     .errorlevel = 0,
     .log = {"CurrentDirectory", Find("A.*"), Find("D:\\OUT\\A.1"),
             Prepare("copy D:\\A.1 D:\\OUT", "D:\\OUT\\A.1"), "Run"},
     .cwd = {"D:\\"}},
    {.name = "current directory unknown: an empty source directory",
     .files = {{"C:\\A.1", DosStamp(2024, 1, 1)}},
     .args = {"a.*", "d:\\out"},
     .screen = Scan("", "A.*") + Check("D:\\OUT", "\\A.1") +
               Calling("copy \\A.1 D:\\OUT"),
     .errorlevel = 0,
     .log = {"CurrentDirectory", Find("A.*"), Find("D:\\OUT\\A.1"),
             Prepare("copy \\A.1 D:\\OUT", "D:\\OUT\\A.1"), "Run"},
     .current_directory_known = false},
    {.name = "mask whose only separator comes first",
     .files = {{"C:\\A.1", DosStamp(2024, 1, 1)}},
     .args = {"\\a.*", "d:\\out"},
     .screen = Scan("", "A.*") + Check("D:\\OUT", "\\A.1") +
               Calling("copy \\A.1 D:\\OUT"),
     .errorlevel = 0,
     .log = {Find("\\A.*"), Find("D:\\OUT\\A.1"),
             Prepare("copy \\A.1 D:\\OUT", "D:\\OUT\\A.1"), "Run"}},
    {.name = "forward slashes separate in the mask",
     .files = {k275, k282},
     .args = {"d:/mail/in/nodelist.*", "d:\\node"},
     .screen = Scan("D:/MAIL/IN", "NODELIST.*") +
               Check("D:\\NODE", "D:/MAIL/IN\\NODELIST.282") +
               Calling("copy D:/MAIL/IN\\NODELIST.282 D:\\NODE"),
     .errorlevel = 0,
     .log = {Find("D:/MAIL/IN/NODELIST.*"), Find(kNode282),
             Prepare("copy D:/MAIL/IN\\NODELIST.282 D:\\NODE", kNode282),
             "Run"}},

    // The destination check.
    {.name = "equally new in the destination: nothing deleted",
     .files = {k282, kNode275, {kNode282, DosStamp(2024, 1, 8, 10)}},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               "\nNewer or equal version of D:\\MAIL\\IN\\NODELIST.282 exists "
               "in D:\\NODE\n",
     .errorlevel = 2,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282)}},
    {.name = "later date, earlier time in the destination: no copy",
     .files = {k282, {kNode282, DosStamp(2024, 1, 9, 9)}},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") +
               Check("D:\\NODE\\", kSrc282) +
               "\nNewer or equal version of D:\\MAIL\\IN\\NODELIST.282 exists "
               "in D:\\NODE\n",
     .errorlevel = 2,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282)}},
    {.name = "two seconds older in the destination: purged and replaced",
     .files = {k282, {kNode282, DosStamp(2024, 1, 8, 9, 59, 58)}, kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Deleted(kNode282) + Deleted("D:\\NODE\\NODELIST.275") +
               Calling(kCopy282),
     .errorlevel = 0,
     // The target waits aside until the copy is proven; the other match
     // goes after it.
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282), Find(kNodeMask),
             Prepare(kCopy282, kNode282), Find("D:\\NODE\\NODELIST.28?"),
             "MakeDirectory D:\\NODE\\~~~~~~~~.~~~",
             "MakeDirectory D:\\NODE\\~~~~~~~~.~~~\\0",
             "Claim D:\\NODE\\~~~~~~~~.~~~\\0",
             "Rename D:\\NODE\\NODELIST.282 "
             "D:\\NODE\\~~~~~~~~.~~~\\0\\NODELIST.282",
             "Run", Delete("D:\\NODE\\~~~~~~~~.~~~\\0\\NODELIST.282"),
             "RemoveDirectory D:\\NODE\\~~~~~~~~.~~~\\0",
             "RemoveDirectory D:\\NODE\\~~~~~~~~.~~~",
             Delete("D:\\NODE\\NODELIST.275")},
     .after = {kSrc282, kNode282}},
    {.name = "destination that cannot be listed: nothing deleted",
     .files = {k282, kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") +
               Check("D:\\NODE\\", kSrc282) + "\nCan't search D:\\NODE\n",
     .errorlevel = 4,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282)},
     .denied = {"D:\\NODE"}},
    {.name = "root destination keeps its backslash",
     .files = {k282, {"D:\\NODELIST.1", DosStamp(2024, 1, 1)}},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\", kSrc282) +
               Deleted("D:\\NODELIST.1") +
               Calling("copy D:\\MAIL\\IN\\NODELIST.282 D:\\"),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find("D:\\NODELIST.282"),
             Find("D:\\NODELIST.*"),
             Prepare("copy D:\\MAIL\\IN\\NODELIST.282 D:\\",
                     "D:\\NODELIST.282"),
             "Run", Delete("D:\\NODELIST.1")}},
    {.name = "drive alone names its current directory throughout",
     .files = {k282,
               {"D:\\NODE\\NODELIST.1", DosStamp(2024, 1, 1)},
               {"D:\\NODELIST.2", DosStamp(2024, 1, 1)}},
     .args = {"d:\\mail\\in\\nodelist.*", "d:", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:", kSrc282) +
               Deleted("D:NODELIST.1") +
               Calling("copy D:\\MAIL\\IN\\NODELIST.282 D:"),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find("D:NODELIST.282"),
             Find("D:NODELIST.*"),
             Prepare("copy D:\\MAIL\\IN\\NODELIST.282 D:", "D:NODELIST.282"),
             "Run", Delete("D:NODELIST.1")},
     .after = {"D:\\NODELIST.2", kSrc282, "D:\\NODE\\NODELIST.282"},
     .cwd = {"D:\\NODE", "C:\\"}},
    {.name = "only one trailing backslash goes",
     .files = {k282},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\\\"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") +
               Check("D:\\NODE\\\\", kSrc282) +
               Calling("copy D:\\MAIL\\IN\\NODELIST.282 D:\\NODE\\"),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282),
             Prepare("copy D:\\MAIL\\IN\\NODELIST.282 D:\\NODE\\", kNode282),
             "Run"}},

    // The purge, and the copy handed over.
    {.name = "purge deletes in the search's order, and reports each",
     .files = {k282,
               {"D:\\NODE\\NODELIST.9", DosStamp(2024, 1, 1)},
               {"D:\\NODE\\NODELIST.1", DosStamp(2024, 1, 1)},
               kReadme,
               {"D:\\NODE\\NODELIST.5", DosStamp(2024, 1, 1)}},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Deleted("D:\\NODE\\NODELIST.9") +
               "\nCouldn't delete D:\\NODE\\NODELIST.1" +
               Deleted("D:\\NODE\\NODELIST.5") + Calling(kCopy282),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282), Find(kNodeMask),
             Prepare(kCopy282, kNode282), "Run", Delete("D:\\NODE\\NODELIST.9"),
             Delete("D:\\NODE\\NODELIST.5")},
     .after = {kSrc282, "D:\\NODE\\NODELIST.1", "D:\\NODE\\README", kNode282},
     .protect = {"D:\\NODE\\NODELIST.1"}},
    {.name = "refused copy deletes nothing and is not run",
     .files = {k282, kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282) + refused::TooLong(),
     .errorlevel = 4,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282), Find(kNodeMask),
             Prepare(kCopy282, kNode282)},
     .after = {kSrc282, "D:\\NODE\\NODELIST.275"},
     .refusal = Refusal::kTooLong},
    {.name = "status other than 0 after the purge",
     .files = {k282, kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Deleted("D:\\NODE\\NODELIST.275") + Calling(kCopy282) +
               Restored("D:\\NODE\\NODELIST.275") + kCouldNotLoad,
     .errorlevel = 4,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282), Find(kNodeMask),
             Prepare(kCopy282, kNode282), "Run"},
     .after = {kSrc282, "D:\\NODE\\NODELIST.275"},
     .status = 1},
    {.name = "command processor that could not start",
     .files = {k282},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282) + kCouldNotLoad,
     .errorlevel = 4,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282),
             Prepare(kCopy282, kNode282), "Run"},
     .status = -1},
    {.name = "status 0 without the copy",
     .files = {k282, kNode275},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Deleted("D:\\NODE\\NODELIST.275") + Calling(kCopy282) +
               refused::NotCopied("D:\\NODE\\NODELIST.282",
                                  Restored("D:\\NODE\\NODELIST.275")),
     .errorlevel = 4,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282), Find(kNodeMask),
             Prepare(kCopy282, kNode282), "Run"},
     .after = {kSrc282, "D:\\NODE\\NODELIST.275"},
     .copy_arrives = false},
    // What a failed copy left goes, whatever the status said, so that no
    // later run keeps it for current.
    {.name = "copy cut short with a status other than 0 is dropped",
     .files = {k282},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282) + kCouldNotLoad,
     .errorlevel = 4,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282),
             Prepare(kCopy282, kNode282), "Run", Delete(kNode282)},
     .after = {kSrc282},
     .status = 1,
     .cut_short = true},
    {.name = "copy cut short with status 0 is not copied and dropped",
     .files = {k282},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282) + refused::NotCopied(kNode282),
     .errorlevel = 4,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282),
             Prepare(kCopy282, kNode282), "Run", Delete(kNode282)},
     .after = {kSrc282},
     .cut_short = true},
    // A command processor that checks its own copy is taken at its word:
    // its copy is not looked at, and nothing is dropped.
    {.name = "status 0 of a command processor that checks its own copy",
     .files = {k282},
     .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
     .screen = Scan("D:\\MAIL\\IN", "NODELIST.*") + Check("D:\\NODE", kSrc282) +
               Calling(kCopy282),
     .errorlevel = 0,
     .log = {Find("D:\\MAIL\\IN\\NODELIST.*"), Find(kNode282),
             Prepare(kCopy282, kNode282), "Run"},
     .after = {kSrc282, kNode282},
     .cut_short = true,
     .checks_own_copy = true},
};

// GoogleTest finds this through the namespace of Case, so it must stay beside the type. Without it
// a failure would show the parameter as raw bytes instead of the row's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DriverTest : public ::testing::TestWithParam<Case> {};

// Turns a row into a host and an argument vector, runs the job once, then compares. Everything the
// host is to refuse or answer has to be set before RunTovrel, which does the whole job in one
// call.
TEST_P(DriverTest, Run) {
  const Case& c = GetParam();
  FakeDosServices dos;
  for (const char* dir : c.dirs) dos.AddDir(dir);
  for (const File& file : c.files) dos.AddFile(file.path, file.stamp);
  for (const char* dir : c.denied) dos.Deny(dir);
  for (const char* path : c.protect) dos.Protect(path);
  // The last call leaves its drive current. {"D:\MAIL\IN", "C:\"} gives D its own directory and
  // then moves to C, so "d:nodelist.*" finds its files only if the run asks for drive D's
  // directory and not for the current one.
  for (const char* dir : c.cwd) dos.SetCurrentDirectory(dir);
  dos.refusal = c.refusal;
  dos.status = c.status;
  dos.copy_arrives = c.copy_arrives;
  dos.cut_short = c.cut_short;
  dos.processor.checks_own_copy = c.checks_own_copy;
  // A short copy is told by its size, so the source needs one that differs from its half: 1,000
  // bytes against 500 at the target. The path is fixed, so a row with cut_short must have
  // NODELIST.282 as its newest match.
  if (c.cut_short) dos.SetSize(kSrc282, 1000, 1000);
  dos.current_directory_known = c.current_directory_known;

  // Fills argv[0], which RunTovrel does not read; the mask is argv[1].
  std::vector<const char*> argv = {"TOVREL"};
  // The pointers borrow from the row's strings, which outlive the call.
  for (const std::string& arg : c.args) argv.push_back(arg.c_str());
  // Ends the vector as C promises for main, and is not an argument itself.
  argv.push_back(nullptr);
  // The closing null is left out of the count. Mask, directory and -r make five entries and argc
  // 4. Counted in, it would make argc 5 and switch the purge off, and a lone mask would reach argc
  // 3 with a null destination instead of the usage text.
  int errorlevel = RunTovrel(int(argv.size() - 1), argv.data(), &dos);

  EXPECT_EQ(errorlevel, c.errorlevel);
  // The banner is printed before the arguments are counted, so it is expected even where only the
  // usage text follows.
  EXPECT_EQ(dos.screen(), kBanner + c.screen);
  EXPECT_EQ(dos.log(), c.log);
  // Held against every row, so a run that fails must use the host as properly as one that
  // succeeds.
  EXPECT_EQ(dos.misuse(), std::vector<std::string>{});
  if (!c.after.empty()) {
    EXPECT_EQ(dos.Files(), c.after);
  }
  // The command shown is the copy of the two paths handed over.
  if (dos.prepared()) {
    // A run that ends earlier, such as one with a newer file in the destination, has prepared no
    // copy and leaves nothing to compare.
    const CopyCommand& copy = *dos.prepared();
    // The user reads the text, while source and destination travel beside it as separate fields.
    // This keeps the command on the screen from naming other paths than those handed over.
    EXPECT_EQ(copy.text, "copy " + copy.source + " " + copy.destination);
  }
}

// GoogleTest wants each name once within the suite, so no two rows may have names for which
// CaseName returns the same text.
INSTANTIATE_TEST_SUITE_P(Cases, DriverTest, ::testing::ValuesIn(kCases),
                         CaseName<Case>);

// The check asks the host for no more matches once one is as new as the
// copy, and for more while none is: a host may find twins only then.
TEST(DestinationCheckTest, StopsAtTheFirstMatchAsNew) {
  // One run where the target is as new as the source, and one where it is older.
  for (bool as_new : {true, false}) {
    FakeDosServices dos;
    dos.AddFile(k282.path, k282.stamp);
    // Equal stamps already count as current and end the run with 2. The other stamp, 1 January
    // against 8 January, is a week older, so the copy goes ahead and the run ends with 0.
    dos.AddFile(kNode282, as_new ? k282.stamp : DosStamp(2024, 1, 1));
    const char* argv[] = {"TOVREL", "d:\\mail\\in\\nodelist.*", "d:\\node",
                          nullptr};
    // With argc 3 there is no purge, so no search for purge matches takes part.
    EXPECT_EQ(RunTovrel(3, argv, &dos), as_new ? 2 : 0);
    // Counts only the continuations of the search for this one path. The older target needs one,
    // which reports that no further match exists; the equally new one settles the matter at once.
    EXPECT_EQ(dos.FindNexts(kNode282), as_new ? 0 : 1) << as_new;
  }
}

// The purge keeps the file that the copy reads, by another name or a link
// to it, where the host tells identities: from what Examine says, since
// the search does not say it here.
TEST(PurgeTest, KeepsTheFileTheCopyReads) {
  // The same files in both runs; only the identity of NODELIST.999 changes.
  for (bool same : {true, false}) {
    FakeDosServices dos;
    dos.AddFile(k282.path, k282.stamp);
    // Matches the pattern, is older than the source, and is not the name the copy writes. By name
    // and stamp it is an ordinary purge match, so nothing but its identity can keep it.
    dos.AddFile("D:\\NODE\\NODELIST.999", k275.stamp);
    dos.SetIdentity(k282.path, 7, 99);
    // The first number is 7 for both files in both runs, so the second decides: 99 and 99 are one
    // file, 99 and 98 are two.
    dos.SetIdentity("D:\\NODE\\NODELIST.999", 7, same ? 99 : 98);
    const char* argv[] = {"TOVREL", "d:\\mail\\in\\nodelist.*", "d:\\node",
                          "-r", nullptr};
    // Keeping a match is no failure: the copy is still made, and both runs end with 0.
    EXPECT_EQ(RunTovrel(4, argv, &dos), 0);
    // A match kept for being the source is reported in the same words as one that the host will
    // not delete.
    std::string line = same ? "\nCouldn't delete D:\\NODE\\NODELIST.999"
                            : Deleted("D:\\NODE\\NODELIST.999");
    EXPECT_NE(dos.screen().find(line), std::string::npos) << dos.screen();
    // StampOf has no value for a file that is gone, so this checks the disk and not just the
    // message: the file is still there exactly when it is the one being copied.
    EXPECT_EQ(dos.StampOf("D:\\NODE\\NODELIST.999").has_value(), same);
  }
}

}  // namespace
}  // namespace tovrel
