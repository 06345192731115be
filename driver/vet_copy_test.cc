// The vetting before the purge, against the DOS machine in memory: which
// refusal, in which order, from what the host tells; and what -r keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "test_support/case_name.h"
#include "test_support/fake_dos_services.h"
#include "test_support/refusal_lines.h"
#include "test_support/screen_lines.h"

namespace tovrel {
namespace {

// The rows type these names in lower case and with a wildcard, as d:\in\x.*, while screens and
// file lists are expected in upper case.
constexpr char kSrc[] = "D:\\IN\\X.5";
// X.4 matches the typed x.* as well, so -r deletes it when the destination is the directory
// D:\OUT. When the destination is a file such as LIST.TXT, it stays even with -r.
constexpr char kOld[] = "D:\\OUT\\X.4";
constexpr char kTarget[] = "D:\\OUT\\X.5";
// The source's stamp, one day before kNewer and a week after kOlder. A purge match with this same
// stamp is still deleted, but a destination file with it ends the run with errorlevel 2.
const PackedTime kNew = DosStamp(2024, 1, 8, 10);
const PackedTime kOlder = DosStamp(2024, 1, 1, 10);
const PackedTime kNewer = DosStamp(2024, 1, 9, 10);
constexpr uint64_t kBlock = 4096;
// In nanoseconds, the unit of clock_ns and SetWritten; the pauses in the log are in milliseconds.
constexpr int64_t kSecond = 1000000000;
// The host's clock as the vetting looks, some days after the stamps.
constexpr int64_t kNow = int64_t(1705000000) * kSecond;

// `reason`: the refusal's lines, as test_support/refusal_lines.h gives them.
std::string Refused(const std::string& reason) {
  // The call is shown before the reason, so a refused row expects both, with no Deleted line
  // between them.
  return Calling("copy D:\\IN\\X.5 D:\\OUT") + reason;
}

// A copy that works adds nothing below its call, so a row ending in this fails if any message
// follows. It is built at run time, as are the lists below, and must stay above kCases, which
// copies it during start-up.
const std::string kCopies = Calling("copy D:\\IN\\X.5 D:\\OUT");

// A 1 MiB drive of 4 KiB blocks, as the rows set it up.
void SmallDrive(FakeDosServices* dos, uint64_t free) {
  // Replaces the whole room record, so a row that also sets another field of it must do so after
  // this call.
  dos->room = {true, free, kBlock};
}

// One row: what is typed, how the machine differs from the common one, and what must be left
// afterwards. `machine` is a plain function pointer, so its lambda can capture nothing and works
// from the constants above.
struct Case {
  const char* name;
  std::vector<std::string> args;
  void (*machine)(FakeDosServices*);
  std::string ends;  // the screen's end
  // 0 for a copy made, 2 where a file as new or newer is in the way, 4 for a refusal.
  int errorlevel;
  std::vector<std::string> after;  // every file
  // Left out, it still asserts something: that the run never paused.
  std::vector<std::string> pauses = {};
};

const std::vector<std::string> kKept = {kSrc, kOld};
// The old match is gone and the copy stands under the source's own name in D:\OUT.
const std::vector<std::string> kCopied = {kSrc, kTarget};
const std::vector<std::string> kPurgedAndCopied = {kSrc, kTarget};

const Case kCases[] = {
    // The room, weighed from the host's facts: the rows.
    {"hard link frees nothing",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->SetSize(kSrc, 600000, 602112);
       // The last argument gives the file a second link, so deleting this name releases no blocks.
       // The copy needs 600000 rounded up to 147 blocks, 602112 bytes, and only the 446464 free
       // ones count.
       dos->SetSize(kOld, 600000, 602112, 2);
       SmallDrive(dos, 446464);
     },
     Refused(refused::NoRoom("D:\\OUT")),
     4,
     kKept},
    {"a single link frees its blocks",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->SetSize(kSrc, 600000, 602112);
       // With one link the purge gives back 602112 bytes: 446464 + 602112 = 1048576, enough for
       // the 602112 needed.
       dos->SetSize(kOld, 600000, 602112);
       SmallDrive(dos, 446464);
     },
     Deleted(kOld) + kCopies,
     0,
     kCopied},
    {"many small files free their blocks, no slack",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->SetSize(kSrc, 100000, 102400);
       for (const char* name :
            {"D:\\OUT\\X.1", "D:\\OUT\\X.2", "D:\\OUT\\X.3"}) {
         dos->AddFile(name, kOlder);
         // Two bytes long but holding a whole block. The three files add 12288 to the 4096 free,
         // which makes 16384 against the 102400 that the copy needs.
         dos->SetSize(name, 2, kBlock);
       }
       SmallDrive(dos, 4096);
     },
     Refused(refused::NoRoom("D:\\OUT")),
     4,
     {kSrc, kOld, "D:\\OUT\\X.1", "D:\\OUT\\X.2", "D:\\OUT\\X.3"}},
    {"sparse file frees only what it holds",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->SetSize(kSrc, 600000, 602112);
       // Ten MiB long with no blocks held. Counting the length would let the copy through;
       // counting what is held leaves 8192 bytes against 602112.
       dos->SetSize(kOld, 10485760, 0);
       SmallDrive(dos, 8192);
     },
     Refused(refused::NoRoom("D:\\OUT")),
     4,
     kKept},
    {"target both written over in place and purged counts once",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->RemoveFile(kOld);
       dos->AddFile(kTarget, kOlder);
       dos->SetSize(kSrc, 800000, 802816);
       dos->SetSize(kTarget, 400000, 401408);
       // The target's 401408 bytes come free either by the purge or by the overwriting, not by
       // both. Counted once, 303104 + 401408 = 704512 falls short of 802816; counted twice,
       // 1105920 would wrongly pass.
       SmallDrive(dos, 303104);
     },
     Refused(refused::NoRoom("D:\\OUT")),
     4,
     {kSrc, kTarget}},
    {"copy written over the target in place counts what it holds",
     {"d:\\in\\x.*", "d:\\out"},
     [](FakeDosServices* dos) {
       dos->AddFile(kTarget, kOlder);
       dos->SetSize(kSrc, 400000, 401408);
       dos->SetSize(kTarget, 400000, 401408);
       // Writing in place reuses the target's blocks, so 8192 + 401408 = 409600 covers the 401408
       // needed without any purge.
       SmallDrive(dos, 8192);
     },
     kCopies,
     0,
     {kSrc, kOld, kTarget}},
    {"copy made beside its target counts nothing of it",
     {"d:\\in\\x.*", "d:\\out"},
     [](FakeDosServices* dos) {
       dos->AddFile(kTarget, kOlder);
       dos->SetSize(kSrc, 400000, 401408);
       dos->SetSize(kTarget, 400000, 401408);
       // The old target keeps its blocks until the new copy is complete, so just the 8192 free
       // bytes count and the same sizes as in the row before are refused.
       dos->processor.writes_in_place = false;
       SmallDrive(dos, 8192);
     },
     Refused(refused::NoRoom("D:\\OUT")),
     4,
     {kSrc, kOld, kTarget}},
    {"copy beside its target, purged first, counts it",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->AddFile(kTarget, kOlder);
       dos->SetSize(kSrc, 400000, 401408);
       dos->SetSize(kTarget, 400000, 401408);
       // Here -r deletes the target before the copy starts, so its 401408 bytes count again
       // although the copy is not written in place.
       dos->processor.writes_in_place = false;
       SmallDrive(dos, 8192);
     },
     Deleted(kOld) + Deleted(kTarget) + kCopies,
     0,
     {kSrc, kTarget}},
    {"the copy rounded up to whole blocks",
     {"d:\\in\\x.*", "d:\\out"},
     [](FakeDosServices* dos) {
       dos->SetSize(kSrc, 600000, 602112);
       // Exactly the source's length, yet 2112 bytes short of the 147 whole blocks that the copy
       // takes up.
       SmallDrive(dos, 600000);
     },
     Refused(refused::NoRoom("D:\\OUT")),
     4,
     kKept},
    {"a drive that cannot tell has room",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) { dos->SetSize(kSrc, 600000, 602112); },
     Deleted(kOld) + kCopies,
     0,
     kCopied},
    {"a source beyond the file size limit",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->SetSize(kSrc, 1000000, 1003520);
       // SmallDrive is not called, so this row turns on the limit for one file and not on the free
       // space.
       dos->room.largest_file = 65536;
     },
     Refused(refused::TooLarge("D:\\IN\\X.5")),
     4,
     kKept},

    // A newer file is never given up for an older one.
    {"a purge match newer than the newest: nothing deleted",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) { dos->AddFile(kOld, kNewer); },
     NewerOrEqual(kSrc, "D:\\OUT"),
     2,
     kKept},
    {"a purge match as new as the newest is purged",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) { dos->AddFile(kOld, kNew); },
     Deleted(kOld) + kCopies,
     0,
     kCopied},
    {"a destination that is a newer file",
     {"d:\\in\\x.*", "d:\\out\\list.txt"},
     [](FakeDosServices* dos) { dos->AddFile("D:\\OUT\\LIST.TXT", kNew); },
     NewerOrEqual(kSrc, "D:\\OUT\\LIST.TXT"),
     2,
     {kSrc, kOld, "D:\\OUT\\LIST.TXT"}},
    {"a destination that is an older file is copied over",
     {"d:\\in\\x.*", "d:\\out\\list.txt", "-r"},
     [](FakeDosServices* dos) { dos->AddFile("D:\\OUT\\LIST.TXT", kOlder); },
     Calling("copy D:\\IN\\X.5 D:\\OUT\\LIST.TXT"),
     0,
     {kSrc, kOld, "D:\\OUT\\LIST.TXT"}},

    // A source still being written.
    {"a source written just now is waited for, then copied",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->clock_ns = kNow;
       // Half a second old: the wait is 2050 ms less the age, 2050 - 500 = 1550.
       dos->SetWritten(kSrc, kNow - kSecond / 2);
     },
     Deleted(kOld) + kCopies,
     0,
     kCopied,
     {"Pause 1550"}},
    {"a source that keeps changing is refused, nothing deleted",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->clock_ns = kNow;
       dos->SetWritten(kSrc, kNow);
       dos->writer = kSrc;
       // Enough writes to outlast both looks: after two full waits the source has changed again,
       // and the run gives up before the purge.
       dos->writes = 10;
     },
     Refused(refused::StillBeingWritten("D:\\IN\\X.5")),
     4,
     kKept,
     {"Pause 2050", "Pause 2050"}},
    {"a source written more than a step ago costs no wait",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->clock_ns = kNow;
       // At an age of 2000 ms no pause at all is expected, not the 50 ms that 2050 less the age
       // would leave.
       dos->SetWritten(kSrc, kNow - 2 * kSecond);
     },
     Deleted(kOld) + kCopies,
     0,
     kCopied},
    {"a source stamped ahead of the clock is watched for a step, then copied",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->clock_ns = kNow;
       // A stamp a minute ahead counts as just written: the wait is held at 2050 ms and does not
       // grow to 62050.
       dos->SetWritten(kSrc, kNow + 60 * kSecond);
     },
     Deleted(kOld) + kCopies,
     0,
     kCopied,
     {"Pause 2050"}},
    {"a source held open for writing is refused, whatever its stamp says",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->clock_ns = kNow;
       dos->SetWritten(kSrc, kNow - 60 * kSecond);
       // The stamp is old enough to cost no wait, so the open file alone causes the refusal, after
       // 20 tries of 250 ms, five seconds in all.
       dos->held_open = kSrc;
     },
     Refused(refused::StillBeingWritten("D:\\IN\\X.5")),
     4,
     kKept,
     std::vector<std::string>(20, "Pause 250")},

    // The rungs of the ladder, and their order.
    {"missing destination comes before the command processor",
     {"d:\\in\\x.*", "d:\\none", "-r"},
     [](FakeDosServices* dos) {
       // A second fault, which would be refused by itself in a later row; the screen must name the
       // missing directory and not this.
       dos->processor.name = "CMD";
       dos->processor.full_path = false;
     },
     Calling("copy D:\\IN\\X.5 D:\\NONE") +
         "\nThe directory D:\\NONE does not exist" + kCouldNotLoad,
     4,
     kKept},
    {"destination typed as a directory over a file",
     {"d:\\in\\x.*", "d:\\out\\list.txt\\."},
     [](FakeDosServices* dos) { dos->AddFile("D:\\OUT\\LIST.TXT", kOlder); },
     Calling("copy D:\\IN\\X.5 D:\\OUT\\LIST.TXT\\.") +
         "\nThe directory D:\\OUT\\LIST.TXT\\. does not exist" + kCouldNotLoad,
     4,
     {kSrc, kOld, "D:\\OUT\\LIST.TXT"}},
    {"directory in the target's place",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) { dos->AddDir(kTarget); },
     Refused(refused::NotAFile("D:\\OUT\\X.5")),
     4,
     kKept},
    {"hidden target before read-only",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       // Older than the source, so that the check for a newer file does not answer first.
       dos->AddFile(kTarget, kOlder);
       // Hidden and read-only together; the row below sets read-only alone and gets the other
       // message.
       dos->SetAttributes(kTarget, true, true);
     },
     Refused(refused::Hidden("D:\\OUT\\X.5")),
     4,
     {kSrc, kOld, kTarget}},
    {"read-only target",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->AddFile(kTarget, kOlder);
       dos->SetAttributes(kTarget, false, true);
     },
     Refused(refused::ReadOnly("D:\\OUT\\X.5")),
     4,
     {kSrc, kOld, kTarget}},
    {"command processor not named by a full path",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->processor.name = "CMD";
       dos->processor.full_path = false;
     },
     Refused(refused::NotFullPath("CMD")),
     4,
     kKept},
    {"command processor not found",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->processor.state = ProcessorFacts::State::kNotFound;
       dos->processor.name = "";
     },
     Refused(refused::NoCommandProcessor()),
     4,
     kKept},
    {"command processor that is no program",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->processor.state = ProcessorFacts::State::kNotAProgram;
       dos->processor.name = "C:\\X";
     },
     Refused(refused::NotAProgram("C:\\X")),
     4,
     kKept},
    {"command processor that cannot start, before the room",
     {"d:\\in\\x.*", "d:\\out", "-r"},
     [](FakeDosServices* dos) {
       dos->processor.state = ProcessorFacts::State::kCannotStart;
       dos->processor.name = "C:\\X";
       // No free bytes either, so if the room were weighed first and refused, the screen would end
       // in different lines.
       SmallDrive(dos, 0);
       dos->SetSize(kSrc, 1, 1);
     },
     Refused(refused::CannotStart("C:\\X")),
     4,
     kKept},
};

