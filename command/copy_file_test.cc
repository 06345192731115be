#include "command/copy_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "test_support/scratch_dir.h"

namespace tovrel {
namespace {

class PlanCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteFile("in/nodelist.282", "new");
    dir_.WriteFile("node/NODELIST.282", "old");
    dir_.WriteFile("node/readonly.txt", "ro");
    chmod((dir_ / "node/readonly.txt").c_str(), 0444);
    dir_.MakeDir("empty");
  }
  DosView View() {
    std::array<std::string, 26> drives;
    drives[2] = "/";
    drives[3] = dir_.path();
    return DosView(drives, dir_.path() + "/empty");
  }
  ScratchDir dir_;
};

TEST_F(PlanCopyTest, DestinationRule) {
  DosView view = View();
  struct Case {
    const char* source;
    const char* destination;
    const char* target;  // below the scratch dir, when the plan holds
    const char* error;   // else the line printed
  } cases[] = {
      // Into a directory, meeting a same-named file whatever its case.
      {"D:\\IN\\NODELIST.282", "D:\\NODE", "/node/NODELIST.282", ""},
      {"D:\\IN\\NODELIST.282", "D:\\NODE\\", "/node/NODELIST.282", ""},
      {"D:\\IN\\NODELIST.282", "D:\\", "/nodelist.282", ""},
      {"D:\\IN\\NODELIST.282", "D:", "/empty/nodelist.282", ""},
      {"D:\\IN\\NODELIST.282", "", "/empty/nodelist.282", ""},
      // A name that is not a directory is the target file itself.
      {"D:\\IN\\NODELIST.282", "D:\\NODE\\NEW.TXT", "/node/NEW.TXT", ""},
      {"D:\\IN\\NODELIST.282", "D:\\NODENEW", "/NODENEW", ""},
      // Failures.
      {"D:\\IN\\MISSING.TXT", "D:\\NODE", "",
       "File not found - D:\\IN\\MISSING.TXT"},
      {"D:\\IN", "D:\\NODE", "", "File not found - D:\\IN"},
      {"D:\\IN\\*.*", "D:\\NODE", "", "File not found - D:\\IN\\*.*"},
      {"E:\\IN\\NODELIST.282", "D:\\NODE", "", "Invalid drive specification"},
      {"D:\\IN\\NODELIST.282", "E:\\NODE", "", "Invalid drive specification"},
      {"D:\\IN\\NODELIST.282", "D:\\NO\\WHERE", "",
       "The system cannot find the path specified."},
      {"D:\\IN\\NODELIST.282", "D:\\IN", "",
       "File cannot be copied onto itself"},
      {"D:\\IN\\NODELIST.282", "D:\\IN\\NODELIST.282", "",
       "File cannot be copied onto itself"},
      {"D:\\IN\\NODELIST.282", "D:\\NODE\\READONLY.TXT", "", "Access denied"},
      // A trailing separator, "." or ".." names a directory that must be
      // there.
      {"D:\\IN\\NODELIST.282", "D:\\NODE//", "/node/NODELIST.282", ""},
      {"D:\\IN\\NODELIST.282", "D:\\NODE\\.", "/node/NODELIST.282", ""},
      {"D:\\IN\\NODELIST.282", "D:\\NODE\\..", "/nodelist.282", ""},
      {"D:\\IN\\NODELIST.282", "D:\\NODE\\NODELIST.282\\", "",
       "Invalid directory"},
      {"D:\\IN\\NODELIST.282", "D:\\NEWDIR\\", "", "Invalid directory"},
      {"D:\\IN\\NODELIST.282", "D:\\NEWDIR/", "", "Invalid directory"},
      {"D:\\IN\\NODELIST.282", "D:\\NO\\WHERE\\", "",
       "The system cannot find the path specified."},
      {"D:\\IN\\NODELIST.282", "D:\\NODE\\NODELIST.282\\.", "",
       "The system cannot find the path specified."},
      // ".." by the text, as DOS takes it: the file's directory.
      {"D:\\IN\\NODELIST.282", "D:\\NODE\\NODELIST.282\\..",
       "/node/NODELIST.282", ""},
      {"D:\\IN\\NODELIST.282", "D:\\NOPE\\..\\NODE", "/node/NODELIST.282", ""},
      {"D:\\IN\\NODELIST.282", "D:\\NODE.", "/node/NODELIST.282", ""},
      {"D:\\IN\\NODELIST.282", "D:\\NODE  ", "/node/NODELIST.282", ""},
      {"D:\\NOPE\\..\\IN\\NODELIST.282.", "D:\\NODE", "/node/NODELIST.282", ""},
      {"D:\\IN\\NODELIST.282\\", "D:\\NODE", "",
       "File not found - D:\\IN\\NODELIST.282\\"},
      {"D:\\IN\\NODELIST.282\\.", "D:\\NODE", "",
       "File not found - D:\\IN\\NODELIST.282\\."},
  };
  for (const Case& c : cases) {
    CopyPlan plan = PlanCopy(view, c.source, c.destination);
    EXPECT_EQ(plan.error, c.error) << c.source << " -> " << c.destination;
    if (*c.error == '\0') {
      EXPECT_EQ(plan.target, dir_.path() + c.target) << c.destination;
    }
  }
}

