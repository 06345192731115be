#include "hosts/dos_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "test_support/scratch_dir.h"

namespace tovrel {
namespace {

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
}

// A working directory that is unknown, lies outside every drive or holds a
// name that no DOS path can spell has no DOS name: its drive is current but
// has no current directory. The other drives sit at their roots.
TEST(DosViewTest, WorkingDirectoryWithoutDosName) {
  std::array<std::string, 26> drives = Drives("/srv/fido");
  struct Case {
    const char* cwd;
    char current;
    const char* map_c = "/";
  } cases[] = {
      {"", 'C'},  // removed, or not read back
      {"/srv/fido/a\\b", 'D'},
      {"/srv/fido/mail/a\\b/in", 'D'},
      {"/srv/fido/a*b", 'D'},
      {"/srv/fido/a?", 'D'},
      {"/tmp/a\\b", 'C'},
      {"/tmp/x", 'C', "/srv/c"},  // outside every drive
  };
  for (const Case& c : cases) {
    drives[2] = c.map_c;
    DosView view(drives, c.cwd);
    std::string text = "untouched";
    EXPECT_FALSE(view.CurrentDirectory(0, &text)) << c.cwd << ": " << text;
    EXPECT_FALSE(view.CurrentDirectory(c.current, &text)) << c.cwd;
    char other = c.current == 'C' ? 'D' : 'C';
    ASSERT_TRUE(view.CurrentDirectory(other, &text)) << c.cwd;
    EXPECT_EQ(text, std::string(1, other) + ":\\") << c.cwd;
  }
}

TEST(DosViewTest, LongestMappedPrefixWins) {
  std::array<std::string, 26> drives = Drives("/srv/fido/");
  drives[4] = "/srv/fido/mail";
  std::string text;
  ASSERT_TRUE(DosView(drives, "/srv/fido/mail/in").CurrentDirectory(0, &text));
  EXPECT_EQ(text, "E:\\in");
}

class ResolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteFile("mail/in/nodelist.282", "x");
    dir_.WriteFile("mail/in/NODELIST.282", "y");  // exact bytes win
    dir_.WriteFile("Mail/README", "z");           // "Mail" < "mail"
    dir_.WriteFile("node/only.txt", "w");
  }
  DosView View(const std::string& cwd_below = "") {
    return DosView(Drives(dir_.path()), dir_.path() + cwd_below);
  }
  struct ResolveCase {
    const char* dos;
    const char* host;  // below the scratch dir; null when it fails
    DosView::Last last = DosView::Last::kMustExist;
  };
  template <size_t N>
  void ExpectResolves(const DosView& view, const ResolveCase (&cases)[N]) {
    for (const ResolveCase& c : cases) {
      std::string host;
      bool ok = view.Resolve(c.dos, c.last, &host);
      if (c.host == nullptr) {
        EXPECT_FALSE(ok) << c.dos << " gave " << host;
      } else {
        EXPECT_TRUE(ok) << c.dos;
        EXPECT_EQ(host, dir_.path() + c.host) << c.dos;
      }
    }
  }
  ScratchDir dir_;
};

TEST_F(ResolveTest, Table) {
  DosView view = View("/node");
  const ResolveCase cases[] = {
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
      // "." and ".." go by the text, before anything is looked up.
      {"D:\\NODE\\ONLY.TXT\\.", "/node/only.txt"},
      {"D:\\NODE\\ONLY.TXT\\..", "/node"},
      {"D:\\NODE\\ONLY.TXT\\..\\ONLY.TXT", "/node/only.txt"},
      {"D:\\NODE\\ONLY.TXT\\..\\NEW.TXT", "/node/NEW.TXT",
       DosView::Last::kMayBeMissing},
      {"D:\\NODE\\.\\ONLY.TXT", "/node/only.txt"},
      {"D:\\NOPE\\..\\NODE\\ONLY.TXT", "/node/only.txt"},
      {"D:\\NOPE\\NOPE\\..\\..\\NODE", "/node"},
      {"..\\..\\..\\NODE", "/node"},  // from D:\node, up past the root
      {"D:\\NODE\\..\\NOPE\\NEW.TXT", nullptr, DosView::Last::kMayBeMissing},
      // Trailing dots and blanks go from every name, as DOS drops them.
      {"D:\\NODE.\\ONLY.TXT", "/node/only.txt"},
      {"D:\\NODE \\ONLY.TXT. ", "/node/only.txt"},
      {"D:\\NODE. .", "/node"},
      {"D:\\NODE\\NEW.TXT..", "/node/NEW.TXT", DosView::Last::kMayBeMissing},
      {"D:\\NODE\\...", nullptr, DosView::Last::kMayBeMissing},
      {"D:\\NODE\\ \\ONLY.TXT", nullptr},
      // A trailing separator is the copier's to judge.
      {"D:\\NODE\\ONLY.TXT\\", "/node/only.txt"},
  };
  // "MAIL" is taken as "Mail", first in byte order, and the lookup goes on
  // from there without trying "mail" as well.
  dir_.MakeDir("Mail/IN");
  ExpectResolves(view, cases);
}

