#include "command/copy_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A replaced file keeps its permission bits, never set-user-ID or
// set-group-ID.
TEST_F(PlanCopyTest, ReplacedFileLosesSetIdBits) {
  const std::string target = dir_ / "node/NODELIST.282";
  ASSERT_EQ(chmod(target.c_str(), 06775), 0);
  EXPECT_EQ(CopyCommandMain(View(), {"D:\\IN\\NODELIST.282", "D:\\NODE"}), 0);
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "new");
  FileState after = StateOf(target);
  EXPECT_EQ(after.mode, 0775u);
  EXPECT_EQ(after.uid, geteuid());
}

// Root gives the new file the old one's owner and group.
TEST_F(PlanCopyTest, RootKeepsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
  const std::string target = dir_ / "node/NODELIST.282";
  ASSERT_EQ(chown(target.c_str(), 65534, 65533), 0);
  ASSERT_EQ(chmod(target.c_str(), 04755), 0);
  EXPECT_EQ(CopyCommandMain(View(), {"D:\\IN\\NODELIST.282", "D:\\NODE"}), 0);
  EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "new");
  FileState after = StateOf(target);
  EXPECT_EQ(after.mode, 0755u);
  EXPECT_EQ(after.uid, 65534u);
  EXPECT_EQ(after.gid, 65533u);
}

// A copier that may not give the new file away owns it, and keeps of the
// old bits only what is safe for that: the group bits go down to the
// others' unless the new file could keep the old group.
TEST_F(PlanCopyTest, OrdinaryUserKeepsSafeBits) {
  if (geteuid() != 0)
    GTEST_SKIP() << "a file of another owner to replace needs root to make";
  const std::string target = dir_ / "node/NODELIST.282";
  chmod(dir_.path().c_str(), 0755);
  chmod((dir_ / "node").c_str(), 0777);
  const uid_t nobody = 65534;
  struct Case {
    gid_t old_group;
    mode_t old_mode;
    bool in_old_group;  // the copier is a member of the old group
    gid_t group;        // the new file's
    mode_t mode;
  } cases[] = {
      {0, 06775, false, nobody, 0755},
      {0, 0660, false, nobody, 0600},
      {0, 0674, false, nobody, 0644},
      {100, 02664, true, 100, 0664},
  };
  for (const Case& c : cases) {
    dir_.WriteFile("node/NODELIST.282", "old");
    ASSERT_EQ(chown(target.c_str(), 0, c.old_group), 0);
    ASSERT_EQ(chmod(target.c_str(), c.old_mode), 0);
    pid_t pid = fork();
    if (pid == 0) {
      gid_t groups[] = {c.old_group};
      if (setgroups(c.in_old_group ? 1 : 0, groups) != 0 ||
          setresgid(nobody, nobody, nobody) != 0 ||
          setresuid(nobody, nobody, nobody) != 0)
        std::_Exit(99);
      std::_Exit(CopyCommandMain(View(), {"D:\\IN\\NODELIST.282", "D:\\NODE"}));
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir_.ReadFile("node/NODELIST.282"), "new");
    FileState after = StateOf(target);
    EXPECT_EQ(after.mode, c.mode) << std::oct << c.old_mode;
    EXPECT_EQ(after.uid, nobody);
    EXPECT_EQ(after.gid, c.group) << std::oct << c.old_mode;
  }
}

}  // namespace
}  // namespace tovrel