// Handed the host paths that tovrel resolved, the copy looks up no name:
// it checks what it is handed as PlanCopy checks what it resolves, and
// names the source as typed.
TEST_F(PlanCopyTest, ResolvedPaths) {
  dir_.WriteFile("node/Twin.282", "twin");
  const std::string d = dir_.path();
  struct Case {
    const char* source;  // below the scratch dir
    const char* target;
    const char* error;
  } cases[] = {
      {"/in/nodelist.282", "/node/NODELIST.282", ""},
      {"/in/nodelist.282", "/node/NEW.TXT", ""},
      // The file handed, not a twin that a lookup of its name would find.
      {"/in/nodelist.282", "/node/twin.282", ""},
      {"/in/missing.282", "/node/NODELIST.282",
       "File not found - D:\\IN\\NODELIST.282"},
      {"/in", "/node/NODELIST.282", "File not found - D:\\IN\\NODELIST.282"},
      {"/in/nodelist.282", "/nowhere/NODELIST.282",
       "The system cannot find the path specified."},
      {"/in/nodelist.282", "/node/NODELIST.282/x",
       "The system cannot find the path specified."},
      {"/in/nodelist.282", "/in/nodelist.282",
       "File cannot be copied onto itself"},
      {"/in/nodelist.282", "/node/readonly.txt", "Access denied"},
      {"/in/nodelist.282", "/node", "Access denied"},
  };
  for (const Case& c : cases) {
    CopyPlan plan =
        PlanResolvedCopy(d + c.source, d + c.target, "D:\\IN\\NODELIST.282");
    EXPECT_EQ(plan.error, c.error) << c.source << " -> " << c.target;
    if (*c.error == '\0') {
      EXPECT_EQ(plan.source, d + c.source);
      EXPECT_EQ(plan.target, d + c.target);
    }
  }
  // The copy itself goes where it is handed, whatever the words name.
  const std::vector<std::string> args = {"D:\\ELSEWHERE\\A.TXT", "E:\\"};
  EXPECT_EQ(
      ResolvedCopyMain(d + "/in/nodelist.282", d + "/node/twin.282", args), 0);
  EXPECT_EQ(dir_.ReadFile("node/twin.282"), "new");
  EXPECT_EQ(dir_.ReadFile("node/Twin.282"), "twin");
  EXPECT_EQ(ResolvedCopyMain(d + "/in/gone.282", d + "/node/twin.282", args),
            1);
}