TEST_F(ResolveTest, RelativePathsWithoutCurrentDirectory) {
  dir_.MakeDir("a\\b");
  DosView view = View("/a\\b");
  const ResolveCase cases[] = {
      {"ONLY.TXT", nullptr},
      {"D:ONLY.TXT", nullptr},
      {"NEW.TXT", nullptr, DosView::Last::kMayBeMissing},
      {"", nullptr},
      {"D:", nullptr},
      {".", nullptr},
      {"..\\NODE\\ONLY.TXT", nullptr},
      {"\\NODE\\ONLY.TXT", "/node/only.txt"},
      {"D:\\NODE\\ONLY.TXT", "/node/only.txt"},
      {"D:\\", ""},
      {"\\", ""},
  };
  ExpectResolves(view, cases);
  // Absolute paths on other drives work as usual.
  std::string host;
  std::string dos = "C:" + dir_.path() + "/node/only.txt";
  EXPECT_TRUE(view.Resolve(dos, DosView::Last::kMustExist, &host));
  EXPECT_EQ(host, dir_ / "node/only.txt");
}

TEST_F(ResolveTest, DriveRootThatWentAway) {
  std::array<std::string, 26> drives = Drives(dir_.path());
  drives[4] = dir_ / "gone";
  DosView view(drives, dir_.path());
  std::string host;
  EXPECT_FALSE(view.Resolve("E:\\", DosView::Last::kMustExist, &host));
  EXPECT_FALSE(view.Resolve("E:", DosView::Last::kMayBeMissing, &host));
  EXPECT_FALSE(view.Resolve("E:\\X", DosView::Last::kMustExist, &host));
}