// gtest finds this by argument lookup, so it must stay in the namespace of Case. Without it a
// failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class VetCopyTest : public ::testing::TestWithParam<Case> {};

// Builds the common machine, lets the row alter it, runs the whole program in process and checks
// everything it left behind.
TEST_P(VetCopyTest, Run) {
  const Case& c = GetParam();
  FakeDosServices dos;
  dos.AddDir("D:\\OUT");
  dos.AddFile(kSrc, kNew);
  dos.AddFile(kOld, kOlder);
  // Runs after the common files are added, so a row can remove one or give it another stamp.
  c.machine(&dos);
  std::vector<const char*> argv = {"TOVREL"};
  // The pointers lead into the row's own strings, which outlive the call. No null pointer closes
  // the list, so its length has to be passed.
  for (const std::string& arg : c.args) argv.push_back(arg.c_str());
  int errorlevel = RunTovrel(int(argv.size()), argv.data(), &dos);
  EXPECT_EQ(errorlevel, c.errorlevel);
  // Just the end is compared, so an unwanted deletion higher up is caught by the file list below.
  EXPECT_TRUE(dos.screen().ends_with(c.ends)) << dos.screen();
  std::vector<std::string> after = dos.Files();
  std::vector<std::string> want = c.after;
  // Both lists are sorted because the order of the files does not matter; a missing, extra or
  // doubled name still fails.
  std::sort(after.begin(), after.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(after, want);
  std::vector<std::string> pauses;
  // The log holds other entries too; the pauses are kept in the order they happened.
  for (const std::string& line : dos.log())
    if (line.starts_with("Pause ")) pauses.push_back(line);
  EXPECT_EQ(pauses, c.pauses);
  // Fails the row if the fake noted any misuse, even when screen and files are right.
  EXPECT_EQ(dos.misuse(), std::vector<std::string>{});
}

// Each row becomes a test of its own. gtest stops on two equal test names, so the rows' names must
// stay distinct.
INSTANTIATE_TEST_SUITE_P(Cases, VetCopyTest, ::testing::ValuesIn(kCases),
                         CaseName<Case>);

}  // namespace
}  // namespace tovrel