struct FileState {
  mode_t mode;
  uid_t uid;
  gid_t gid;
};
FileState StateOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {0, uid_t(-1), gid_t(-1)};
  return {st.st_mode & 07777, st.st_uid, st.st_gid};
}

// Who owns the file that a copy replaces, who copies, and what the new
// file keeps of the old one's owner, group and bits.
struct OwnerCase {
  const char* name;
  bool as_root;  // the old file is another's, or the copier is root
  // The old file's owner and group; -1: left as made.
  uid_t old_owner;
  gid_t old_group;
  mode_t old_mode;
  bool by_nobody;     // an ordinary user copies, else this process
  bool in_old_group;  // that user is a member of the old group
  // The new file's; -1: the copier's owner, any group.
  uid_t owner;
  gid_t group;
  mode_t mode;
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class OwnerTest : public PlanCopyTest,
                  public ::testing::WithParamInterface<OwnerCase> {};

constexpr uid_t kNobody = 65534;

TEST_P(OwnerTest, NewFileKeepsWhatIsSafe) {
  const OwnerCase& c = GetParam();
  if (c.as_root && geteuid() != 0)
    GTEST_SKIP() << "a file of another owner, or a copy as root, needs root";
  const std::string target = dir_ / "node/NODELIST.282";
  chmod(dir_.path().c_str(), 0755);
  chmod((dir_ / "node").c_str(), 0777);
  if (c.old_owner != uid_t(-1)) {
    ASSERT_EQ(chown(target.c_str(), c.old_owner, c.old_group), 0);
  }
  ASSERT_EQ(chmod(target.c_str(), c.old_mode), 0);
  const std::vector<std::string> args = {"D:\\IN\\NODELIST.282", "D:\\NODE"};
  if (c.by_nobody) {
    pid_t pid = fork();
    if (pid == 0) {
      gid_t groups[] = {c.old_group};
      if (setgroups(c.in_old_group ? 1 : 0, groups) != 0 ||
          setresgid(kNobody, kNobody, kNobody) != 0 ||
          setresuid(kNobody, kNobody, kNobody) != 0)
        std::_Exit(99);
      std::_Exit(CopyCommandMain(View(), args));
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  } else {
    EXPECT_EQ(CopyCommandMain(View(), args), 0);
  }
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "new");
  FileState after = StateOf(target);
  EXPECT_EQ(after.mode, c.mode) << std::oct << c.old_mode;
  EXPECT_EQ(after.uid, c.owner == uid_t(-1) ? geteuid() : c.owner);
  if (c.group != gid_t(-1)) {
    EXPECT_EQ(after.gid, c.group) << std::oct << c.old_mode;
  }
}

const OwnerCase kOwners[] = {
    // A replaced file keeps its permission bits, never set-user-ID or
    // set-group-ID.
    {"own file loses set-id bits", false, uid_t(-1), gid_t(-1), 06775, false,
     false, uid_t(-1), gid_t(-1), 0775},
    // Root gives the new file the old one's owner and group.
    {"root keeps owner and group", true, kNobody, 65533, 04755, false, false,
     kNobody, 65533, 0755},
    // A copier that may not give the new file away owns it, and keeps of
    // the old bits only what is safe for that: the group bits go down to
    // the others' unless the new file could keep the old group.
    {"ordinary user, set-id bits", true, 0, 0, 06775, true, false, kNobody,
     kNobody, 0755},
    {"ordinary user, group bits", true, 0, 0, 0660, true, false, kNobody,
     kNobody, 0600},
    {"ordinary user, others' bits", true, 0, 0, 0674, true, false, kNobody,
     kNobody, 0644},
    {"ordinary user in the old group", true, 0, 100, 02664, true, true, kNobody,
     100, 0664},
};

std::string OwnerName(const ::testing::TestParamInfo<OwnerCase>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Owners, OwnerTest, ::testing::ValuesIn(kOwners),
                         OwnerName);

}  // namespace
}  // namespace tovrel