// The last directory resolved is kept for the next path in it; what the
// host changes in the meantime shows as it would to a fresh resolution.
TEST_F(ResolveTest, LastDirectoryFollowsTheHost) {
  dir_.WriteFile("deep/lower/a.txt", "a");
  dir_.WriteFile("deep/lower/b.txt", "b");
  dir_.WriteFile("in/other.txt", "o");
  DosView view = View("/mail");
  const std::string d = dir_.path();
  auto resolve = [&view](const char* dos) {
    std::string host;
    return view.Resolve(dos, DosView::Last::kMustExist, &host) ? host : "-";
  };
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/deep/lower/a.txt");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\B.TXT"), d + "/deep/lower/b.txt");
  EXPECT_EQ(resolve("D:/deep//LOWER\\b.txt"), d + "/deep/lower/b.txt");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\C.TXT"), "-");

  // An entry of the exact bytes typed appears: it wins.
  dir_.WriteFile("deep/LOWER/a.txt", "A");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/deep/LOWER/a.txt");
  // And goes again.
  std::filesystem::remove_all(dir_ / "deep/LOWER");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/deep/lower/a.txt");
  // The directory on the way is renamed and another takes its place.
  std::filesystem::rename(dir_ / "deep", dir_ / "old");
  dir_.WriteFile("Deep/lower/a.txt", "new");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/Deep/lower/a.txt");
  std::filesystem::remove_all(dir_ / "Deep");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), "-");

  // The directory itself, and a path that leaves it part of the way.
  dir_.WriteFile("deep/lower/a.txt", "a");
  dir_.WriteFile("deep/other/c.txt", "c");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/deep/lower/a.txt");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER"), d + "/deep/lower");
  EXPECT_EQ(resolve("D:\\DEEP\\OTHER\\C.TXT"), d + "/deep/other/c.txt");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/deep/lower/a.txt");
  // A link on the way whose directory goes, leaving a file in its place.
  dir_.WriteFile("far/x/a.txt", "x");
  std::filesystem::create_directory_symlink(dir_ / "far/x", dir_ / "link");
  EXPECT_EQ(resolve("D:\\LINK\\A.TXT"), d + "/link/a.txt");
  std::filesystem::remove_all(dir_ / "far/x");
  dir_.WriteFile("far/x", "file");
  EXPECT_EQ(resolve("D:\\LINK\\A.TXT"), "-");
  EXPECT_EQ(resolve("D:\\LINK"), d + "/link");

  // The same components typed relative to the current directory, and from
  // the root, name different directories.
  EXPECT_EQ(resolve("IN\\NODELIST.282"), d + "/mail/in/NODELIST.282");
  EXPECT_EQ(resolve("\\IN\\OTHER.TXT"), d + "/in/other.txt");
  EXPECT_EQ(resolve("IN\\NODELIST.282"), d + "/mail/in/NODELIST.282");

  // Two paths named in turn, as a run names its source and destination,
  // are both kept; each still follows the host.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/deep/lower/a.txt");
    EXPECT_EQ(resolve("D:\\IN\\OTHER.TXT"), d + "/in/other.txt");
  }
  std::filesystem::rename(dir_ / "deep", dir_ / "older");
  dir_.WriteFile("DEEP/lower/a.txt", "new");
  EXPECT_EQ(resolve("D:\\IN\\OTHER.TXT"), d + "/in/other.txt");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/DEEP/lower/a.txt");
  std::filesystem::rename(dir_ / "in", dir_ / "In");
  EXPECT_EQ(resolve("D:\\IN\\OTHER.TXT"), d + "/In/other.txt");
  EXPECT_EQ(resolve("D:\\DEEP\\LOWER\\A.TXT"), d + "/DEEP/lower/a.txt");
}

// The last name of a path, a file or missing, is kept too, since each use
// of one target asks for it again; the host's changes show.
TEST_F(ResolveTest, LastNameFollowsTheHost) {
  dir_.WriteFile("box/in/a.txt", "a");
  DosView view = View("/mail");
  const std::string d = dir_.path();
  auto resolve = [&view](const char* dos) {
    std::string host;
    return view.Resolve(dos, DosView::Last::kMayBeMissing, &host) ? host : "-";
  };
  for (int pass = 0; pass < 2; ++pass)
    EXPECT_EQ(resolve("D:\\BOX\\IN\\A.TXT"), d + "/box/in/a.txt");
  // An entry of the exact bytes typed appears beside the twin found: it
  // wins at once.
  dir_.WriteFile("box/in/A.TXT", "A");
  EXPECT_EQ(resolve("D:\\BOX\\IN\\A.TXT"), d + "/box/in/A.TXT");
  for (int pass = 0; pass < 2; ++pass)
    EXPECT_EQ(resolve("D:\\BOX\\IN\\NEW.TXT"), d + "/box/in/NEW.TXT");
  // Another directory takes the place of the one looked in, holding the
  // missing name in small letters.
  std::filesystem::rename(dir_ / "box/in", dir_ / "box/old");
  dir_.WriteFile("box/in/new.txt", "n");
  EXPECT_EQ(resolve("D:\\BOX\\IN\\NEW.TXT"), d + "/box/in/new.txt");
  // The name is kept by its text: another one in the same place is looked
  // up afresh.
  EXPECT_EQ(resolve("D:\\BOX\\IN\\NEW.TX"), d + "/box/in/NEW.TX");
}

TEST_F(ResolveTest, ThroughTheHostRoot) {
  DosView view = View();
  std::string host;
  ASSERT_TRUE(view.Resolve("C:\\", DosView::Last::kMustExist, &host));
  EXPECT_EQ(host, "/");
  std::string dos = "C:" + dir_.path();
  for (char& c : dos) c = c == '/' ? '\\' : c;
  ASSERT_TRUE(view.Resolve(dos + "\\NODE", DosView::Last::kMustExist, &host));
  EXPECT_EQ(host, dir_ / "node");
}

}  // namespace
}  // namespace tovrel
