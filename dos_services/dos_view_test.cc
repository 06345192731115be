/*
 * Checks how DosView picks the current drive and directory and turns DOS paths into host paths.
 * The CurrentDirectory tests work on strings alone, so their host directories need not exist. The
 * Resolve tests look up real entries, in a scratch tree that the fixture fills and maps as D:,
 * with C: at the host's root.
 */
#include "dos_services/dos_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/scratch_dir.h"

namespace tovrel {
namespace {

// C: is the host's root and D: the given directory; the other drives stay empty, which means
// unmapped.
std::array<std::string, 26> Drives(const std::string& d_root) {
  std::array<std::string, 26> drives;
  drives[2] = "/";
  drives[3] = d_root;
  return drives;
}

TEST(DosViewTest, CurrentDirectory) {
  std::array<std::string, 26> drives = Drives("/srv/fido");
  struct Case {
    const char* cwd;
    const char* current;
  } cases[] = {
      {"/srv/fido/mail", "D:\\mail"},
      {"/srv/fido", "D:\\"},
      {"/srv/fidonet/x", "C:\\srv\\fidonet\\x"},  // not below /srv/fido
      {"/tmp/x", "C:\\tmp\\x"},
      {"/", "C:\\"},
  };
  for (const Case& c : cases) {
    std::string text;
    ASSERT_TRUE(DosView(drives, c.cwd).CurrentDirectory(0, &text));
    EXPECT_EQ(text, c.current) << c.cwd;
  }
  DosView view(drives, "/srv/fido/mail/in");
  std::string text;
  ASSERT_TRUE(view.CurrentDirectory('c', &text));
  EXPECT_EQ(text, "C:\\");  // other drives sit at their roots
  ASSERT_TRUE(view.CurrentDirectory('D', &text));
  EXPECT_EQ(text, "D:\\mail\\in");
  EXPECT_FALSE(view.CurrentDirectory('E', &text));

  // C: mapped away from the working directory: C:\ is current.
  drives[2] = "/srv/c";
  ASSERT_TRUE(DosView(drives, "/tmp/x").CurrentDirectory(0, &text));
  EXPECT_EQ(text, "C:\\");
}

// The working directory lies below C:, D: and E: alike, and E: has the longest root, so only "in"
// is left as its directory. The slash that ends D:'s root is trimmed by the constructor.
TEST(DosViewTest, LongestMappedPrefixWins) {
  std::array<std::string, 26> drives = Drives("/srv/fido/");
  drives[4] = "/srv/fido/mail";
  std::string text;
  ASSERT_TRUE(DosView(drives, "/srv/fido/mail/in").CurrentDirectory(0, &text));
  EXPECT_EQ(text, "E:\\in");
}

class ResolveTest : public ::testing::Test {
 protected:
  // The tree holds names that differ only in case, so the scratch directory must be on a file
  // system that keeps them apart.
  void SetUp() override {
    dir_.WriteFile("mail/in/nodelist.282", "x");
    dir_.WriteFile("mail/in/NODELIST.282", "y");  // exact bytes win
    dir_.WriteFile("Mail/README", "z");           // "Mail" < "mail"
    dir_.WriteFile("node/only.txt", "w");
  }
  // The working directory is the scratch directory plus `cwd_below`, so D: is the current drive:
  // its root is longer than C:'s "/".
  DosView View(const std::string& cwd_below = "") {
    return DosView(Drives(dir_.path()), dir_.path() + cwd_below);
  }
  ScratchDir dir_;
};

TEST_F(ResolveTest, Table) {
  // One view serves all rows, so a row may start from directories that an earlier one left in the
  // cache. The third row leaves mail and in there, and the fourth takes both from it and looks up
  // only the file name.
  DosView view = View("/node");
  const std::string d = dir_.path();
  struct Case {
    const char* dos;
    const char* host;  // below the scratch dir; null when it fails
    DosView::Last last = DosView::Last::kMustExist;
  } cases[] = {
      {"D:\\", ""},
      {"D:\\MAIL\\IN\\NODELIST.282", nullptr},  // no backtracking
      {"D:\\mail\\in\\NODELIST.282", "/mail/in/NODELIST.282"},
      {"D:\\mail\\in\\Nodelist.282", "/mail/in/NODELIST.282"},
      {"D:/mail//in\\\\nodelist.282", "/mail/in/nodelist.282"},
      {"D:\\mail\\.\\in\\..\\in\\nodelist.282", "/mail/in/nodelist.282"},
      {"D:\\..\\..\\mail", "/mail"},     // ".." stops at the drive root
      {"D:ONLY.TXT", "/node/only.txt"},  // drive D's current directory
      {"ONLY.TXT", "/node/only.txt"},    // the current drive is D:
      {"\\MAIL", "/Mail"},
      {"D:", "/node"},
      {"", "/node"},
      {"D:\\MAIL\\IN\\NEW.TXT", nullptr},
      {"D:\\MAIL\\IN\\NEW.TXT", "/Mail/IN/NEW.TXT",
       DosView::Last::kMayBeMissing},
      {"D:\\NOWHERE\\NEW.TXT", nullptr, DosView::Last::kMayBeMissing},
      {"D:\\MA*\\IN", nullptr},
      {"D:\\MAIL\\IN\\*.*", nullptr, DosView::Last::kMayBeMissing},
      {"E:\\X", nullptr},  // unmapped
      {"1:\\X", nullptr},
  };
  // "MAIL" is taken as "Mail", first in byte order, and the lookup goes on
  // from there without trying "mail" as well.
  dir_.MakeDir("Mail/IN");
  // The directory just made also lets the NEW.TXT row with kMayBeMissing succeed: only the last
  // component may be missing, so without IN the lookup would stop there.
  for (const Case& c : cases) {
    std::string host;
    bool ok = view.Resolve(c.dos, c.last, &host);
    if (c.host == nullptr) {
      EXPECT_FALSE(ok) << c.dos << " gave " << host;
    } else {
      EXPECT_TRUE(ok) << c.dos;
      EXPECT_EQ(host, d + c.host) << c.dos;
    }
  }
}

TEST_F(ResolveTest, ThroughTheHostRoot) {
  DosView view = View();
  std::string host;
  ASSERT_TRUE(view.Resolve("C:\\", DosView::Last::kMustExist, &host));
  // The root's own slash is kept, and no second one is added.
  EXPECT_EQ(host, "/");
  // A scratch path such as /tmp/x becomes C:\tmp\x, and NODE below it finds "node" by the
  // case-blind match. The same directory is thus reached through C: as well as D:.
  std::string dos = "C:" + dir_.path();
  for (char& c : dos) c = c == '/' ? '\\' : c;
  ASSERT_TRUE(view.Resolve(dos + "\\NODE", DosView::Last::kMustExist, &host));
  EXPECT_EQ(host, dir_ / "node");
}

}  // namespace
}  // namespace tovrel
