// The end-to-end scenarios.
#include "end_to_end/scenarios.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "end_to_end/dos_batch.h"
#include "test_support/refusal_lines.h"
#include "test_support/scratch_dir.h"

namespace tovrel {

// Stands for the command processor's line after a copy, which differs
// from host to host.
const std::string kCopied = "<COPIED>";
// Stands for any text: what a failing command processor says.
const std::string kAny = "<ANY>";

namespace {

// The hour defaults to 10 and the minute and second to 0, so a row that cares only about the day
// leaves them out and can still move its stamp either way within that day. T(2024, 1, 8) is ten
// o'clock on 8 January. T(2024, 1, 9, 1) is one o'clock on the next day: later, although its hour
// is smaller, which catches a comparison that lets the time of day outweigh the date. The result
// counts seconds, so a row may write T(2024, 1, 8) - 2 for 09:59:58 on the same day.
int64_t T(int y, int mo, int d, int h = 10, int mi = 0, int s = 0) {
  // MakeEntry casts this value straight to time_t, so it counts from 1970. The type is 64 bits
  // wide because the table holds a source dated 2099, whose stamp lies past 2147483647, the last
  // second a signed 32-bit count can hold, reached in January 2038.
  return UtcSeconds(y, mo, d, h, mi, s);
}

// Needed only for a directory that holds nothing when the run starts, such as an empty
// destination, or one placed as a decoy, such as mail/in/NODE. MakeEntry creates the parents of
// whatever it makes, so a row that already puts a file into node/ has the directory without this.
// The empty contents and the 0 stamp just fill the fields in front of the kind: MakeEntry reads
// neither for a directory.
Entry Dir(const std::string& path) { return {path, "", 0, Kind::kDir}; }

// The older half of the pair that many rows start from. Its contents repeat its extension, so a
// file found later as node/NODELIST.282 with the bytes "275" would show at once that the wrong
// source was copied. It lies a week before kNew282, far outside the two-second steps in which DOS
// keeps time, so no rounding can turn the pair into a tie.
const Entry kOld275 = {"mail/in/NODELIST.275", "275", T(2024, 1, 1)};
// The match that the program has to pick in rows with the mask nodelist.* and nothing newer. Its
// stamp is the pivot of the destination checks: a row dates the target 8 January for "as new", two
// seconds less for "just older", and 9 January or later for "newer". Moving this date means going
// through those rows too, since they write their stamps out instead of deriving them from it. Rows
// also use kNew282.path in `after` to show that the source outlives the copy.
const Entry kNew282 = {"mail/in/NODELIST.282", "282", T(2024, 1, 8)};

// `setup` with 1,500 empty files more in `dir`.
std::vector<Entry> AmongMany(std::vector<Entry> setup, const std::string& dir) {
  // Both ends are included, so the files run from f0000001 to f0001500. They are appended behind
  // the row's own entries and so are made after them. None of the masks in the rows that use this
  // (nodelist.* and NODELIST.282) matches a name beginning with "f", so the extra files are
  // neither reported nor purged, and the row's wanted screen stays valid as it is.
  for (int k = 1; k <= 1500; ++k) {
    // "/f" and seven digits make nine characters, ten with the terminating zero, so 16 leaves room
    // to spare. Even the widest int, with its ten digits and a sign, would still fit.
    char name[16];
    // The slash belongs to the name here, so `dir` is passed without one at its end: "node"
    // becomes "node/f0000001". Padding to seven digits gives every file a name of eight characters
    // without an extension, which is a valid 8.3 name, so the DOS view of the directory has no
    // reason to skip these entries, and they really weigh in it.
    std::snprintf(name, sizeof name, "/f%07d", k);
    // The kind is left out, as for the plain files of the table. The 2020 stamp is older than each
    // dated file in the rows that are enlarged, so an extra file could not pass for a newer match
    // even if a search went by date alone.
    setup.push_back({dir + name, "", T(2020, 1, 1)});
  }
  // `setup` is a parameter taken by value, so the caller's list stays as it was, and returning it
  // moves the enlarged vector out instead of copying 1,500 entries again.
  return setup;
}

}  // namespace

// Builds the whole table afresh on each call and hands it over by value, so a caller may move rows
// out or change them without touching another caller's. A wanted screen is put together from
// pieces in the order in which the program prints them: scan, check, deletions, copy command, then
// the command processor's line or a refusal. The errorlevels follow one scheme: 0 for a copy made,
// 1 for usage, 2 for a destination already as new or newer, 3 for no match, 4 for a destination
// that cannot be searched or a copy refused or failed.
std::vector<Scenario> Scenarios() {
  // The screen form of kNew282.path: D: stands for the scratch directory, and the path is in
  // capitals although the rows type it in small letters. It holds only where the directory comes
  // from the mask. A row that leaves the directory to the working directory spells it out instead,
  // as D:\mail\in\NODELIST.282, since there the host's own spelling shows through on the hosts
  // that keep it.
  const std::string src282 = "D:\\MAIL\\IN\\NODELIST.282";
  // Directory and mask are separate arguments, while NoMatch takes the two joined. The split falls
  // at the last separator of the mask: the row that types d:\mail\in alone expects
  // Scan("D:\\MAIL", "IN"). This piece fits only rows that type d:\mail\in\nodelist.*; those with
  // *.* or *.282 over the same directory build their own.
  const std::string scan_in = Scan("D:\\MAIL\\IN", "NODELIST.*");
  const std::string check_node = Check("D:\\NODE", src282);
  const std::string copy_node = Calling("copy " + src282 + " D:\\NODE");
  // A source of 60 characters and destinations that make the copy
  // command 123 and 124 characters long, the most and one more than a DOS
  // command tail takes behind "/C ".
  const std::string long_src = "SRCDIR01/SRCDIR02/SRCDIR03/SRCDIR04/SRCDIR05";
  // The sum behind the name: the five directories of eight letters and their five slashes are 45
  // characters, DEST012.9 adds 9, and "D:\" adds 3, which makes 57. With "copy " (5), the source
  // (60) and the blank between the paths (1) that gives 5 + 60 + 1 + 57 = 123. Changing the length
  // of any name in here or in long_src moves the command off the limit.
  const std::string dest123 =
      "DESTDIR1/DESTDIR2/DESTDIR3/DESTDIR4/DESTDIR5/DEST012.9";
  // One more letter in the extension and nothing else, so the two rows differ in length alone: 5 +
  // 60 + 1 + 58 = 124. DEST012.99 is still a valid 8.3 name, so a DOS host can make and find the
  // directory, and a refusal in that row can only come from the length of the command.
  const std::string dest124 =
      "DESTDIR1/DESTDIR2/DESTDIR3/DESTDIR4/DESTDIR5/DEST012.99";
  // Turns a path as a setup entry writes it, with "/" and relative to the scratch directory, into
  // the form used in arguments and on the screen, so a long path is written once and cannot differ
  // between the two. The rows at the Windows path limit rely on it as well: 3 + 120 + 1 + 122 + 1
  // + 12 characters make a target of 259, and one more "L" in the second directory makes 260.
  auto dos_path = [](const std::string& path) {
    // The prefix already ends in a backslash, so `path` must not begin with a slash. The names
    // handed in are written in capitals throughout, so the file on the host, the argument and the
    // screen line agree without any change of case.
    return "D:\\" + DosPath(path);
  };
  // 44 characters of long_src and the 3 of the prefix: 47. The scan line of the long rows shows
  // this part by itself, with the mask behind it as a separate argument.
  const std::string dos_src = dos_path(long_src);
  // The backslash and the twelve characters of NODELIST.282 bring the 47 to the 60 that the sums
  // of both destinations count on. It is also the name that the check line and the copy command
  // show, so the same string serves for the screen and for the length.
  const std::string dos_src282 = dos_src + "\\NODELIST.282";
  // Given to the program in capitals, unlike most masks of the table, because it is derived from
  // the same string as the wanted screen. The long rows are about length, and the change from
  // small to capital letters is covered by others.
  const std::string long_mask = dos_src + "\\NODELIST.*";
  // 57 characters. The row uses it as the argument, in the check line, in the copy command, and
  // with "\NODELIST.275" behind it for the file the purge deletes, which shows that at this length
  // the purge still goes ahead.
  const std::string dos_dest123 = dos_path(dest123);
  // 58 characters. At this length the row expects the refusal with NODELIST.275 still in place:
  // the length has to be measured before the purge, or the old list would be gone with no new one
  // to take its place.
  const std::string dos_dest124 = dos_path(dest124);
  // The length hangs on names spread over several literals, and a row that had slipped below the
  // limit would still pass while testing nothing special. So the sum is taken again on each call,
  // and a wrong one stops the runner with an exception before it gets any row. The 124-character
  // command needs no test of its own as long as dest124 is dest123 with one letter added.
  if (("copy " + dos_src282 + " " + dos_dest123).size() != 123)
    throw std::logic_error("the 123-character command is not");
  // Designated initializers have to follow the order in which Scenario declares its fields: name,
  // setup, args, screen, errorlevel, after, gone, cwd, env, hosts, and the disk settings last. A
  // field left out keeps its default. Setup entries are made in the order listed, so a hard link
  // comes after the file it joins. Where a row gives two files back, the Restored lines run
  // opposite to the Deleted ones: 275 and 282 are deleted, 282 and 275 are restored. Rows that set
  // COMSPEC or PATH on FreeDOS belong at the end.
  std::vector<Scenario> all = {
      // Arguments.
      {.name = "no arguments", .screen = kUsage, .errorlevel = 1},
      {.name = "one argument",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*"},
       .screen = kUsage,
       .errorlevel = 1},

      // The typical run and its repeat.
      {.name = "typical run",
       .setup = {kOld275, kNew282, {"node/NODELIST.275", "275", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\", "-r"},
       .screen = scan_in + Check("D:\\NODE\\", src282) +
                 Deleted("D:\\NODE\\NODELIST.275") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)},
                 {kNew282.path, "282"},
                 {kOld275.path, "275"}},
       .gone = {"node/NODELIST.275"}},
      {.name = "second run changes nothing",
       .setup = {kOld275,
                 kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\", "-r"},
       .screen = scan_in + Check("D:\\NODE\\", src282) +
                 NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/NODELIST.275", "275"}, {"node/NODELIST.282", "282"}}},

      // A newer file is never given up for an older one.
      {.name = "destination naming a newer file is kept",
       .setup = {kNew282, {"node/LIST.TXT", "keep", T(2024, 1, 9)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\list.txt"},
       .screen = scan_in + Check("D:\\NODE\\LIST.TXT", src282) +
                 NewerOrEqual(src282, "D:\\NODE\\LIST.TXT"),
       .errorlevel = 2,
       .after = {{"node/LIST.TXT", "keep"}}},
      {.name = "destination naming an older file is replaced",
       .setup = {kNew282, {"node/LIST.TXT", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\list.txt", "-r"},
       .screen = scan_in + Check("D:\\NODE\\LIST.TXT", src282) +
                 Calling("copy " + src282 + " D:\\NODE\\LIST.TXT") + kCopied,
       .errorlevel = 0,
       .after = {{"node/LIST.TXT", "282"}}},
      {.name = "-r keeps a match newer than the newest source",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.283", "283", T(2024, 1, 9)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/NODELIST.275", "275"}, {"node/NODELIST.283", "283"}},
       .gone = {"node/NODELIST.282"}},
      {.name = "-r purges a match as new as the newest source",
       .setup = {kNew282, {"node/NODELIST.283", "283", T(2024, 1, 8)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.283") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .gone = {"node/NODELIST.283"}},

      // No match.
      {.name = "missing directory",
       .setup = {kNew282},
       .args = {"d:\\mail\\out\\*.*", "d:\\node"},
       .screen = Scan("D:\\MAIL\\OUT", "*.*") + NoMatch("D:\\MAIL\\OUT\\*.*"),
       .errorlevel = 3},
      {.name = "directory-only mask",
       .setup = {kNew282},
       .args = {"d:\\mail\\in", "d:\\node"},
       .screen = Scan("D:\\MAIL", "IN") + NoMatch("D:\\MAIL\\IN"),
       .errorlevel = 3},
      {.name = "hidden and non-8.3 names are not seen",
       .setup = {{"mail/in/.nodelist.1"},
                 {"mail/in/nodelist.1234"},
                 {"mail/in/nodelist_long.1"}},
       .args = {"d:\\mail\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\MAIL\\IN", "*.*") + NoMatch("D:\\MAIL\\IN\\*.*"),
       .errorlevel = 3,
       .hosts = kPosixOnly},  // Windows knows long names by their short names
      {.name = "directory, FIFO and socket named like a match",
       .setup = {{"mail/in/NODELIST.1", "", 0, Kind::kDir},
                 {"mail/in/NODELIST.2", "", 0, Kind::kFifo},
                 {"mail/in/NODELIST.3", "", 0, Kind::kSocket}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + NoMatch("D:\\MAIL\\IN\\NODELIST.*"),
       .errorlevel = 3,
       .hosts = kPosixOnly},
      {.name = "dangling link and link loop",
       .setup = {{"mail/in/NODELIST.1", "nowhere", 0, Kind::kSymlink},
                 {"mail/in/NODELIST.2", "NODELIST.2", 0, Kind::kSymlink}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + NoMatch("D:\\MAIL\\IN\\NODELIST.*"),
       .errorlevel = 3,
       .hosts = kPosixOnly},
      {.name = "unmapped drive",
       .args = {"q:\\x\\*.*", "d:\\node"},
       .screen = Scan("Q:\\X", "*.*") + NoMatch("Q:\\X\\*.*"),
       .errorlevel = 3},
      {.name = "wildcard in a directory",
       .setup = {kNew282},
       .args = {"d:\\mail\\i?\\*.*", "d:\\node"},
       .screen = Scan("D:\\MAIL\\I?", "*.*") + NoMatch("D:\\MAIL\\I?\\*.*"),
       .errorlevel = 3},

      {.name = "empty arguments",
       .args = {"", ""},
       .screen = Scan("D:\\", "") + NoMatch(""),
       .errorlevel = 3},
      {.name = "arguments of tens of kilobytes",
       .args = {"d:\\" + std::string(40000, 'a') + "\\*.*",
                std::string(40000, 'b')},
       .screen = Scan("D:\\" + std::string(40000, 'A'), "*.*") +
                 NoMatch("D:\\" + std::string(40000, 'A') + "\\*.*"),
       .errorlevel = 3,
       .hosts = kPosixOnly},  // past a Windows command line

      // Newest match and the stamp key.
      {.name = "newest of several",
       .setup = {{"in/A.TXT", "a", T(2024, 3, 1)},
                 {"in/B.TXT", "b", T(2024, 5, 1)},
                 {"in/C.TXT", "c", T(2024, 4, 1)},
                 {"in/D.DAT", "d", T(2025, 1, 1)},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\B.TXT") +
                 Calling("copy D:\\IN\\B.TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/B.TXT", "b", T(2024, 5, 1)}}},
      {.name = "tie goes to the later name",
       .setup = {{"in/B.TXT", "b"},
                 {"in/A.TXT", "a"},
                 {"in/C.TXT", "c"},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\C.TXT") +
                 Calling("copy D:\\IN\\C.TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/C.TXT", "c"}},
       .hosts = kNotDos},  // DOS returns names in the order it keeps them
      {.name = "seconds within one two-second step tie",
       .setup = {{"in/A.TXT", "a", T(2024, 1, 1, 10, 0, 1)},
                 {"in/B.TXT", "b", T(2024, 1, 1, 10, 0, 0)},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\B.TXT") +
                 Calling("copy D:\\IN\\B.TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .hosts = kNotDos | kFreeDos},  // a tie, and DOSBox's order
      {.name = "two seconds later is newer",
       .setup = {{"in/A.TXT", "a", T(2024, 1, 1, 10, 0, 2)},
                 {"in/B.TXT", "b", T(2024, 1, 1, 10, 0, 0)},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\A.TXT") +
                 Calling("copy D:\\IN\\A.TXT D:\\NODE") + kCopied,
       .errorlevel = 0},
      {.name = "an hour later is newer",
       .setup = {{"in/A.TXT", "a", T(2024, 1, 1, 11)},
                 {"in/B.TXT", "b", T(2024, 1, 1, 10)},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\A.TXT") +
                 Calling("copy D:\\IN\\A.TXT D:\\NODE") + kCopied,
       .errorlevel = 0},
      {.name = "the next year is newer",
       .setup = {{"in/A.TXT", "a", T(2025, 1, 1, 0)},
                 {"in/B.TXT", "b", T(2024, 12, 31, 23, 59, 58)},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\A.TXT") +
                 Calling("copy D:\\IN\\A.TXT D:\\NODE") + kCopied,
       .errorlevel = 0},
      {.name = "the next century is newer",
       .setup = {{"in/A.TXT", "a", T(2000, 1, 1, 0)},
                 {"in/B.TXT", "b", T(1999, 12, 31, 23, 59, 58)},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\A.TXT") +
                 Calling("copy D:\\IN\\A.TXT D:\\NODE") + kCopied,
       .errorlevel = 0},
      {.name = "host spelling of the name",
       .setup = {{"mail/in/nodelist.282", "282", T(2024, 1, 8)}, Dir("node")},
       .args = {"D:\\Mail\\In\\NodeList.*", "d:\\Node"},
       .screen = scan_in + Check("D:\\NODE", "D:\\MAIL\\IN\\nodelist.282") +
                 Calling("copy D:\\MAIL\\IN\\nodelist.282 D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/nodelist.282", "282", T(2024, 1, 8)}},
       .hosts = kNotDos},  // DOS shows names in capitals

      // Where the source directory comes from.
      {.name = "mask with its only backslash first",
       .setup = {{"NAME.TXT", "n"}, Dir("node")},
       .args = {"\\name.*", "node"},
       .screen = Scan("", "NAME.*") + Check("NODE", "\\NAME.TXT") +
                 Calling("copy \\NAME.TXT NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/NAME.TXT", "n"}}},
      {.name = "mask without a backslash",
       .setup = {kNew282, Dir("node")},
       .args = {"nodelist.*", "d:\\node"},
       .screen = Scan("D:\\mail\\in", "NODELIST.*") +
                 Check("D:\\NODE", "D:\\mail\\in\\NODELIST.282") +
                 Calling("copy D:\\mail\\in\\NODELIST.282 D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .cwd = "mail/in",
       .hosts = kNotDos},
      {.name = "mask with a drive and no backslash",
       .setup = {kNew282, Dir("node")},
       .args = {"d:nodelist.*", "d:\\node"},
       .screen = Scan("D:\\mail\\in", "NODELIST.*") +
                 Check("D:\\NODE", "D:\\mail\\in\\NODELIST.282") +
                 Calling("copy D:\\mail\\in\\NODELIST.282 D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .cwd = "mail/in",
       .hosts = kNotDos},
      {.name = "mask without a backslash in a root",
       .setup = {{"A.TXT", "a"}, Dir("node")},
       .args = {"*.txt", "node"},
       .screen = Scan("D:\\", "*.TXT") + Check("NODE", "D:\\A.TXT") +
                 Calling("copy D:\\A.TXT NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/A.TXT", "a"}}},
      {.name = "slash in the mask takes the source from the directory searched",
       .setup = {{"sub/X.1", "new", T(2024, 2, 1)},
                 {"X.1", "old", T(2024, 1, 1)},
                 Dir("dst")},
       .args = {"sub/x.*", "dst"},
       .screen = Scan("SUB", "X.*") + Check("DST", "SUB\\X.1") +
                 Calling("copy SUB\\X.1 DST") + kCopied,
       .errorlevel = 0,
       .after = {{"dst/X.1", "new", T(2024, 2, 1)}, {"X.1", "old"}}},
      {.name = "slash after a drive",
       .setup = {{"X.1", "new", T(2024, 2, 1)}, Dir("dst")},
       .args = {"d:/x.*", "d:\\dst"},
       .screen = Scan("D:", "X.*") + Check("D:\\DST", "D:\\X.1") +
                 Calling("copy D:\\X.1 D:\\DST") + kCopied,
       .errorlevel = 0,
       .after = {{"dst/X.1", "new", T(2024, 2, 1)}}},

      // A working directory without a DOS name gives its drive no current
      // directory: what is relative to it names nothing.
      {.name = "working directory with a backslash in its name is not another",
       .setup = {{"in/X.1", "new", T(2024, 2, 1)},
                 {"a/b/X.0", "keep", T(2024, 1, 1)},
                 {"a\\b/X.0", "mine", T(2024, 1, 1)}},
       .args = {"d:\\in\\x.*", ".", "-r"},
       .screen = Scan("D:\\IN", "X.*") + Check(".", "D:\\IN\\X.1") +
                 Calling("copy D:\\IN\\X.1 .") +
                 refused::NoDosCurrentDirectory(),
       .errorlevel = 4,
       .after = {{"a/b/X.0", "keep", T(2024, 1, 1)}, {"a\\b/X.0", "mine"}},
       .gone = {"a/b/X.1", "a\\b/X.1"},
       .cwd = "a\\b",
       .hosts = kPosixOnly},
      // Its files would be copied by a name that reads back as another.
      {.name = "relative mask in a working directory without a DOS name",
       .setup = {{"a\\b/X.1", "mine", T(2024, 2, 1)},
                 {"a/b/X.1", "other", T(2024, 1, 1)},
                 Dir("node")},
       .args = {"x.*", "d:\\node"},
       .screen = Scan("", "X.*") + NoMatch("X.*"),
       .errorlevel = 3,
       .after = {{"a\\b/X.1", "mine"}, {"a/b/X.1", "other"}},
       .gone = {"node/X.1"},
       .cwd = "a\\b",
       .hosts = kPosixOnly},

      // A drive is mapped only to a directory.
      {.name = "drive mapped to a file is not a drive",
       .setup = {{"in/X.1", "new", T(2024, 2, 1)}, {"efile", "keep"}},
       .args = {"d:\\in\\x.*", "e:\\", "-r"},
       .screen = Scan("D:\\IN", "X.*") + Check("E:\\", "D:\\IN\\X.1") +
                 Calling("copy D:\\IN\\X.1 E:\\") +
                 refused::NoDirectory("E:\\"),
       .errorlevel = 4,
       .after = {{"efile", "keep"}},
       .env = {{"DOSDRIVE_E", "@/efile"}},
       .hosts = kPosixOnly},
      {.name = "drive mapped to a missing path is not a drive",
       .setup = {{"in/X.1", "new", T(2024, 2, 1)}},
       .args = {"d:\\in\\x.*", "e:\\"},
       .screen = Scan("D:\\IN", "X.*") + Check("E:\\", "D:\\IN\\X.1") +
                 Calling("copy D:\\IN\\X.1 E:\\") +
                 refused::NoDirectory("E:\\"),
       .errorlevel = 4,
       .gone = {"nothing"},
       .env = {{"DOSDRIVE_E", "@/nothing"}},
       .hosts = kPosixOnly},

      // The destination check.
      {.name = "equal destination, nothing deleted even with -r",
       .setup = {kOld275,
                 kNew282,
                 {"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/NODELIST.275", "275"}, {"node/NODELIST.282", "282"}}},
      {.name = "newer destination",
       .setup = {kNew282, {"node/NODELIST.282", "mine", T(2024, 2, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/NODELIST.282", "mine", T(2024, 2, 1)}}},
      {.name = "later date with an earlier time",
       .setup = {kNew282, {"node/NODELIST.282", "mine", T(2024, 1, 9, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/NODELIST.282", "mine"}}},
      {.name = "destination older by two seconds",
       .setup = {kNew282, {"node/NODELIST.282", "old", T(2024, 1, 8) - 2}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}}},
      {.name = "destination in another case",
       .setup = {kNew282, {"node/nodelist.282", "mine", T(2024, 2, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/nodelist.282", "mine"}},
       .hosts = kPosixOnly},
      {.name = "same-named directory in the destination is not seen",
       .setup = {kNew282, {"node/NODELIST.282", "", 0, Kind::kDir}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kAny + kCouldNotLoad,
       .errorlevel = 4},
      {.name = "root destination keeps its backslash",
       .setup = {kNew282,
                 {"NODELIST.282", "old", T(2024, 1, 8)},
                 Dir("mail/in/NODE")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\"},
       .screen = scan_in + Check("D:\\", src282) + NewerOrEqual(src282, "D:\\"),
       .errorlevel = 2,
       .cwd = "mail/in"},
      {.name = "root destination gets the copy in the root",
       .setup = {kNew282, Dir("mail/in/NODE")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\"},
       .screen = scan_in + Check("D:\\", src282) +
                 Calling("copy " + src282 + " D:\\") + kCopied,
       .errorlevel = 0,
       .after = {{"NODELIST.282", "282"}},
       .cwd = "mail/in"},

      // A destination named without a directory part is the current
      // directory, for the check and the purge as for the copy.
      {.name = "drive alone as destination is checked in its current directory",
       .setup = {{"in/N.1", "new", T(2024, 2, 1)},
                 {"work/N.1", "mine", T(2024, 3, 1)},
                 {"N.0", "root", T(2024, 1, 1)}},
       .args = {"d:\\in\\n.*", "d:", "-r"},
       .screen = Scan("D:\\IN", "N.*") + Check("D:", "D:\\IN\\N.1") +
                 NewerOrEqual("D:\\IN\\N.1", "D:"),
       .errorlevel = 2,
       .after = {{"work/N.1", "mine", T(2024, 3, 1)}, {"N.0", "root"}},
       .cwd = "work"},
      {.name = "drive alone as destination is purged in its current directory",
       .setup = {{"in/N.1", "new", T(2024, 2, 1)},
                 {"work/N.0", "old", T(2024, 1, 1)},
                 {"N.0", "root", T(2024, 1, 1)}},
       .args = {"d:\\in\\n.*", "d:", "-r"},
       .screen = Scan("D:\\IN", "N.*") + Check("D:", "D:\\IN\\N.1") +
                 Deleted("D:N.0") + Calling("copy D:\\IN\\N.1 D:") + kCopied,
       .errorlevel = 0,
       .after = {{"work/N.1", "new", T(2024, 2, 1)}, {"N.0", "root"}},
       .gone = {"work/N.0"},
       .cwd = "work"},
      {.name = "empty destination is the current directory",
       .setup = {{"in/N.1", "new", T(2024, 2, 1)},
                 {"work/N.0", "old", T(2024, 1, 1)},
                 {"N.0", "root", T(2024, 1, 1)},
                 {"N.1", "root", T(2024, 3, 1)}},
       .args = {"d:\\in\\n.*", "", "-r"},
       .screen = Scan("D:\\IN", "N.*") + Check("", "D:\\IN\\N.1") +
                 Deleted("N.0") + Calling("copy D:\\IN\\N.1 ") + kCopied,
       .errorlevel = 0,
       .after = {{"work/N.1", "new", T(2024, 2, 1)},
                 {"N.0", "root"},
                 {"N.1", "root"}},
       .gone = {"work/N.0"},
       .cwd = "work",
       .hosts = kPosixOnly},  // cmd.exe's copy takes no empty destination

      // A destination typed as a directory is never a file of that name.
      {.name = "destination typed as a directory over a file",
       .setup = {{"in/X.1", "new", T(2024, 2, 1)},
                 {"NODE", "keep", T(2024, 1, 1)}},
       .args = {"d:\\in\\x.*", "d:\\node\\\\"},
       .screen = Scan("D:\\IN", "X.*") + Check("D:\\NODE\\\\", "D:\\IN\\X.1") +
                 Calling("copy D:\\IN\\X.1 D:\\NODE\\") +
                 refused::NoDirectory("D:\\NODE\\"),
       .errorlevel = 4,
       .after = {{"NODE", "keep", T(2024, 1, 1)}},
       .hosts = kPosixOnly},  // the rule of the bundled command processor
      {.name = "destination ending in a dot name over a file",
       .setup = {{"in/X.1", "new", T(2024, 2, 1)},
                 {"NODE", "keep", T(2024, 1, 1)}},
       .args = {"d:\\in\\x.*", "d:\\node\\."},
       .screen = Scan("D:\\IN", "X.*") + Check("D:\\NODE\\.", "D:\\IN\\X.1") +
                 Calling("copy D:\\IN\\X.1 D:\\NODE\\.") +
                 refused::NoDirectory("D:\\NODE\\."),
       .errorlevel = 4,
       .after = {{"NODE", "keep", T(2024, 1, 1)}},
       .hosts = kAllHosts},
      {.name = "destination typed as a directory that is not there",
       .setup = {{"in/X.1", "new", T(2024, 2, 1)}},
       .args = {"d:\\in\\x.*", "d:\\node\\\\"},
       .screen = Scan("D:\\IN", "X.*") + Check("D:\\NODE\\\\", "D:\\IN\\X.1") +
                 Calling("copy D:\\IN\\X.1 D:\\NODE\\") +
                 refused::NoDirectory("D:\\NODE\\"),
       .errorlevel = 4,
       .gone = {"NODE"},
       .hosts = kPosixOnly},

      // Purge.
      {.name = "-R in capitals purges",
       .setup = {kOld275,
                 kNew282,
                 {"node/NODELIST.100", "100"},
                 {"node/OTHER.TXT", "o"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-R"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.100") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}, {"node/OTHER.TXT", "o"}},
       .gone = {"node/NODELIST.100"}},
      {.name = "-r with a fourth argument does not purge",
       .setup = {kNew282, {"node/NODELIST.100", "100"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r", "x"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.100", "100"}, {"node/NODELIST.282", "282"}}},
      {.name = "other third argument does not purge",
       .setup = {kNew282, {"node/NODELIST.100", "100"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-x"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.100", "100"}}},
      // What a script may rely on: "/r" or a typo is no purge, and the
      // copy goes ahead as with two arguments.
      {.name = "slash r does not purge",
       .setup = {kNew282, {"node/NODELIST.100", "100"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "/r"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.100", "100"}, {"node/NODELIST.282", "282"}}},
      {.name = "-n makes a real copy",
       .setup = {kNew282, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-n"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}}},
      // A list stamped in the future stays the newest match until its stamp
      // is mended: once it is in place, a later list is never copied.
      {.name = "list stamped in the future holds back a later one",
       .setup = {{"mail/in/NODELIST.100", "100", T(2030, 1, 1)},
                 kNew282,
                 {"node/NODELIST.100", "100", T(2030, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + Check("D:\\NODE", "D:\\MAIL\\IN\\NODELIST.100") +
                 NewerOrEqual("D:\\MAIL\\IN\\NODELIST.100", "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/NODELIST.100", "100"}},
       .gone = {"node/NODELIST.282"}},
      {.name = "-r with nothing to purge",
       .setup = {kNew282, {"node/OTHER.TXT", "o"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/OTHER.TXT", "o"}, {"node/NODELIST.282", "282"}}},
      {.name = "-r leaves hidden files, directories and read-only files",
       .setup = {kNew282,
                 {"node/.NODELIST.1", "h"},
                 {"node/NODELIST.D", "", 0, Kind::kDir},
                 {"node/NODELIST.RO", "ro", 0, Kind::kReadOnly},
                 {"node/NODELIST.1", "1"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.1") +
                 "\nCouldn't delete D:\\NODE\\NODELIST.RO" + copy_node +
                 kCopied,
       .errorlevel = 0,
       .after = {{"node/.NODELIST.1", "h"},
                 {"node/NODELIST.RO", "ro"},
                 {"node/NODELIST.282", "282"}},
       .gone = {"node/NODELIST.1"},
       .hosts = kPosixOnly},
      // The newest match may be a link to a file that the purge would
      // delete: deleting it would take the only copy of the source away
      // before the copy is made.
      {.name = "-r keeps the file that a source link points to",
       .setup = {{"mail/in/NODELIST.282", "../../node/NODELIST.999", 0,
                  Kind::kSymlink},
                 {"node/NODELIST.999", "only", T(2024, 1, 8)},
                 {"node/NODELIST.1", "1", T(2023, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.1") +
                 "\nCouldn't delete D:\\NODE\\NODELIST.999" + copy_node +
                 kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.999", "only", T(2024, 1, 8)},
                 {"node/NODELIST.282", "only", T(2024, 1, 8)}},
       .gone = {"node/NODELIST.1"},
       .hosts = kNotDos},
      {.name = "-r replaces an older file of the same name",
       .setup = {kNew282, {"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.282") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}}},

      // Names that a command line would take for syntax.
      {.name = "name holding command syntax is copied as itself",
       .setup = {{"in/%A&B^!().'`~", "odd", T(2024, 1, 8)}, Dir("node")},
       .args = {"d:\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\IN", "*.*") +
                 Check("D:\\NODE", "D:\\IN\\%A&B^!().'`~") +
                 Calling("copy D:\\IN\\%A&B^!().'`~ D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/%A&B^!().'`~", "odd", T(2024, 1, 8)}},
       .hosts = kPosixOnly},

      {.name = "name holding other punctuation is copied as itself",
       .setup = {{"in/{A}~@#$.(!)", "odd", T(2024, 1, 8)}, Dir("node")},
       .args = {"d:\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\IN", "*.*") +
                 Check("D:\\NODE", "D:\\IN\\{A}~@#$.(!)") +
                 Calling("copy D:\\IN\\{A}~@#$.(!) D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/{A}~@#$.(!)", "odd", T(2024, 1, 8)}}},
      {.name = "name with bytes above 127",
       .setup = {{"in/\xe9t\xe9.txt", "summer", T(2024, 7, 1)}, Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") +
                 Check("D:\\NODE", "D:\\IN\\\xe9t\xe9.txt") +
                 Calling("copy D:\\IN\\\xe9t\xe9.txt D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/\xe9t\xe9.txt", "summer", T(2024, 7, 1)}},
       .hosts = kPosixOnly},

      // The command processor fails.
      {.name = "copy onto a read-only file fails",
       .setup = {kNew282,
                 {"node/NODELIST.282", "old", T(2024, 1, 1), Kind::kReadOnly}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node +
                 refused::ReadOnly("D:\\NODE\\NODELIST.282"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .hosts = kPosix | kWindows | kFreeDos},
      {.name = "source that vanishes before the copy",
       .setup = {kNew282,
                 {"node/NODELIST.282", "old", T(2024, 1, 1)},
                 {"vanish",
                  "#!/bin/sh\nrm \"$DOSDRIVE_D/mail/in/NODELIST.282\"\n"
                  "exec \"$(dirname \"$TOVREL_EXE\")/tovrel-cmd\" \"$@\"\n",
                  0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + "File not found - " +
                 src282 + "\n        0 file(s) copied\n" +
                 Restored("D:\\NODE\\NODELIST.282") + kCouldNotLoad,
       .errorlevel = 4,
       .after = {{"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .env = {{"COMSPEC", "@/vanish"}},
       .hosts = kPosixOnly},
      {.name = "COMSPEC that names nothing",
       .setup = {kNew282, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen =
           scan_in + check_node + copy_node + refused::NoCommandProcessor(),
       .errorlevel = 4,
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "/nonexistent/cmd"}},
       .hosts = kPosixOnly},
      {.name = "COMSPEC of another machine is refused, nothing deleted",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"cmd",
                  std::string("\x7f"
                              "ELF\x02\x01\x01",
                              7) +
                      std::string(9, '\0') +
                      std::string("\x02\x00\x2b\x00", 4) +
                      std::string(44, '\0'),
                  0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + kAny +
                 "/cmd cannot be started" + kCouldNotLoad,
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "@/cmd"}},
       .hosts = kPosixOnly},
      {.name = "COMSPEC script without its interpreter is refused",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"cmd", "#!/nonexistent/sh\nexit 0\n", 0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + kAny +
                 "/cmd cannot be started" + kCouldNotLoad,
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "@/cmd"}},
       .hosts = kPosixOnly},
      {.name = "COMSPEC that fails",
       .setup = {kNew282, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCouldNotLoad,
       .errorlevel = 4,
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "/bin/false"}},
       .hosts = kPosixOnly},
      // Nothing is purged for a copy that cannot be handed over.
      {.name = "-r keeps everything when COMSPEC is not a full path",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + refused::NotFullPath("cmd"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "cmd"}},
       .hosts = kPosixOnly},
      {.name = "-r keeps everything when a path cannot be handed over",
       .setup = {kNew282, {"no\"de/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\no\"de", "-r"},
       .screen = scan_in + Check("D:\\NO\"DE", src282) +
                 Calling("copy " + src282 + " D:\\NO\"DE") +
                 refused::CannotBePassed("D:\\NO\"DE"),
       .errorlevel = 4,
       .after = {{"no\"de/NODELIST.275", "275"}},
       .gone = {"no\"de/NODELIST.282"},
       .hosts = kPosixOnly},  // Windows names hold no double quote
      {.name = "COMSPEC that is not a full path",
       .setup = {kNew282,
                 Dir("node"),
                 {"mail/in/cmd", "#!/bin/sh\ntouch CANARY\n", 0,
                  Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + refused::NotFullPath("cmd"),
       .errorlevel = 4,
       .gone = {"node/NODELIST.282", "mail/in/CANARY"},
       .cwd = "mail/in",
       .env = {{"COMSPEC", "cmd"}},
       .hosts = kPosixOnly},

      // Windows: attributes, short names and cmd.exe.
      {.name = "hidden and system files are not seen",
       .setup = {{"in/A.TXT", "a", T(2024, 1, 1)},
                 {"in/B.TXT", "b", T(2024, 2, 1), Kind::kHidden},
                 {"in/C.TXT", "c", T(2024, 3, 1), Kind::kSystem},
                 {"node/H.TXT", "h", T(2023, 1, 1), Kind::kHidden},
                 {"node/S.TXT", "s", T(2023, 1, 1), Kind::kSystem}},
       .args = {"d:\\in\\*.txt", "d:\\node", "-r"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\A.TXT") +
                 Calling("copy D:\\IN\\A.TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/A.TXT", "a"}, {"node/H.TXT", "h"}, {"node/S.TXT", "s"}},
       .hosts = kWindowsOnly | kFreeDos},
      {.name = "read-only file under -r is not deleted",
       .setup = {kNew282,
                 {"node/NODELIST.1", "ro", T(2024, 1, 1), Kind::kReadOnly},
                 {"node/NODELIST.2", "2"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node +
                 "\nCouldn't delete D:\\NODE\\NODELIST.1" +
                 Deleted("D:\\NODE\\NODELIST.2") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.1", "ro"}, {"node/NODELIST.282", "282"}},
       .gone = {"node/NODELIST.2"},
       .hosts = kWindowsOnly | kFreeDos},
      // DOSBox shows no read-only attribute for a host file, so its kernel
      // deletes one: a limit of DOSBox that the manual states.
      {.name = "DOSBox deletes a read-only host file under -r",
       .setup = {kNew282,
                 {"node/NODELIST.1", "ro", T(2024, 1, 1), Kind::kReadOnly},
                 {"node/NODELIST.2", "2"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.1") +
                 Deleted("D:\\NODE\\NODELIST.2") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .gone = {"node/NODELIST.1", "node/NODELIST.2"},
       .hosts = kDosBox},
      {.name = "long name seen through its short name",
       .setup = {{"in/longname.text", "long", T(2024, 5, 1)},
                 {"in/A.TXT", "a", T(2024, 1, 1)},
                 Dir("node")},
       .args = {"d:\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\IN", "*.*") +
                 Check("D:\\NODE", "D:\\IN\\LONG~UDL.TEX") +
                 Calling("copy D:\\IN\\LONG~UDL.TEX D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/longname.text", "long", T(2024, 5, 1)}},
       .hosts = kWindowsOnly},
      {.name = "name holding cmd.exe syntax is copied as itself",
       .setup = {{"in/A&CANARY", "odd", T(2024, 5, 1)},
                 {"in/B^(X).TXT", "b", T(2024, 1, 1)},
                 {"CANARY.BAT", "echo ran > CANARY.RAN\r\n"},
                 Dir("node")},
       .args = {"d:\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\IN", "*.*") + Check("D:\\NODE", "D:\\IN\\A&CANARY") +
                 Calling("copy D:\\IN\\A&CANARY D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/A&CANARY", "odd", T(2024, 5, 1)}},
       .gone = {"CANARY.RAN", "node/CANARY"},
       .hosts = kWindowsOnly},
      {.name = "name holding cmd.exe syntax in brackets is copied as itself",
       .setup = {{"in/B^(X).TXT", "b", T(2024, 1, 1)}, Dir("node")},
       .args = {"d:\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\IN", "*.*") +
                 Check("D:\\NODE", "D:\\IN\\B^(X).TXT") +
                 Calling("copy D:\\IN\\B^(X).TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/B^(X).TXT", "b", T(2024, 1, 1)}},
       .hosts = kWindowsOnly},
      {.name = "name holding a percent sign is not handed to cmd.exe",
       .setup = {{"in/%PATH%.TXT", "p", T(2024, 1, 1)}, Dir("node")},
       .args = {"d:\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\IN", "*.*") +
                 Check("D:\\NODE", "D:\\IN\\%PATH%.TXT") +
                 Calling("copy D:\\IN\\%PATH%.TXT D:\\NODE") +
                 refused::CannotBePassed("D:\\IN\\%PATH%.TXT"),
       .errorlevel = 4,
       .gone = {"node/%PATH%.TXT"},
       .hosts = kWindowsOnly},
      {.name = "-r keeps everything when a name holds a percent sign",
       .setup = {{"in/%PATH%.TXT", "p", T(2024, 2, 1)},
                 {"node/OLD.TXT", "old"}},
       .args = {"d:\\in\\*.txt", "d:\\node", "-r"},
       .screen = Scan("D:\\IN", "*.TXT") +
                 Check("D:\\NODE", "D:\\IN\\%PATH%.TXT") +
                 Calling("copy D:\\IN\\%PATH%.TXT D:\\NODE") +
                 refused::CannotBePassed("D:\\IN\\%PATH%.TXT"),
       .errorlevel = 4,
       .after = {{"node/OLD.TXT", "old"}},
       .gone = {"node/%PATH%.TXT"},
       .hosts = kWindowsOnly},
      // A copy from or to a device name reads or writes the device: the
      // serial port for ever, or nothing at all.
      {.name = "device names in the source are not seen",
       .setup = {kNew282,
                 {"mail/in/aux.282", "aux", T(2024, 2, 1)},
                 {"mail/in/nul.282", "nul", T(2024, 3, 1)},
                 {"mail/in/aux.2822", "aux2",
                  T(2024, 4, 1)},  // short AUX~...282
                 {"node/aux.282", "old aux", T(2023, 1, 1)}},
       .args = {"d:\\mail\\in\\*.282", "d:\\node", "-r"},
       .screen =
           Scan("D:\\MAIL\\IN", "*.282") + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)},
                 {"node/aux.282", "old aux"}},
       .hosts = kWindowsOnly},
      {.name = "serial device as destination is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\aux", "-r"},
       .screen = scan_in + Check("D:\\NODE\\AUX", src282) +
                 Calling("copy " + src282 + " D:\\NODE\\AUX") +
                 refused::Device("D:\\NODE\\AUX"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .hosts = kWindowsOnly},
      {.name = "null device as destination deletes nothing",
       .setup = {kNew282, {"node/nul.x/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\nul.x", "-r"},
       .screen = scan_in + Check("D:\\NODE\\NUL.X", src282) +
                 Calling("copy " + src282 + " D:\\NODE\\NUL.X") +
                 refused::Device("D:\\NODE\\NUL.X"),
       .errorlevel = 4,
       .after = {{"node/nul.x/NODELIST.275", "275"}},
       .gone = {"node/nul.x/NODELIST.282"},
       .hosts = kWindowsOnly},
      // Names that have no exact form in the code page: a fullwidth letter
      // would be read as its ASCII look-alike.
      {.name = "fullwidth look-alike in the source is no match",
       .setup = {kOld275,
                 kNew282,
                 {"mail/in/\xef\xbd\x8eodelist.999", "999", T(2024, 2, 1)},
                 {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)},
                 {"mail/in/\xef\xbd\x8eodelist.999", "999"}},
       .gone = {"node/NODELIST.275"},
       // On a FAT disk the alias made for the long name is its DOS name.
       .hosts = kPosix | kWindows | kDosBox},
      {.name = "fullwidth look-alike is copied through its short name",
       .setup = {kNew282,
                 {"mail/in/\xef\xbd\x8eodelist.999", "999", T(2024, 2, 1)},
                 Dir("node")},
       .args = {"d:\\mail\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\MAIL\\IN", "*.*") +
                 "\nChecking D:\\NODE for newer version of D:\\MAIL\\IN\\" +
                 kAny,
       .errorlevel = 0,
       .after = {{"node/\xef\xbd\x8eodelist.999", "999", T(2024, 2, 1)}},
       .gone = {"node/NODELIST.282"},
       .hosts = kWindowsOnly},  // Wine keeps short names
      {.name = "destination typed with a fullwidth letter names nothing",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"\xef\xbd\x8eode/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\\xef\xbd\x8eode", "-r"},
       .screen = scan_in + Check("D:\\\"ODE", src282) +
                 Calling("copy " + src282 + " D:\\\"ODE") +
                 refused::CannotBePassed("D:\\\"ODE"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"},
                 {"\xef\xbd\x8eode/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282", "\xef\xbd\x8eode/NODELIST.282"},
       .hosts = kWindowsOnly},  // a POSIX argument is its bytes
      {.name = "names that no Windows path spells are not seen",
       .setup = {{"in/A.TXT", "a", T(2024, 1, 1)},
                 {"in/B*.TXT", "star", T(2024, 2, 1)},
                 {"in/C.TXT.", "dot", T(2024, 3, 1)},
                 {"in/D.TXT ", "blank", T(2024, 4, 1)},
                 {"node/OLD.TXT", "old"}},
       .args = {"d:\\in\\*.txt", "d:\\node", "-r"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\A.TXT") +
                 Deleted("D:\\NODE\\OLD.TXT") +
                 Calling("copy D:\\IN\\A.TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/A.TXT", "a"}, {"in/D.TXT ", "blank"}},
       .gone = {"node/OLD.TXT"},
       .hosts = kNotDos},  // DOSBox knows such names by aliases
      {.name = "working directory with a fullwidth letter has no DOS name",
       .setup = {{"\xef\xbd\x97ork/N.1", "new", T(2024, 2, 1)},
                 {"work/N.1", "old", T(2024, 1, 1)},
                 Dir("node")},
       .args = {"n.*", "d:\\node"},
       .screen = Scan("", "N.*") + NoMatch("N.*"),
       .errorlevel = 3,
       .after = {{"work/N.1", "old"}},
       .gone = {"node/N.1"},
       .cwd = "\xef\xbd\x97ork",
       .hosts = kWindowsOnly},  // a POSIX name is its bytes
      {.name =
           "relative destination under a working directory without a DOS name",
       .setup = {{"in/N.1", "new", T(2024, 2, 1)},
                 {"\xef\xbd\x97ork/node/N.0", "n0"},
                 {"\xef\xbd\x97ork/node/N.1", "mine", T(2024, 3, 1)}},
       .args = {"d:\\in\\n.*", "node", "-r"},
       .screen = Scan("D:\\IN", "N.*") + Check("NODE", "D:\\IN\\N.1") +
                 Calling("copy D:\\IN\\N.1 NODE") +
                 refused::NoDosCurrentDirectory(),
       .errorlevel = 4,
       .after = {{"\xef\xbd\x97ork/node/N.0", "n0"},
                 {"\xef\xbd\x97ork/node/N.1", "mine", T(2024, 3, 1)}},
       .cwd = "\xef\xbd\x97ork",
       .hosts = kWindowsOnly},
      {.name = "older destination overwritten without a prompt",
       .setup = {kNew282, {"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .env = {{"COPYCMD", "/-Y"}},
       .hosts = kWindowsOnly},

      // DOS: the kernel's names, the command tail's limit, a copy that
      // fails without a word.
      {.name = "host names are seen in capitals",
       .setup = {{"mail/in/nodelist.282", "282", T(2024, 1, 8)}, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .hosts = kDosOnly},
      {.name = "long host name copied under its alias",
       .setup = {{"in/longname.text", "long", T(2024, 5, 1)},
                 {"in/A.TXT", "a", T(2024, 1, 1)},
                 Dir("node")},
       .args = {"d:\\in\\*.*", "d:\\node"},
       .screen = Scan("D:\\IN", "*.*") +
                 Check("D:\\NODE", "D:\\IN\\LONGNA~1.TEX") +
                 Calling("copy D:\\IN\\LONGNA~1.TEX D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/LONGNA~1.TEX", "long"}},
       .hosts = kDosOnly},
      {.name = "mask without a backslash takes the current directory",
       .setup = {kNew282, Dir("node")},
       .args = {"nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .cwd = "mail/in",
       .hosts = kDosOnly},
      {.name = "mask with a drive takes that drive's current directory",
       .setup = {kNew282, Dir("node")},
       .args = {"d:nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .cwd = "mail/in",
       .hosts = kDosOnly},
      {.name = "copy command of 123 characters is run",
       .setup = {{long_src + "/NODELIST.282", "282", T(2024, 1, 8)},
                 {dest123 + "/NODELIST.275", "275"}},
       .args = {long_mask, dos_dest123, "-r"},
       .screen = Scan(dos_src, "NODELIST.*") + Check(dos_dest123, dos_src282) +
                 Deleted(dos_dest123 + "\\NODELIST.275") +
                 Calling("copy " + dos_src282 + " " + dos_dest123) + kCopied,
       .errorlevel = 0,
       .after = {{dest123 + "/NODELIST.282", "282"}},
       .gone = {dest123 + "/NODELIST.275"},
       .hosts = kPosix | kDos},
      {.name = "copy command of 124 characters is not run, nothing deleted",
       .setup = {{long_src + "/NODELIST.282", "282", T(2024, 1, 8)},
                 {dest124 + "/NODELIST.275", "275"}},
       .args = {long_mask, dos_dest124, "-r"},
       .screen = Scan(dos_src, "NODELIST.*") + Check(dos_dest124, dos_src282) +
                 Calling("copy " + dos_src282 + " " + dos_dest124) +
                 refused::TooLong(),
       .errorlevel = 4,
       .after = {{dest124 + "/NODELIST.275", "275"}},
       .gone = {dest124 + "/NODELIST.282"},
       .hosts = kDosOnly},
      {.name = "quoted argument with a blank is one, and not handed over",
       .setup = {kNew282, {"my node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\my node", "-r"},
       .screen = scan_in + Check("D:\\MY NODE", src282) +
                 Calling("copy " + src282 + " D:\\MY NODE") +
                 refused::CannotBePassed("D:\\MY NODE"),
       .errorlevel = 4,
       .after = {{"my node/NODELIST.275", "275"}},
       .hosts = kDosOnly},
      // DOSBox tells a directory of the host a room of its own making.
      {.name = "copy that fails on a full drive",
       .setup = {{"mail/in/NODELIST.282", std::string(1 << 20, 'x'),
                  T(2024, 1, 8)},
                 Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kAny + kCouldNotLoad,
       .errorlevel = 4,
       .gone = {"node/NODELIST.282"},
       .hosts = kDosBox,
       .full_disk = "node"},
      // DOSBox tells a room of its own making, and its COPY cuts the copy
      // short on a full host disk: the copy had the room it took, the run
      // weighs again with that, and what it needs goes for a second copy.
      {.name = "DOS -r on a full host disk copies once the oldest are gone",
       .setup = {{"mail/in/NODELIST.282", std::string(300 << 10, 'n'),
                  T(2024, 1, 8)},
                 {"node/NODELIST.270", std::string(100 << 10, 'p'),
                  T(2023, 12, 1)},
                 {"node/NODELIST.275", std::string(300 << 10, 'o'),
                  T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.270") +
                 Deleted("D:\\NODE\\NODELIST.275") + copy_node + kAny +
                 "\nNot copied: D:\\NODE\\NODELIST.282" + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", std::string(300 << 10, 'n')}},
       .gone = {"node/NODELIST.270", "node/NODELIST.275", "node/~~~~~~~~.~~~"},
       .hosts = kDosBox,
       .full_disk = "node"},
      // Under -r over an older list of the newest name, which waits aside:
      // its room counts last, after the oldest match's.
      {.name = "DOS -r over an older list on a full host disk takes its room",
       .setup = {{"mail/in/NODELIST.282", std::string(300 << 10, 'n'),
                  T(2024, 1, 8)},
                 {"node/NODELIST.275", std::string(100 << 10, 'p'),
                  T(2023, 12, 1)},
                 {"node/NODELIST.282", std::string(300 << 10, 'o'),
                  T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + kAny + copy_node + kAny +
                 "\nNot copied: D:\\NODE\\NODELIST.282" + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", std::string(300 << 10, 'n')}},
       .gone = {"node/NODELIST.275", "node/~~~~~~~~.~~~"},
       .hosts = kDosBox,
       .full_disk = "node"},
      // Without -r the file the copy writes over is the room: it goes, and
      // the second copy takes its place, as COPY over it in place would.
      {.name = "DOS copy over an older file on a full host disk takes its room",
       .setup = {{"mail/in/NODELIST.282", std::string(300 << 10, 'n'),
                  T(2024, 1, 8)},
                 {"node/OTHER.DAT", std::string(100 << 10, 'p')},
                 {"node/NODELIST.282", std::string(300 << 10, 'o'),
                  T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kAny +
                 "\nNot copied: D:\\NODE\\NODELIST.282" + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", std::string(300 << 10, 'n')},
                 {"node/OTHER.DAT", std::string(100 << 10, 'p')}},
       .gone = {"node/~~~~~~~~.~~~"},
       .hosts = kDosBox,
       .full_disk = "node"},
      // Where even the room of every match would not do, nothing more goes
      // and every file comes back.
      {.name = "DOS -r on a host disk too small even so gives every file back",
       .setup = {{"mail/in/NODELIST.282", std::string(600 << 10, 'n'),
                  T(2024, 1, 8)},
                 {"node/NODELIST.275", std::string(50 << 10, 'o'),
                  T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 copy_node + kAny +
                 refused::NotCopied("D:\\NODE\\NODELIST.282",
                                    Restored("D:\\NODE\\NODELIST.275")),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", std::string(50 << 10, 'o'),
                  T(2024, 1, 1)}},
       .gone = {"node/NODELIST.282", "node/~~~~~~~~.~~~"},
       .hosts = kDosBox,
       .full_disk = "node"},
      // MEM.COM stands for a command processor that returns 0 and copies
      // nothing: every file comes back.
      {.name = "DOS copy reported and not made gives every file back",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 Deleted("D:\\NODE\\NODELIST.282") + copy_node + kAny +
                 refused::NotCopied("D:\\NODE\\NODELIST.282",
                                    Restored("D:\\NODE\\NODELIST.282") +
                                        Restored("D:\\NODE\\NODELIST.275")),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)}},
       .gone = {"node/~~~~~~~~.~~~"},
       .env = {{"COMSPEC", "Z:\\MEM.COM"}},
       .hosts = kDosBox},
      // The kernel's free clusters weighed before the purge.
      {.name = "DOS -r keeps everything when the copy has no room",
       .setup = {{"mail/in/NODELIST.282", std::string(1 << 20, 'x'),
                  T(2024, 1, 8)},
                 {"node/NODELIST.275", "275", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .hosts = kFreeDos,
       .full_disk = "node"},
      {.name = "copy into a missing directory",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\no\\node"},
       .screen = scan_in + Check("D:\\NO\\NODE", src282) +
                 Calling("copy " + src282 + " D:\\NO\\NODE") +
                 refused::NoDirectory("D:\\NO\\NODE"),
       .errorlevel = 4,
       .gone = {"no"},
       .hosts = kDosOnly},

      // POSIX: what the host knows before the copy, and how the DOS view
      // reads a path's text.
      {.name = "missing destination directory is refused, nothing created",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\nodx\\", "-r"},
       .screen = scan_in + Check("D:\\NODX\\", src282) +
                 Calling("copy " + src282 + " D:\\NODX") +
                 refused::NoDirectory("D:\\NODX"),
       .errorlevel = 4,
       .gone = {"NODX", "nodx"},
       .hosts = kPosixOnly},
      {.name = "destination below a missing directory is refused",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\no\\node"},
       .screen = scan_in + Check("D:\\NO\\NODE", src282) +
                 Calling("copy " + src282 + " D:\\NO\\NODE") +
                 refused::NoDirectory("D:\\NO\\NODE"),
       .errorlevel = 4,
       .gone = {"no"},
       .hosts = kPosixOnly},
      {.name = "COMSPEC naming a directory is refused, nothing deleted",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + refused::NotAProgram("/"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "/"}},
       .hosts = kPosixOnly},
      {.name = "COMSPEC naming a file that is no program is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}, {"cmd", "copy"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + kAny + " is not a program" +
                 kCouldNotLoad,
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "@/cmd"}},
       .hosts = kPosixOnly},
      {.name = "directory in the way of the copy is refused, nothing deleted",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 Dir("node/NODELIST.282")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node +
                 refused::NotAFile("D:\\NODE\\NODELIST.282"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .hosts = kPosix | kDos},
      {.name = "FIFO as destination is refused, nothing deleted",
       .setup = {kNew282,
                 {"NODELIST.275", "275"},
                 {"pipe", "", 0, Kind::kFifo}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\pipe", "-r"},
       .screen = scan_in + Check("D:\\PIPE", src282) +
                 Calling("copy " + src282 + " D:\\PIPE") +
                 refused::NotAFile("D:\\PIPE"),
       .errorlevel = 4,
       .hosts = kPosixOnly},
      {.name = "host device as destination is refused",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "e:\\null"},
       .screen = scan_in + Check("E:\\NULL", src282) +
                 Calling("copy " + src282 + " E:\\NULL") +
                 refused::Device("E:\\NULL"),
       .errorlevel = 4,
       .env = {{"DOSDRIVE_E", "/dev"}},
       .hosts = kPosixOnly},
      {.name = "copy that did not arrive is no success",
       .setup = {kNew282,
                 Dir("node"),
                 {"liar", "#!/bin/sh\nexit 0\n", 0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node +
                 refused::NotCopied("D:\\NODE\\NODELIST.282"),
       .errorlevel = 4,
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "@/liar"}},
       .hosts = kPosixOnly},
      {.name = "copy left unchanged over an older file is no success",
       .setup = {kNew282,
                 {"node/NODELIST.282", "old", T(2024, 1, 1)},
                 {"liar", "#!/bin/sh\nexit 0\n", 0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node +
                 refused::NotCopied("D:\\NODE\\NODELIST.282",
                                    Restored("D:\\NODE\\NODELIST.282")),
       .errorlevel = 4,
       .after = {{"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .env = {{"COMSPEC", "@/liar"}},
       .hosts = kPosixOnly},
      // A copy that happened counts, whatever date it was given.
      {.name = "copy given a new date by another command processor counts",
       .setup = {kNew282,
                 {"node/NODELIST.282", "old", T(2024, 1, 1)},
                 {"plain",
                  "#!/bin/sh\ncat \"$DOSDRIVE_D/mail/in/NODELIST.282\" > "
                  "\"$DOSDRIVE_D/node/NODELIST.282\"\n",
                  0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .env = {{"COMSPEC", "@/plain"}},
       .hosts = kPosixOnly},
      {.name = "destination with trailing dots and blanks is the directory",
       .setup = {kNew282, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node. ."},
       .screen = scan_in + Check("D:\\NODE. .", src282) +
                 Calling("copy " + src282 + " D:\\NODE. .") + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node.", "NODE.", "node. .", "NODE. ."},
       .hosts = kPosixOnly},
      {.name = "destination with a trailing dot is checked in the directory",
       .setup = {kNew282, {"node/NODELIST.282", "mine", T(2024, 1, 8)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node."},
       .screen = scan_in + Check("D:\\NODE.", src282) +
                 NewerOrEqual(src282, "D:\\NODE."),
       .errorlevel = 2,
       .after = {{"node/NODELIST.282", "mine"}},
       .hosts = kAllHosts},
      {.name = "dot dot after a missing directory in the mask",
       .setup = {{"h/src/A.1", "a", T(2024, 3, 1)}, Dir("h/dst")},
       .args = {"d:\\h\\nope\\..\\src\\a.*", "d:\\h\\dst"},
       .screen = Scan("D:\\H\\NOPE\\..\\SRC", "A.*") +
                 Check("D:\\H\\DST", "D:\\H\\NOPE\\..\\SRC\\A.1") +
                 Calling("copy D:\\H\\NOPE\\..\\SRC\\A.1 D:\\H\\DST") + kCopied,
       .errorlevel = 0,
       .after = {{"h/dst/A.1", "a", T(2024, 3, 1)}},
       .hosts = kAllHosts},
      {.name = "dot dot after a missing directory in the destination",
       .setup = {{"h/src/A.1", "a", T(2024, 3, 1)},
                 {"h/dst/A.1", "mine", T(2024, 3, 1)}},
       .args = {"d:\\h\\src\\a.*", "d:\\h\\nope\\..\\dst"},
       .screen = Scan("D:\\H\\SRC", "A.*") +
                 Check("D:\\H\\NOPE\\..\\DST", "D:\\H\\SRC\\A.1") +
                 NewerOrEqual("D:\\H\\SRC\\A.1", "D:\\H\\NOPE\\..\\DST"),
       .errorlevel = 2,
       .after = {{"h/dst/A.1", "mine"}},
       .hosts = kAllHosts},
      {.name = "-r keeps everything when the copy's target is read-only",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "old", T(2024, 1, 1), Kind::kReadOnly}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node +
                 refused::ReadOnly("D:\\NODE\\NODELIST.282"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .hosts = kPosix | kWindows | kFreeDos},
      {.name = "-r keeps everything when the copy's target is hidden",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "old", T(2024, 1, 1), Kind::kHidden}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node +
                 refused::Hidden("D:\\NODE\\NODELIST.282"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .hosts = kWindows | kFreeDos},
      // The check finds a name in small letters among many without a read
      // of the whole directory, and still sees a twin in mixed case.
      {.name = "destination twin in mixed case is seen by the check",
       .setup = {kNew282,
                 {"node/nodelist.282", "old", T(2024, 1, 1)},
                 {"node/NodeList.282", "mine", T(2024, 2, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/nodelist.282", "old"}, {"node/NodeList.282", "mine"}},
       .hosts = kPosixOnly},

      // The check looks at the spelling typed first; one older than the
      // copy does not end it, since a twin may be as new. Both rows run
      // again among many files (below).
      {.name = "destination twin newer than the spelling typed is seen",
       .setup = {kNew282,
                 {"node/NODELIST.282", "old", T(2024, 1, 1)},
                 {"node/nodelist.282", "mine", T(2024, 2, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/NODELIST.282", "old"}, {"node/nodelist.282", "mine"}},
       .hosts = kPosixOnly},
      // A purge by a name without wildcards deletes the spelling typed and
      // each twin, every one once.
      {.name = "-r by a full name deletes each twin once",
       .setup = {kNew282,
                 {"node/NODELIST.282", "old", T(2024, 1, 1)},
                 {"node/nodelist.282", "twin", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\NODELIST.282", "d:\\node", "-r"},
       .screen = Scan("D:\\MAIL\\IN", "NODELIST.282") + check_node +
                 Deleted("D:\\NODE\\NODELIST.282") +
                 Deleted("D:\\NODE\\nodelist.282") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node/nodelist.282"},
       .hosts = kPosixOnly},
      // Without the spelling typed, the purge goes through the twins in
      // byte order, in a small directory (read) as among many (looked up).
      {.name = "-r by a full name, none typed so: twins in byte order",
       .setup = {kNew282,
                 {"node/nodelist.282", "twin", T(2024, 1, 1)},
                 {"node/NodeList.282", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\NODELIST.282", "d:\\node", "-r"},
       .screen = Scan("D:\\MAIL\\IN", "NODELIST.282") + check_node +
                 Deleted("D:\\NODE\\NodeList.282") +
                 Deleted("D:\\NODE\\nodelist.282") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node/nodelist.282", "node/NodeList.282"},
       .hosts = kPosixOnly},
      // The check tries the spelling in small letters next to the one
      // typed: found as new, it ends the run.
      {.name = "destination in small letters as new is seen by the check",
       .setup = {kNew282, {"node/nodelist.282", "mine", T(2024, 1, 8)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + NewerOrEqual(src282, "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/nodelist.282", "mine"}},
       .gone = {"node/NODELIST.282"},
       .hosts = kPosixOnly},
      // The copy writes over the target that the check found, whatever its
      // case; once the purge has taken it away, the copy has the source's
      // own name.
      {.name = "target in small letters is replaced under its own name",
       .setup = {kNew282, {"node/nodelist.282", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/nodelist.282", "282", T(2024, 1, 8)}},
       .gone = {"node/NODELIST.282"},
       .hosts = kPosixOnly},
      {.name = "-r: target in small letters purged, copy has the source's name",
       .setup = {kNew282, {"node/nodelist.282", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\nodelist.282") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node/nodelist.282"},
       .hosts = kPosixOnly},

      // Windows: what cmd.exe's copy would do otherwise than the search and
      // the purge looked, refused before anything is deleted; and a copy
      // that cmd.exe reports done without making it.
      {.name = "missing destination directory is refused, nothing made",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\nodes", "-r"},
       .screen = scan_in + Check("D:\\NODES", src282) +
                 Calling("copy " + src282 + " D:\\NODES") +
                 refused::NoDirectory("D:\\NODES"),
       .errorlevel = 4,
       .gone = {"NODES", "nodes"},
       .hosts = kWindowsOnly},
      {.name = "destination that is a file is replaced",
       .setup = {kNew282, {"NODES", "old", T(2023, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\nodes", "-r"},
       .screen = scan_in + Check("D:\\NODES", src282) +
                 Calling("copy " + src282 + " D:\\NODES") + kCopied,
       .errorlevel = 0,
       .after = {{"NODES", "282", T(2024, 1, 8)}},
       .hosts = kWindowsOnly},
      {.name = "destination typed as a directory over a file is refused",
       .setup = {{"in/X.1", "new", T(2024, 2, 1)},
                 {"NODE", "keep", T(2024, 1, 1)}},
       .args = {"d:\\in\\x.*", "d:\\node\\\\"},
       .screen = Scan("D:\\IN", "X.*") + Check("D:\\NODE\\\\", "D:\\IN\\X.1") +
                 Calling("copy D:\\IN\\X.1 D:\\NODE\\") +
                 refused::NoDirectory("D:\\NODE\\"),
       .errorlevel = 4,
       .after = {{"NODE", "keep", T(2024, 1, 1)}},
       .hosts = kWindowsOnly},
      {.name = "destination with a trailing blank is refused",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "mine", T(2024, 2, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node ", "-r"},
       .screen = scan_in + Check("D:\\NODE ", src282) +
                 Calling("copy " + src282 + " D:\\NODE ") +
                 refused::CannotBePassed("D:\\NODE "),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "mine", T(2024, 2, 1)}},
       .hosts = kWindowsOnly},
      {.name = "destination with trailing dots is refused",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node..", "-r"},
       .screen = scan_in + Check("D:\\NODE..", src282) +
                 Calling("copy " + src282 + " D:\\NODE..") +
                 refused::CannotBePassed("D:\\NODE.."),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"},
                 {"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .hosts = kWindowsOnly},
      {.name = "destination with a dot and a blank inside is refused",
       .setup = {kNew282, {"node/sub/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node. \\sub", "-r"},
       .screen = scan_in + Check("D:\\NODE. \\SUB", src282) +
                 Calling("copy " + src282 + " D:\\NODE. \\SUB") +
                 refused::CannotBePassed("D:\\NODE. \\SUB"),
       .errorlevel = 4,
       .after = {{"node/sub/NODELIST.275", "275"}},
       .gone = {"node/sub/NODELIST.282"},
       .hosts = kWindowsOnly},
      {.name = "destination with a verbatim prefix is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "\\\\?\\d:\\node", "-r"},
       .screen = scan_in + Check("\\\\?\\D:\\NODE", src282) +
                 Calling("copy " + src282 + " \\\\?\\D:\\NODE") +
                 refused::CannotBePassed("\\\\?\\D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .hosts = kWindowsOnly},
      {.name = "destination with a device prefix is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "\\\\.\\d:\\node", "-r"},
       .screen = scan_in + Check("\\\\.\\D:\\NODE", src282) +
                 Calling("copy " + src282 + " \\\\.\\D:\\NODE") +
                 refused::CannotBePassed("\\\\.\\D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .hosts = kWindowsOnly},
      {.name = "mask with a device prefix names nothing",
       .setup = {kNew282, Dir("node")},
       .args = {"\\\\.\\d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = Scan("\\\\.\\D:\\MAIL\\IN", "NODELIST.*") +
                 NoMatch("\\\\.\\D:\\MAIL\\IN\\NODELIST.*"),
       .errorlevel = 3,
       .gone = {"node/NODELIST.282"},
       .hosts = kWindowsOnly},
      {.name = "destination naming a stream is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node:x", "-r"},
       .screen = scan_in + Check("D:\\NODE:X", src282) +
                 Calling("copy " + src282 + " D:\\NODE:X") +
                 refused::CannotBePassed("D:\\NODE:X"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .hosts = kWindowsOnly},
      // Wine reads a path that begins with "/" as one of its host's own in
      // some calls, and cmd.exe's copy may read it as a switch.
      {.name = "destination beginning with a slash is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "/node", "-r"},
       .screen = scan_in + Check("/NODE", src282) +
                 Calling("copy " + src282 + " /NODE") +
                 refused::CannotBePassed("/NODE"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .hosts = kWindowsOnly},
      {.name = "source beginning with a slash is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"/mail/in/nodelist.*", "d:\\node", "-r"},
       .screen = Scan("/MAIL/IN", "NODELIST.*") +
                 Check("D:\\NODE", "/MAIL/IN\\NODELIST.282") +
                 Calling("copy /MAIL/IN\\NODELIST.282 D:\\NODE") +
                 refused::CannotBePassed("/MAIL/IN\\NODELIST.282"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .hosts = kWindowsOnly},
      {.name = "destination with a wildcard is refused",
       .setup = {kNew282, {"node/NODELIST.OLD", "keep", T(2025, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\*.old"},
       .screen = scan_in + Check("D:\\NODE\\*.OLD", src282) +
                 Calling("copy " + src282 + " D:\\NODE\\*.OLD") +
                 refused::CannotBePassed("D:\\NODE\\*.OLD"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.OLD", "keep", T(2025, 1, 1)}},
       .hosts = kWindowsOnly},
      {.name = "destination with a plus sign is refused",
       .setup = {kNew282, {"a+b/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\a+b", "-r"},
       .screen = scan_in + Check("D:\\A+B", src282) +
                 Calling("copy " + src282 + " D:\\A+B") +
                 refused::CannotBePassed("D:\\A+B"),
       .errorlevel = 4,
       .after = {{"a+b/NODELIST.275", "275"}},
       .gone = {"a+b/NODELIST.282"},
       .hosts = kWindowsOnly},
      {.name = "target of 259 characters is copied",
       .setup = {kNew282,
                 {std::string(120, 'L') + "/" + std::string(122, 'L') +
                      "/NODELIST.275",
                  "275"}},
       .args = {"d:\\mail\\in\\nodelist.*",
                dos_path(std::string(120, 'L') + "/" + std::string(122, 'L')),
                "-r"},
       .screen =
           scan_in +
           Check(dos_path(std::string(120, 'L') + "/" + std::string(122, 'L')),
                 src282) +
           Deleted(dos_path(std::string(120, 'L') + "/" +
                            std::string(122, 'L') + "/NODELIST.275")) +
           Calling(
               "copy " + src282 + " " +
               dos_path(std::string(120, 'L') + "/" + std::string(122, 'L'))) +
           kCopied,
       .errorlevel = 0,
       .after = {{std::string(120, 'L') + "/" + std::string(122, 'L') +
                      "/NODELIST.282",
                  "282"}},
       .hosts = kWindowsOnly},
      {.name = "target of 260 characters is refused",
       .setup = {kNew282,
                 {std::string(120, 'L') + "/" + std::string(123, 'L') +
                      "/NODELIST.275",
                  "275"}},
       .args = {"d:\\mail\\in\\nodelist.*",
                dos_path(std::string(120, 'L') + "/" + std::string(123, 'L')),
                "-r"},
       .screen =
           scan_in +
           Check(dos_path(std::string(120, 'L') + "/" + std::string(123, 'L')),
                 src282) +
           Calling(
               "copy " + src282 + " " +
               dos_path(std::string(120, 'L') + "/" + std::string(123, 'L'))) +
           refused::PathTooLong(
               dos_path(std::string(120, 'L') + "/" + std::string(123, 'L')) +
               "\\NODELIST.282"),
       .errorlevel = 4,
       .after = {{std::string(120, 'L') + "/" + std::string(123, 'L') +
                      "/NODELIST.275",
                  "275"}},
       .hosts = kWindowsOnly},
      {.name = "same-named directory in the destination is refused",
       .setup = {kNew282,
                 {"node/NODELIST.282", "", 0, Kind::kDir},
                 {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node +
                 refused::NotAFile("D:\\NODE\\NODELIST.282"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .hosts = kWindowsOnly},
      // COMSPEC is vetted before the purge, not found wanting after it.
      {.name = "COMSPEC naming a directory is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen =
           scan_in + check_node + copy_node + refused::NotAProgram("D:\\node"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .env = {{"COMSPEC", "D:\\node"}},
       .hosts = kWindowsOnly},
      {.name = "COMSPEC naming a drive root is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen =
           scan_in + check_node + copy_node + refused::NotAProgram("D:\\"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .env = {{"COMSPEC", "D:\\"}},
       .hosts = kWindowsOnly},
      {.name = "COMSPEC naming a text file is refused",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"bin/cmd.exe", "copy %1 %2\r\n"},
                 {"bin/command.com", "copy %1 %2\r\n"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node +
                 refused::NotAProgram("D:\\bin\\cmd.exe"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .env = {{"COMSPEC", "D:\\bin\\cmd.exe"}},
       .hosts = kWindowsOnly},
      {.name = "COMSPEC naming a DOS program is refused",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275"},
                 {"bin/command.com", "copy %1 %2\r\n"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node +
                 refused::NotAProgram("D:\\bin\\command.com"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .env = {{"COMSPEC", "D:\\bin\\command.com"}},
       .hosts = kWindowsOnly},
      {.name = "COMSPEC naming nothing is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen =
           scan_in + check_node + copy_node + refused::NoCommandProcessor(),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .env = {{"COMSPEC", "D:\\nothing.exe"}},
       .hosts = kWindowsOnly},
      // cmd.exe would find "/c" inside its own path.
      {.name = "COMSPEC with forward slashes is handed its own path",
       .setup = {kNew282, {"node/NODELIST.275", "275", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .gone = {"node/NODELIST.275", "C", "D", "S"},
       .env = {{"COMSPEC", "C:/windows/system32/cmd.exe"}},
       .hosts = kWindowsOnly},
      // `set COMSPEC="C:\...\cmd.exe"`, as users write it, keeps the
      // quotes.
      {.name = "COMSPEC in quotes names the program in them",
       .setup = {kNew282, {"node/NODELIST.275", "275", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .gone = {"node/NODELIST.275"},
       .env = {{"COMSPEC", "\"C:\\windows\\system32\\cmd.exe\""}},
       .hosts = kWindowsOnly},
      {.name = "COMSPEC as a device path with forward slashes is a full path",
       .setup = {kNew282, {"node/NODELIST.275", "275", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .gone = {"node/NODELIST.275"},
       .env = {{"COMSPEC", "//?/C:/windows/system32/cmd.exe"}},
       .hosts = kWindowsOnly},
      {.name = "COMSPEC of two quotes alone is no full path",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen =
           scan_in + check_node + copy_node + refused::NotFullPath("\"\""),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .env = {{"COMSPEC", "\"\""}},
       .hosts = kWindowsOnly},
      {.name = "COMSPEC without a full path is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen =
           scan_in + check_node + copy_node + refused::NotFullPath("cmd.exe"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .env = {{"COMSPEC", "cmd.exe"}},
       .hosts = kWindowsOnly},
      // whoami takes the place of a command processor that returns 0 and
      // copies nothing.
      {.name = "copy reported done but not made",
       .setup = {kNew282, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kAny +
                 refused::NotCopied("D:\\NODE\\NODELIST.282"),
       .errorlevel = 4,
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "C:\\windows\\system32\\whoami.exe"}},
       .hosts = kWindowsOnly},
      {.name = "copy over a destination file reported done but not made",
       .setup = {kNew282, {"NODES", "old", T(2023, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\nodes"},
       .screen = scan_in + Check("D:\\NODES", src282) +
                 Calling("copy " + src282 + " D:\\NODES") + kAny +
                 refused::NotCopied("D:\\NODES", Restored("D:\\NODES")),
       .errorlevel = 4,
       .after = {{"NODES", "old", T(2023, 1, 1)}},
       .env = {{"COMSPEC", "C:\\windows\\system32\\whoami.exe"}},
       .hosts = kWindowsOnly},
      {.name = "copy over a destination file that a COMSPEC program skips",
       .setup = {kNew282,
                 {"NODES", "old", T(2023, 1, 1)},
                 {"noop", "#!/bin/sh\nexit 0\n", 0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\nodes"},
       .screen = scan_in + Check("D:\\NODES", src282) +
                 Calling("copy " + src282 + " D:\\NODES") +
                 refused::NotCopied("D:\\NODES", Restored("D:\\NODES")),
       .errorlevel = 4,
       .after = {{"NODES", "old", T(2023, 1, 1)}},
       .env = {{"COMSPEC", "@/noop"}},
       .hosts = kPosixOnly},
      {.name = "older target of the same size left as it was is not the copy",
       .setup = {kNew282, {"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kAny +
                 refused::NotCopied("D:\\NODE\\NODELIST.282",
                                    Restored("D:\\NODE\\NODELIST.282")),
       .errorlevel = 4,
       .after = {{"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .env = {{"COMSPEC", "C:\\windows\\system32\\whoami.exe"}},
       .hosts = kWindowsOnly},
      // A real LONG~UDL.TEX beside longname.text, whose short name is the
      // same: cmd.exe's copy opens the real one by that name, so its stamp,
      // not the long one's, is checked against the destination's.
      {.name = "short name that is another entry's name is not seen",
       .setup = {{"in/longname.text", "long", T(2024, 5, 1)},
                 {"in/LONG~UDL.TEX", "real", T(2024, 1, 1)},
                 {"node/LONG~UDL.TEX", "mine", T(2024, 3, 1)}},
       .args = {"d:\\in\\*.tex", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TEX") +
                 Check("D:\\NODE", "D:\\IN\\LONG~UDL.TEX") +
                 NewerOrEqual("D:\\IN\\LONG~UDL.TEX", "D:\\NODE"),
       .errorlevel = 2,
       .after = {{"node/LONG~UDL.TEX", "mine", T(2024, 3, 1)}},
       .hosts = kWindowsOnly},
      {.name = "short name that is a hidden entry's name is not seen",
       .setup = {{"in/longname.text", "long", T(2024, 5, 1)},
                 {"in/LONG~UDL.TEX", "real", T(2024, 1, 1), Kind::kHidden},
                 Dir("node")},
       .args = {"d:\\in\\*.tex", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TEX") + NoMatch("D:\\IN\\*.TEX"),
       .errorlevel = 3,
       .gone = {"node/longname.text", "node/LONG~UDL.TEX"},
       .hosts = kWindowsOnly},
      // A copy weighed against the room on its drive before the purge, what
      // the purge frees counted: cmd.exe under Wine would leave the target
      // cut short, with the source's stamp, so that the next run would keep
      // it as new; a DOS COPY cuts the target it writes over short.
      {.name = "copy with no room on the drive is refused",
       .setup = {{"mail/in/NODELIST.282", std::string(1 << 20, 'x'),
                  T(2024, 1, 8)},
                 Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .gone = {"node/NODELIST.282"},
       .hosts = kPosix | kWindows,
       .full_disk = "node"},
      {.name = "-r keeps everything when the copy has no room",
       .setup = {{"mail/in/NODELIST.282", std::string(1 << 20, 'x'),
                  T(2024, 1, 8)},
                 {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .hosts = kPosix | kWindows,
       .full_disk = "node"},
      {.name = "-r that makes room for the copy goes ahead",
       .setup = {{"mail/in/NODELIST.282", std::string(300 << 10, 'x'),
                  T(2024, 1, 8)},
                 {"node/NODELIST.275", std::string(400 << 10, 'o')}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", std::string(300 << 10, 'x')}},
       .gone = {"node/NODELIST.275"},
       .hosts = kPosix,
       .full_disk = "node"},
      // Under Wine a Windows program cannot tell what the Unix file system
      // below keeps of a file (shared, compressed): nothing counts as freed.
      {.name = "-r under Wine counts nothing as freed",
       .setup = {{"mail/in/NODELIST.282", std::string(300 << 10, 'x'),
                  T(2024, 1, 8)},
                 {"node/NODELIST.275", std::string(400 << 10, 'o')}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", std::string(400 << 10, 'o')}},
       .gone = {"node/NODELIST.282"},
       .hosts = kWindows,
       .full_disk = "node"},
      // What the purge surely frees, on a 512 KiB file system of 4 KiB
      // blocks (node): each row fails after the purge if more is counted.
      {.name = "-r counts nothing freed for a file with another link",
       .setup = {{"mail/in/X.5", std::string(300000, 'n'), T(2024, 1, 8)},
                 {"node/KEEP.DAT", std::string(300000, 'k'), T(2024, 1, 1)},
                 {"node/X.4", "node/KEEP.DAT", T(2024, 1, 1), Kind::kHardLink}},
       .args = {"d:\\mail\\in\\x.*", "d:\\node", "-r"},
       .screen = Scan("D:\\MAIL\\IN", "X.*") +
                 Check("D:\\NODE", "D:\\MAIL\\IN\\X.5") +
                 Calling("copy D:\\MAIL\\IN\\X.5 D:\\NODE") +
                 refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/X.4", std::string(300000, 'k')}},
       .gone = {"node/X.5"},
       .hosts = kPosix | kWindows,
       .full_disk = "node"},
      {.name = "-r counts only the blocks a sparse file holds",
       .setup = {{"mail/in/X.5", std::string(300000, 'n'), T(2024, 1, 8)},
                 {"node/FILLER", std::string(300000, 'f'), T(2024, 1, 1)},
                 {"node/X.4", "10485760", T(2024, 1, 1), Kind::kSparse}},
       .args = {"d:\\mail\\in\\x.*", "d:\\node", "-r"},
       .screen = Scan("D:\\MAIL\\IN", "X.*") +
                 Check("D:\\NODE", "D:\\MAIL\\IN\\X.5") +
                 Calling("copy D:\\MAIL\\IN\\X.5 D:\\NODE") +
                 refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/FILLER", std::string(300000, 'f')}},
       .gone = {"node/X.5"},
       .hosts = kPosix | kWindows,
       .full_disk = "node"},
      {.name = "-r counts no slack for small files",
       .setup = {{"mail/in/X.5", std::string(100000, 'n'), T(2024, 1, 8)},
                 {"node/FILLER", std::string(507904, 'f'), T(2024, 1, 1)},
                 {"node/X.1", "1", T(2024, 1, 1)},
                 {"node/X.2", "2", T(2024, 1, 1)},
                 {"node/X.3", "3", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\x.*", "d:\\node", "-r"},
       .screen = Scan("D:\\MAIL\\IN", "X.*") +
                 Check("D:\\NODE", "D:\\MAIL\\IN\\X.5") +
                 Calling("copy D:\\MAIL\\IN\\X.5 D:\\NODE") +
                 refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/X.1", "1"}, {"node/X.2", "2"}, {"node/X.3", "3"}},
       .gone = {"node/X.5"},
       .hosts = kPosix | kWindows,
       .full_disk = "node"},
      // The target that cmd.exe writes over in place is a purge match too:
      // its blocks are freed once.
      {.name = "-r counts the target once",
       .setup = {{"mail/in/X.5", std::string(400000, 'n'), T(2024, 1, 8)},
                 {"node/FILLER", std::string(172032, 'f'), T(2024, 1, 1)},
                 {"node/X.5", std::string(200000, 'o'), T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\x.*", "d:\\node", "-r"},
       .screen = Scan("D:\\MAIL\\IN", "X.*") +
                 Check("D:\\NODE", "D:\\MAIL\\IN\\X.5") +
                 Calling("copy D:\\MAIL\\IN\\X.5 D:\\NODE") +
                 refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/X.5", std::string(200000, 'o')}},
       .hosts = kPosix | kWindows,
       .full_disk = "node"},
      // cmd.exe writes over the target in place, so that what it holds
      // would be room; but under Wine, which cannot tell what the Unix file
      // system keeps of it, it counts as nothing.
      {.name = "copy over a target in place under Wine counts nothing",
       .setup = {{"mail/in/X.5", std::string(300000, 'n'), T(2024, 1, 8)},
                 {"node/FILLER", std::string(217088, 'f'), T(2024, 1, 1)},
                 {"node/X.5", std::string(300000, 'o'), T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\x.*", "d:\\node"},
       .screen = Scan("D:\\MAIL\\IN", "X.*") +
                 Check("D:\\NODE", "D:\\MAIL\\IN\\X.5") +
                 Calling("copy D:\\MAIL\\IN\\X.5 D:\\NODE") +
                 refused::NoRoom("D:\\NODE"),
       .errorlevel = 4,
       .after = {{"node/X.5", std::string(300000, 'o')}},
       .hosts = kWindows,
       .full_disk = "node"},
      {.name = "empty destination is refused, nothing deleted",
       .setup = {{"in/N.1", "new", T(2024, 2, 1)},
                 {"work/N.0", "old", T(2024, 1, 1)}},
       .args = {"d:\\in\\n.*", "", "-r"},
       .screen = Scan("D:\\IN", "N.*") + Check("", "D:\\IN\\N.1") +
                 Calling("copy D:\\IN\\N.1 ") + refused::CannotBePassed(""),
       .errorlevel = 4,
       .after = {{"work/N.0", "old"}},
       .gone = {"work/N.1"},
       .cwd = "work",
       .hosts = kWindowsOnly},
      // A host directory may hold names that differ in case only: the
      // check looks at the one that the copy replaces.
      {.name = "case twin in the destination is not the one checked",
       .setup = {{"in/A.TXT", "new", T(2024, 6, 1)},
                 {"node/A.TXT", "old", T(2024, 1, 1)},
                 {"node/a.txt", "twin", T(2025, 1, 1)}},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\A.TXT") +
                 Calling("copy D:\\IN\\A.TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/A.TXT", "new", T(2024, 6, 1)},
                 {"node/a.txt", "twin", T(2025, 1, 1)}},
       .hosts = kWindowsOnly},
      // Only a host file system seen through DOSBox holds such a name.
      {.name = "DOS host name holding a wildcard is refused, nothing deleted",
       .setup = {kNew282,
                 {"mail/in/A?B.282", "wild", T(2024, 2, 1)},
                 {"node/OLD.282", "old"}},
       .args = {"d:\\mail\\in\\*.282", "d:\\node", "-r"},
       .screen = Scan("D:\\MAIL\\IN", "*.282") +
                 Check("D:\\NODE", "D:\\MAIL\\IN\\A?B.282") +
                 Calling("copy D:\\MAIL\\IN\\A?B.282 D:\\NODE") +
                 refused::CannotBePassed("D:\\MAIL\\IN\\A?B.282"),
       .errorlevel = 4,
       .after = {{"node/OLD.282", "old"}},
       .hosts = kDosBox},

      // DOSBox lists some host names that neither its kernel nor its COPY
      // opens by name.
      {.name = "DOS name the kernel lists but cannot open is refused",
       .setup = {{"in/\xe9T\xe9.282", "x", T(2024, 1, 9)},
                 {"node/OLD.282", "old"}},
       .args = {"d:\\in\\*.282", "d:\\node", "-r"},
       .screen = Scan("D:\\IN", "*.282") +
                 Check("D:\\NODE", "D:\\IN\\\xe9T\xe9.282") +
                 Calling("copy D:\\IN\\\xe9T\xe9.282 D:\\NODE") +
                 refused::CannotBePassed("D:\\IN\\\xe9T\xe9.282"),
       .errorlevel = 4,
       .after = {{"node/OLD.282", "old"}},
       .hosts = kDosBox},

      // What the run removes stays until the copy is proven: a command
      // processor that starts but cannot copy, or reports a copy that is not
      // there, gives every file back under its own name, with its bytes and
      // stamp; the screen names each one.
      {.name = "COMSPEC with a #! line longer than the kernel reads",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"cmd", "#!/" + std::string(258, 'a') + "\nexit 0\n", 0,
                  Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + copy_node + kAny +
                 "/cmd cannot be started" + kCouldNotLoad,
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275", T(2024, 1, 1)}},
       .env = {{"COMSPEC", "@/cmd"}},
       .hosts = kPosixOnly},
      {.name = "source that grows after the copy gives every file back",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)},
                 {"grow",
                  "#!/bin/sh\n\"$(dirname \"$TOVREL_EXE\")/tovrel-cmd\" "
                  "\"$@\" && printf more >>\"$DOSDRIVE_D/mail/in/"
                  "NODELIST.282\"\n",
                  0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 Deleted("D:\\NODE\\NODELIST.282") + copy_node + kCopied +
                 refused::NotCopied("D:\\NODE\\NODELIST.282",
                                    Restored("D:\\NODE\\NODELIST.282") +
                                        Restored("D:\\NODE\\NODELIST.275")),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)}},
       .gone = {"node/~~~~~~~~.~~~"},
       .env = {{"COMSPEC", "@/grow"}},
       .hosts = kPosixOnly},
      {.name = "copy that a command processor reports and does not make",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 Deleted("D:\\NODE\\NODELIST.282") + copy_node + kAny +
                 refused::NotCopied("D:\\NODE\\NODELIST.282",
                                    Restored("D:\\NODE\\NODELIST.282") +
                                        Restored("D:\\NODE\\NODELIST.275")),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)}},
       .gone = {"node/~~~~~~~~.~~~"},
       .env = {{"COMSPEC", "C:\\windows\\system32\\whoami.exe"}},
       .hosts = kWindowsOnly},
      // The copy is looked for under the name it wrote, not the spelling
      // that the purge found.
      {.name = "copy over an older spelling in small letters is found",
       .setup = {kNew282,
                 {"node/nodelist.282", "old", T(2024, 1, 2)},
                 {"wrap",
                  "#!/bin/sh\nexec \"$(dirname \"$TOVREL_EXE\")/tovrel-cmd\" "
                  "\"$@\"\n",
                  0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\nodelist.282") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node/nodelist.282", "node/~~~~~~~~.~~~"},
       .env = {{"COMSPEC", "@/wrap"}},
       .hosts = kPosixOnly},
      // A run that succeeds looks as it did: the same screen, files, bytes
      // and stamps, with the file it writes over moved aside meanwhile by a
      // command processor that would write over it in place.
      {.name = "-r over an older file through COMSPEC is as before",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)},
                 {"wrap",
                  "#!/bin/sh\nexec \"$(dirname \"$TOVREL_EXE\")/tovrel-cmd\" "
                  "\"$@\"\n",
                  0, Kind::kExecutable}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 Deleted("D:\\NODE\\NODELIST.282") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node/NODELIST.275", "node/~~~~~~~~.~~~"},
       .env = {{"COMSPEC", "@/wrap"}},
       .hosts = kPosixOnly},
      {.name = "-r over an older file is as before",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 Deleted("D:\\NODE\\NODELIST.282") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node/NODELIST.275", "node/~~~~~~~~.~~~"}},
      // A match that is a link goes as the link: the file it names, in
      // another directory, stays.
      {.name = "-r deletes a link among the matches, not what it names",
       .setup = {kNew282,
                 {"other/KEEP.TXT", "keep", T(2023, 1, 1)},
                 {"node/NODELIST.1", "../other/KEEP.TXT", 0, Kind::kSymlink}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.1") +
                 copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"other/KEEP.TXT", "keep", T(2023, 1, 1)},
                 {"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node/NODELIST.1"},
       .hosts = kPosix | kDosBox},
      // Wine opens the file that a Unix link names even on the link's own
      // handle: the link stays, and so does that file. (Windows opens the
      // link itself and deletes it.)
      {.name = "-r keeps the file that a link among the matches names",
       .setup = {kNew282,
                 {"other/KEEP.TXT", "keep", T(2023, 1, 1)},
                 {"node/NODELIST.1", "../other/KEEP.TXT", 0, Kind::kSymlink}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.1") +
                 copy_node + kCopied + "\nCouldn't delete D:\\NODE\\NODELIST.1",
       .errorlevel = 0,
       .after = {{"other/KEEP.TXT", "keep", T(2023, 1, 1)},
                 {"node/NODELIST.1", "keep", T(2023, 1, 1)},
                 {"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .hosts = kWindowsOnly},
      // The newest match is a link to a file of the destination: DOS cannot
      // tell that file from another, and deletes it only once the copy is
      // there.
      {.name = "DOS source that is a link into the destination is copied",
       .setup = {{"mail/in/NODELIST.282", "../../node/NODELIST.999", 0,
                  Kind::kSymlink},
                 {"node/NODELIST.999", "only", T(2024, 1, 8)},
                 {"node/NODELIST.1", "1", T(2023, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.1") +
                 Deleted("D:\\NODE\\NODELIST.999") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "only", T(2024, 1, 8)}},
       .gone = {"node/NODELIST.1", "node/NODELIST.999"},
       .hosts = kDosBox},
      // A user who types a backslash behind the destination means a
      // directory, as DOS's copy reads it.
      {.name = "destination typed with a backslash over a file",
       .setup = {{"in/X.1", "new", T(2024, 2, 1)},
                 {"OUT", "keep", T(2024, 1, 1)}},
       .args = {"d:\\in\\x.*", "d:\\out\\", "-r"},
       .screen = Scan("D:\\IN", "X.*") + Check("D:\\OUT\\", "D:\\IN\\X.1") +
                 Calling("copy D:\\IN\\X.1 D:\\OUT") +
                 refused::NoDirectory("D:\\OUT\\"),
       .errorlevel = 4,
       .after = {{"OUT", "keep", T(2024, 1, 1)}}},
      // DOS: what TOVREL.COM refuses before anything is deleted, and how it
      // tells a copy that happened from one that did not.
      {.name = "DOS device names in the source and the purge are not seen",
       .setup = {kNew282,
                 {"mail/in/aux.282", "aux", T(2024, 2, 1)},
                 {"mail/in/clock$.282", "clock", T(2024, 3, 1)},
                 {"mail/in/com1.282", "com1", T(2024, 4, 1)},
                 {"node/nul.282", "old nul", T(2023, 1, 1)},
                 {"node/lpt1.282", "old lpt1", T(2023, 1, 1)}},
       .args = {"d:\\mail\\in\\*.282", "d:\\node", "-r"},
       .screen =
           Scan("D:\\MAIL\\IN", "*.282") + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"},
                 {"node/nul.282", "old nul"},
                 {"node/lpt1.282", "old lpt1"}},
       .hosts = kDosOnly},
      // DOS reserves COM1 to COM4 and LPT1 to LPT3 alone: COM5 and LPT4
      // are files wherever no driver installs such a device, and the
      // kernel's COPY copies them as files.
      {.name = "DOS COM5 and LPT4 are files, not devices",
       .setup = {{"mail/in/NODELIST.275", "275", T(2024, 1, 1)},
                 {"mail/in/COM5.282", "com5", T(2024, 2, 1)},
                 {"node/LPT4.1", "old lpt4", T(2023, 1, 1)}},
       .args = {"d:\\mail\\in\\*.*", "d:\\node", "-r"},
       .screen = Scan("D:\\MAIL\\IN", "*.*") +
                 Check("D:\\NODE", "D:\\MAIL\\IN\\COM5.282") +
                 Deleted("D:\\NODE\\LPT4.1") +
                 Calling("copy D:\\MAIL\\IN\\COM5.282 D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/COM5.282", "com5"}},
       .gone = {"node/LPT4.1", "node/NODELIST.275"},
       .hosts = kPosix | kDos},
      {.name = "DOS destination called LPT5 is a directory",
       .setup = {kNew282, {"LPT5/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\lpt5", "-r"},
       .screen = scan_in + Check("D:\\LPT5", src282) +
                 Deleted("D:\\LPT5\\NODELIST.275") +
                 Calling("copy " + src282 + " D:\\LPT5") + kCopied,
       .errorlevel = 0,
       .after = {{"LPT5/NODELIST.282", "282"}},
       .gone = {"LPT5/NODELIST.275"},
       .hosts = kPosix | kDos},
      {.name = "DOS mask naming a device matches nothing",
       .setup = {{"in/con.282", "con", T(2024, 2, 1)}, Dir("node")},
       .args = {"d:\\in\\con.*", "d:\\node"},
       .screen = Scan("D:\\IN", "CON.*") + NoMatch("D:\\IN\\CON.*"),
       .errorlevel = 3,
       .gone = {"node/CON"},
       .hosts = kDosOnly},
      {.name = "DOS device as destination is refused, nothing deleted",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\clock$.x", "-r"},
       .screen = scan_in + Check("D:\\NODE\\CLOCK$.X", src282) +
                 Calling("copy " + src282 + " D:\\NODE\\CLOCK$.X") +
                 refused::Device("D:\\NODE\\CLOCK$.X"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .hosts = kDosOnly},
      // FreeDOS's CONFIG.SYS loads TOVDEV.SYS, a device that DOS does not
      // reserve: only the kernel's device chain names it. Its name on the
      // disk is no file that the kernel would open.
      {.name = "DOS device of the device chain is no source",
       .setup = {{"in/A.TXT", "a", T(2024, 1, 1)},
                 {"in/TOVDEV.TXT", "dev", T(2024, 2, 1)},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\A.TXT") +
                 Calling("copy D:\\IN\\A.TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/A.TXT", "a"}},
       .gone = {"node/TOVDEV.TXT"},
       .hosts = kFreeDos},
      {.name = "DOS device of the device chain as destination is refused",
       .setup = {kNew282, {"node/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\tovdev.x", "-r"},
       .screen = scan_in + Check("D:\\NODE\\TOVDEV.X", src282) +
                 Calling("copy " + src282 + " D:\\NODE\\TOVDEV.X") +
                 refused::Device("D:\\NODE\\TOVDEV.X"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .hosts = kFreeDos},
      {.name = "DOS percent sign in a path is refused, nothing deleted",
       .setup = {kNew282, {"no%de/NODELIST.275", "275"}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\no%de", "-r"},
       .screen = scan_in + Check("D:\\NO%DE", src282) +
                 Calling("copy " + src282 + " D:\\NO%DE") +
                 refused::CannotBePassed("D:\\NO%DE"),
       .errorlevel = 4,
       .after = {{"no%de/NODELIST.275", "275"}},
       .hosts = kDosOnly},
      {.name = "DOS bracket in a path is refused",
       .setup = {kNew282, Dir("no[de")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\no[de"},
       .screen = scan_in + Check("D:\\NO[DE", src282) +
                 Calling("copy " + src282 + " D:\\NO[DE") +
                 refused::CannotBePassed("D:\\NO[DE"),
       .errorlevel = 4,
       .gone = {"no[de/NODELIST.282"},
       .hosts = kDosOnly},
      {.name = "DOS destination that does not exist is refused",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\nodes"},
       .screen = scan_in + Check("D:\\NODES", src282) +
                 Calling("copy " + src282 + " D:\\NODES") +
                 refused::NoDirectory("D:\\NODES"),
       .errorlevel = 4,
       .gone = {"NODES"},
       .hosts = kDosOnly},
      {.name = "DOS destination typed as a directory that does not exist",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\nodx\\"},
       .screen = scan_in + Check("D:\\NODX\\", src282) +
                 Calling("copy " + src282 + " D:\\NODX") +
                 refused::NoDirectory("D:\\NODX"),
       .errorlevel = 4,
       .gone = {"NODX"},
       .hosts = kDosOnly},
      {.name = "DOS destination that is a file is copied over",
       .setup = {kNew282, {"NODES", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\nodes"},
       .screen = scan_in + Check("D:\\NODES", src282) +
                 Calling("copy " + src282 + " D:\\NODES") + kCopied,
       .errorlevel = 0,
       .after = {{"NODES", "282"}},
       .hosts = kDosOnly},
      // DOSBox stamps a copy with the time of copying, earlier than this
      // source's date.
      {.name = "DOS copy of a source dated in the future is done",
       .setup = {{"mail/in/NODELIST.282", "282", T(2099, 1, 8)},
                 {"node/NODELIST.282", "old", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282"}},
       .hosts = kDosOnly},
      // FreeDOS: a FAT disk made entry by entry, floppy drives, memory.
      {.name = "tie goes to the later entry in the directory",
       .setup = {{"in/C.TXT", "c"},
                 {"in/A.TXT", "a"},
                 {"in/B.TXT", "b"},
                 Dir("node")},
       .args = {"d:\\in\\*.txt", "d:\\node"},
       .screen = Scan("D:\\IN", "*.TXT") + Check("D:\\NODE", "D:\\IN\\B.TXT") +
                 Calling("copy D:\\IN\\B.TXT D:\\NODE") + kCopied,
       .errorlevel = 0,
       .after = {{"node/B.TXT", "b"}},
       .hosts = kFreeDos},
      // Nothing may wait for a key: A: is a drive without a disk.
      {.name = "mask on a drive without a disk finds nothing",
       .args = {"a:\\in\\*.*", "d:\\node"},
       .screen = Scan("A:\\IN", "*.*") + NoMatch("A:\\IN\\*.*"),
       .errorlevel = 3,
       .hosts = kFreeDos},
      {.name = "destination on a drive without a disk is not searched",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "a:\\node", "-r"},
       .screen =
           scan_in + Check("A:\\NODE", src282) + "\nCan't search A:\\NODE\n",
       .errorlevel = 4,
       .after = {{kNew282.path, "282"}},
       .hosts = kFreeDos},
      // B: is a write-protected disk.
      {.name = "copy onto a write-protected disk fails",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "b:\\node"},
       .screen = scan_in + Check("B:\\NODE", src282) +
                 Calling("copy " + src282 + " B:\\NODE") + kAny + kCouldNotLoad,
       .errorlevel = 4,
       .hosts = kFreeDos,
       .write_protected = {{"node/NODELIST.275", "275"}}},
      {.name = "-r onto a write-protected disk fails",
       .setup = {kNew282},
       .args = {"d:\\mail\\in\\nodelist.*", "b:\\node", "-r"},
       .screen = scan_in + Check("B:\\NODE", src282) + kAny + kCouldNotLoad,
       .errorlevel = 4,
       .hosts = kFreeDos,
       .write_protected = {{"node/NODELIST.275", "275"}}},
      {.name = "copy with 150 KB free",
       .setup = {kOld275, kNew282, {"node/NODELIST.275", "275", T(2024, 1, 1)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node\\", "-r"},
       .screen = scan_in + Check("D:\\NODE\\", src282) +
                 Deleted("D:\\NODE\\NODELIST.275") + copy_node + kCopied,
       .errorlevel = 0,
       .after = {{"node/NODELIST.282", "282", T(2024, 1, 8)}},
       .gone = {"node/NODELIST.275"},
       .hosts = kFreeDos,
       .free_kb = 150},
      // These change COMSPEC and PATH, which the runner clears afterwards:
      // they come last.
      // A writer that goes on with the source once the copy has read it
      // (GROW.COM appends after COMMAND.COM's copy): the copy has the size
      // and stamp the source had, yet is no version of it now, and goes.
      {.name = "DOS source that grows after its copy is not installed",
       .setup = {kNew282, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCopied +
                 refused::NotCopied("D:\\NODE\\NODELIST.282"),
       .errorlevel = 4,
       .after = {{"mail/in/NODELIST.282", "282more"}},
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "C:\\GROW.COM"}},
       .hosts = kFreeDos},
      // A copy that fails half-way with a status other than 0 (CUT.COM
      // writes one byte of it): what it left goes, as on the other hosts,
      // so that no later run keeps it for current.
      {.name = "DOS copy cut short with an errorlevel is taken away",
       .setup = {kNew282, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen = scan_in + check_node + copy_node + kCouldNotLoad,
       .errorlevel = 4,
       .after = {{"mail/in/NODELIST.282", "282"}},
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "C:\\CUT.COM"}},
       .hosts = kFreeDos},
      // The same under -r over an older list: every file comes back, the
      // one the copy cut short included, with its bytes and stamp.
      {.name = "DOS copy cut short under -r gives every file back",
       .setup = {kNew282,
                 {"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)}},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen = scan_in + check_node + Deleted("D:\\NODE\\NODELIST.275") +
                 Deleted("D:\\NODE\\NODELIST.282") + copy_node +
                 Restored("D:\\NODE\\NODELIST.282") +
                 Restored("D:\\NODE\\NODELIST.275") + kCouldNotLoad,
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275", T(2024, 1, 1)},
                 {"node/NODELIST.282", "old", T(2024, 1, 2)}},
       .gone = {"node/~~~~~~~~.~~~"},
       .env = {{"COMSPEC", "C:\\CUT.COM"}},
       .hosts = kFreeDos},
      {.name = "DOS COMSPEC naming a directory is refused, nothing deleted",
       .setup = {kNew282, {"node/NODELIST.275", "275"}, Dir("shell")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen =
           scan_in + check_node + copy_node + refused::NotAProgram("D:\\SHELL"),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "D:\\SHELL"}},
       .hosts = kDosOnly},
      {.name = "DOS COMSPEC naming a drive root is refused",
       .setup = {kNew282, Dir("node")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node"},
       .screen =
           scan_in + check_node + copy_node + refused::NotAProgram("D:\\"),
       .errorlevel = 4,
       .gone = {"node/NODELIST.282"},
       .env = {{"COMSPEC", "D:\\"}},
       .hosts = kDosOnly},
      {.name = "DOS directory called COMMAND.COM on PATH is no program",
       .setup = {kNew282, {"node/NODELIST.275", "275"}, Dir("bin/COMMAND.COM")},
       .args = {"d:\\mail\\in\\nodelist.*", "d:\\node", "-r"},
       .screen =
           scan_in + check_node + copy_node + refused::NoCommandProcessor(),
       .errorlevel = 4,
       .after = {{"node/NODELIST.275", "275"}},
       .env = {{"COMSPEC", ""}, {"PATH", "D:\\BIN"}},
       .hosts = kDosOnly},
  };
  // Rows about twins again in a directory large enough that the other
  // spellings of a name are looked up one by one, where a small one is read.
  static const char* const kAmongMany[][2] = {
      {"destination twin newer than the spelling typed is seen",
       "destination twin newer than the spelling typed, among many"},
      {"-r by a full name deletes each twin once",
       "-r by a full name deletes each twin once, among many"},
      {"-r by a full name, none typed so: twins in byte order",
       "-r by a full name, none typed so: twins in byte order, among many"},
      {"destination twin in mixed case is seen by the check",
       "destination twin in mixed case is seen by the check, among many"},
      {"destination in small letters as new is seen by the check",
       "destination in small letters as new is seen, among many"},
      {"target in small letters is replaced under its own name",
       "target in small letters is replaced under its own name, among many"},
  };
  // Each pair gives the name of a row above and the name its enlarged copy gets. The first must
  // repeat the row's name to the letter: one that equals no row adds nothing, so renaming a row
  // means renaming it here as well. The copies land behind the rows that change COMSPEC and PATH,
  // which does no harm to those: all six originals are kPosixOnly, so their copies are not among
  // the rows picked for a DOS host.
  for (const auto& names : kAmongMany) {
    // Goes by index because the body appends to `all`, which may move the whole vector to new
    // storage; an iterator or reference held across that would dangle. The search begins at the
    // top for each pair and also passes the copies already appended, but their names differ from
    // all the first names, so a copy isn't copied again.
    for (size_t i = 0; i < all.size(); ++i) {
      // Both sides are plain char pointers, and == between those would compare addresses, which
      // equal text in two places need not share. Wrapping one of them in a string_view makes it a
      // comparison of the text.
      if (std::string_view(all[i].name) != names[0]) continue;
      // A copy and not a reference, for two reasons: the original has to stay in the table as the
      // small-directory case, and push_back may move the element that a reference would point to.
      // Arguments, screen, errorlevel, `after` and `gone` come along unchanged, so the large
      // directory must give exactly the result of the small one.
      Scenario many = all[i];
      // The name is kept as a bare pointer. It points to a string literal, which lives as long as
      // the program, so it stays valid after this function has returned. A name of its own is
      // required: the runner's test names are made from it, and GoogleTest stops at two equal
      // parameter names in one suite.
      many.name = names[1];
      // "node" is the destination in all six rows, and the place where twins are looked for. The
      // first of them has three entries and leaves here with 1,503. Enlarging the source directory
      // instead would leave the search for the other spellings as it was.
      many.setup = AmongMany(many.setup, "node");
      // After this call any reference into `all` may be stale, and `many` itself has been moved
      // from. Nothing below touches either: the loop ends at once, and the next pair starts over
      // with an index.
      all.push_back(std::move(many));
      // One row per pair: names are unique in the table, so looking at the rest of it could find
      // nothing more.
      break;
    }
  }
  // The rows come in the order of the table, with the enlarged copies behind them in the order of
  // the pairs. Callers that pick from the list keep that order, on which the rows that have to
  // come last depend.
  return all;
}

// A row is kept when its `hosts` mask and `host` share at least one bit. A row for kPosix |
// kDosBox is thus handed to the POSIX runner and to the DOSBox one, but not to Windows. If `host`
// itself has several bits, a row that fits just one of them is in the result too, so a caller that
// runs on a single host passes that host's bit alone. The E2E test applies the same rule again at
// run time, to skip rows when it is started by hand against another host's program.
std::vector<Scenario> ScenariosFor(int host) {
  // Stays empty if no row fits; that is not treated as an error here, unlike in
  // ScenariosForOneStart, where somebody has asked for rows by name.
  std::vector<Scenario> rows;
  // The table returned by Scenarios() is a temporary that the loop keeps alive until it ends.
  // Binding its rows to a non-const reference lets them be moved out, which matters for rows that
  // hold file contents of up to a megabyte. The moved-from rows are destroyed with the temporary.
  for (Scenario& s : Scenarios())
    if (s.hosts & host) rows.push_back(std::move(s));
  // Still in table order: picking drops rows but doesn't reorder them, so a row that is last for
  // its host in the table is also last here.
  return rows;
}

// Lets one run be narrowed from outside through the environment variable TOVREL_ROWS. Its value is
// looked for anywhere in the name as TestName spells it, with case counting, so blanks and
// punctuation must be written as underscores: two_seconds finds "two seconds later is newer" and
// "destination older by two seconds", while "two seconds" with a blank finds nothing. The E2E test
// in scenario_test.cc uses ScenariosFor directly and is not affected by the variable.
std::vector<Scenario> ScenariosForOneStart(int host) {
  // The host is applied first, so a value that names only rows of other hosts counts as naming no
  // row and ends in the exception below, instead of giving rows that this host cannot run.
  std::vector<Scenario> rows = ScenariosFor(host);
  // The pointer leads into the process's environment: it is not ours to free, and holds only until
  // the variable is changed. It is used up before this function returns.
  const char* only = std::getenv("TOVREL_ROWS");
  // Unset and set to nothing both mean every row of the host. The null test has to come first,
  // because the second one reads the first character.
  if (only == nullptr || *only == '\0') return rows;
  // Collects the picked rows apart from `rows`, so that nothing is erased from a vector while it
  // is being walked through.
  std::vector<Scenario> named;
  // The matches are moved out one by one, and `rows` isn't read again afterwards. A value may pick
  // several rows, and they keep their order from the table, so narrowing the run doesn't bring a
  // row that must come last to the front of another picked one.
  for (Scenario& s : rows)
    if (TestName(s).find(only) != std::string::npos)
      named.push_back(std::move(s));
  // A mistyped value would otherwise give an empty list, and a run over no rows has nothing that
  // can fail, so it would look like a success. The exception repeats the value, which is what one
  // needs to see the typing error or the missing underscores.
  if (named.empty())
    throw std::invalid_argument(std::string("TOVREL_ROWS names no row: ") +
                                only);
  // Holds at least one row at this point.
  return named;
}

// Makes one entry of a row's setup in the scratch directory. Callers go through the setup in
// order, and for some kinds that order counts: a hard link needs its target to be there, while a
// symbolic link may name a file that is made later or not at all. Where a row asks for a full
// disk, the small file system has to be mounted before the first call, or it would cover the files
// made underneath. Failures in making parents, sockets, links and sparse files are thrown, so a
// row doesn't run on a setup that lacks them.
void MakeEntry(const ScratchDir& dir, const Entry& e) {
  // The system calls below take this joined path, while the methods of ScratchDir take e.path,
  // which is relative to the directory. Handing one where the other is expected would name a
  // different place.
  std::string full = dir / e.path;
  // Makes all missing levels above the entry and is content with those that exist, so rows don't
  // list their parents: mail/in/NODELIST.282 alone brings mail and mail/in. It runs for each kind,
  // so a FIFO or a link may also stand in a directory that nothing else mentions. If a parent
  // cannot be made, the library throws.
  std::filesystem::create_directories(
      std::filesystem::path(full).parent_path());
  // The meaning of e.contents depends on the kind. For files, plain or with attributes, it is the
  // bytes; for a symbolic link, the text of the link; for a hard link, the path of the existing
  // file within the scratch directory; for a sparse file, its size in decimal digits. Directories,
  // FIFOs and sockets don't use it. There is no default branch, so a new kind needs a case here,
  // or nothing beyond the parent directories would be made for it.
  switch (e.kind) {
    // The three kinds are the same file on disk but for the permission bits, so they share the
    // writing, and only the last step tells them apart. A plain file keeps the mode that WriteFile
    // leaves it with.
    case Kind::kFile:
    case Kind::kReadOnly:
    // Used for small shell scripts and program images that rows name in COMSPEC to take the place
    // of the command processor: one that copies nothing and returns 0, one that removes the source
    // first, one that appends to the source after the copy. Those rows carry kPosixOnly.
    case Kind::kExecutable:
      // The writing comes before the change of mode because an ordinary user could not open the
      // file for writing once it is read-only. The stamp can be set in the same step, since chmod
      // changes the mode but not the last-write time that the rows compare.
      dir.WriteFile(e.path, e.contents, e.mtime);
      // Takes the write permission from owner, group and others. On POSIX, deleting a file asks
      // for write permission on its directory and not on the file, so these bits alone would not
      // keep node/NODELIST.RO from being removed: the row that expects "Couldn't delete" tests a
      // rule that the program itself has to keep.
      if (e.kind == Kind::kReadOnly) chmod(full.c_str(), 0444);
      // Without the execute bits the kernel refuses to start even a well-formed script. Rows about
      // a COMSPEC that cannot be started set them too, so that the attempt fails for the reason
      // the row is about, such as a missing interpreter. The row about a file that is no program
      // leaves the kind out on purpose and gets a file without the bits.
      if (e.kind == Kind::kExecutable) chmod(full.c_str(), 0755);
      break;
    // POSIX knows no hidden or system attribute, so the file is an ordinary one with a note beside
    // it that Wine reads as the DOS attributes. In the row on such files the hidden B.TXT and the
    // system C.TXT are both newer than A.TXT, yet A.TXT has to be picked, which fails as soon as
    // either attribute is ignored.
    case Kind::kHidden:
    case Kind::kSystem:
      // The file has to exist first, since an extended attribute can be attached only to something
      // that is there. The attribute changes neither contents nor last-write time.
      dir.WriteFile(e.path, e.contents, e.mtime);
      // The value is text, not a binary number: "0x2" is the Windows bit for hidden and "0x4" the
      // one for system. The length 3 counts the characters of either string without the
      // terminating zero, so a value with more digits would need another length. The flags of 0
      // create the attribute or replace one that is there. The "user." prefix puts it into the
      // name space that needs no privilege.
      setxattr(full.c_str(), "user.DOSATTRIB",
               e.kind == Kind::kHidden ? "0x2" : "0x4", 3, 0);
      break;
    case Kind::kDir:
      // The stamp of the entry isn't applied to a directory, and files made in it later would
      // change it anyway. That is why Dir can pass 0.
      dir.MakeDir(e.path);
      break;
    case Kind::kFifo:
      // Only makes the name and doesn't open it. An open for reading would wait until somebody
      // opens the other end for writing, which is also what would happen to a program that took
      // the FIFO for a match or for a destination: the rows with a FIFO demand that it be
      // recognised by its type. The mode is reduced by the umask as usual. Contents and stamp are
      // not used.
      mkfifo(full.c_str(), 0644);
      break;
    // A socket gets a name in the file system only by being bound to it, so this case goes through
    // the socket calls. The braces give its variables a scope of their own: without them the later
    // case labels would jump past their initialisation, which C++ doesn't allow.
    case Kind::kSocket: {
      // Zeroed as a whole, so that no leftover bytes stand behind the path in the fixed array when
      // the entire structure is handed to bind.
      struct sockaddr_un address = {};
      address.sun_family = AF_UNIX;
      // sun_path is a short fixed array, 108 bytes on Linux, and the copy below also writes the
      // terminating zero, so the longest path that fits is one less than its size: 107 characters
      // there. A scratch directory deep in the tree can reach that. The test stands before the
      // socket is opened, so there is nothing to close when it throws.
      if (full.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + full);
      // If this fails it returns -1, which bind then rejects, so the single test of `bound` below
      // covers both calls. Nobody listens on the socket: only its directory entry is wanted.
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      // The + 1 takes in the terminating zero, for which the length test above has kept a place.
      std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
      // The cast is the usual one for the socket calls, which take each address family through the
      // general sockaddr and tell them apart by sun_family. The result is stored and not tested on
      // the spot, so that the descriptor can be closed on both outcomes. Binding to a name that
      // already exists fails, so each socket entry needs a name of its own.
      int bound =
          bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      // Closing comes before the test, so the exception below leaves no descriptor open. The name
      // stays in the directory after the socket is closed, since only unlinking removes it, and
      // that leftover entry is what the row needs: something named like a match that is no file.
      close(fd);
      if (bound != 0) throw std::runtime_error("cannot bind " + full);
      break;
    }
    case Kind::kSymlink:
      // The text is stored as given and is not looked up, so a link to "nowhere" and NODELIST.2
      // pointing at itself can both be made. A relative text is later resolved from the link's own
      // directory: ../../node/NODELIST.999 in mail/in leads to node/NODELIST.999. Here the target
      // comes first and the new name second. The stamp of the entry isn't applied, since a row
      // that looks through the link sees the stamp of the file behind it.
      if (symlink(e.contents.c_str(), full.c_str()) != 0)
        throw std::runtime_error("cannot link " + full);
      break;
    // Unlike the text of a symbolic link, the contents are a path from the scratch directory,
    // whatever directory the new name is in: node/X.4 is joined to "node/KEEP.DAT", not to
    // "KEEP.DAT".
    case Kind::kHardLink:
      // Both names now stand for one file, so deleting one of them frees no room. The row with X.4
      // depends on that: on 128 blocks of 4 KiB, KEEP.DAT takes 74 and leaves 54, the copy of
      // 300,000 bytes needs 74, and only a program that counts X.4 as freed would go ahead. The
      // two names must lie on the same file system, which they do with both of them under node. A
      // target not yet made ends in the exception.
      if (link((dir / e.contents).c_str(), full.c_str()) != 0)
        throw std::runtime_error("cannot link " + full);
      break;
    case Kind::kSparse:
      // Starts from a file without any data. Writing even one byte would give it a block, and the
      // row is about a match that holds none.
      dir.WriteFile(e.path, "", e.mtime);
      // Lengthening a file this way leaves a hole, which reads as zeros and takes no blocks. That
      // is how 10485760 bytes, 10 MiB, fit on a file system of 512 KiB. FILLER leaves 54 blocks
      // there and the copy needs 74, so a program that counts the length of X.4 as freed would
      // purge, while one that counts its blocks refuses. Contents that are not a number make
      // std::stoll throw.
      if (truncate(full.c_str(), off_t(std::stoll(e.contents))) != 0)
        throw std::runtime_error("cannot size " + full);
      break;
  }
  // These two kinds don't have their stamp yet. Lengthening the sparse file has set its last-write
  // time to now, after WriteFile was given the wanted one, and a hard link is made without any
  // stamp being passed. So the stamp comes last, when nothing more changes the file. The two names
  // of a hard link share one stamp, so this also sets that of the file it joins; the row with X.4
  // gives both entries the same date.
  if (e.kind == Kind::kHardLink || e.kind == Kind::kSparse) {
    // The first element is the time of last access and the second that of the last write; the rows
    // compare the second. The nanoseconds are 0, so the stamp falls on a whole second, like the
    // wanted one, which has no finer part.
    struct timespec times[2] = {{time_t(e.mtime), 0}, {time_t(e.mtime), 0}};
    // AT_FDCWD has a relative path looked up from the working directory and makes no difference
    // for an absolute one. Flags of 0 follow symbolic links, which does not matter here, as
    // neither of the two kinds is one.
    utimensat(AT_FDCWD, full.c_str(), times, 0);
  }
}

// Compares a screen with a wanted one in which each kAny stands for any run of text, an empty one
// included. For the wanted "a<ANY>b<ANY>c" and the screen "a1b2c", the head "a" leaves `at` at 1,
// "b" is found at 2 and moves `at` to 3, and the tail "c" needs one more character before the end
// at 5, so they match. Taking the first place for each middle part is enough: it leaves the most
// text for the parts behind it, so a later place could not succeed where the first one fails.
// There is no going back.
bool ScreenMatches(const std::string& want, const std::string& got) {
  // The position of the first kAny decides between the two ways of comparing: without one, every
  // byte counts.
  size_t any = want.find(kAny);
  // Nearly all rows of the table end here. Besides being the plain case, this return lets the code
  // below rely on `any` being a real position when it cuts the head off.
  if (any == std::string::npos) return want == got;
  // The head at the start, then each part between two kAny at its first
  // place after the one before, and the tail at the end.
  std::string head = want.substr(0, any);
  // Also false for a screen shorter than the head, so `at` below cannot lie past the end of `got`.
  // The head may be empty, when the wanted text begins with kAny, and then it fits any screen.
  if (!got.starts_with(head)) return false;
  // The two positions belong to different strings: `at` is how far `got` has been accounted for,
  // and `from` is where the next fixed part starts in `want`. In the example of "a<ANY>b<ANY>c"
  // they start as 1 and 6, the marker being five characters long.
  size_t at = head.size(), from = any + kAny.size();
  // Runs once for each kAny after the first. `next` is the end of the fixed part that begins at
  // `from`, and the step sets `from` behind the marker just found. With a single kAny the body
  // isn't entered at all, and what follows the marker is left to the test of the tail. Two markers
  // side by side enclose an empty part, which is found at once at `at` and changes nothing.
  for (size_t next; (next = want.find(kAny, from)) != std::string::npos;
       from = next + kAny.size()) {
    // The search begins where the previous part ended, so the parts have to appear in their order
    // and cannot share characters. For a screen such as the one with "Not copied" between two copy
    // commands, that keeps the first command from being counted twice.
    at = got.find(want.substr(from, next - from), at);
    // Has to be tested before the addition below, which would otherwise turn the not-found value
    // into a small position by overflow, and the comparison would go on from a wrong place.
    if (at == std::string::npos) return false;
    // Past the part just found; next - from is its length in `want`, and the match in `got` is
    // equally long.
    at += next - from;
  }
  // What follows the last kAny. It isn't searched for like the middle parts but tied to the end of
  // the screen, so surplus output behind it is a mismatch. If the wanted text ends in kAny, the
  // tail is empty and anything may follow.
  std::string tail = want.substr(from);
  // The length test keeps the tail from using characters that are already matched. For the wanted
  // "ab<ANY>ba" and the screen "aba", the head takes two characters and the tail needs two more,
  // which makes four against a length of three: no match, although the screen does begin with "ab"
  // and end with "ba".
  return got.size() >= at + tail.size() && got.ends_with(tail);
}

// GoogleTest finds this function through the namespace of Scenario and uses it to show the
// parameter of a test. It therefore has to stay in `tovrel`, outside the unnamed namespace.
// Without it the parameter would be shown as a dump of the object's bytes, which says nothing
// about the row.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// GoogleTest accepts only letters, digits and underscores in the name of a parameter, while the
// rows are named in plain sentences. "-r with nothing to purge" becomes
// "_r_with_nothing_to_purge". Two names that differ only in punctuation, such as "a b" and "a-b",
// would come out equal, and equal names in one suite are refused, so the names in the table must
// differ in a letter, a digit or their length. ScenariosForOneStart matches TOVREL_ROWS against
// this form as well.
std::string TestName(const Scenario& s) {
  std::string name;
  // Walks up to the terminating zero, so the name must be a real string and not null. Each
  // character gives exactly one in the result, without joining runs of blanks or signs, so the
  // length stays the same. The cast to unsigned char is needed because std::isalnum is undefined
  // for negative values, which a plain char holds for bytes above 127 where it is signed.
  for (const char* c = s.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  // Empty only for an empty row name, which GoogleTest would not take as the name of a parameter,
  // so each row needs a name of at least one character.
  return name;
}

}  // namespace tovrel
