/*
 * Checks the in-memory DOS that the driver's tests lean on. One test runs a table of masks through
 * FindFirst against a small tree on D:, the other walks a search to its end and compares the names
 * found.
 */
#include "test_support/fake_dos_services.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

// The driver's tests mean what they say only if the fake reads paths as
// DOS does.
TEST(FakeDosServicesTest, ReadsPathsAsDos) {
  FakeDosServices dos;
  dos.AddFile("D:\\MAIL\\IN\\N.1", DosStamp(2024, 1, 1));
  dos.Deny("D:\\SECRET");
  // Makes D: current as well, which the masks without a drive need: "IN\N.1" then means
  // D:\MAIL\IN\N.1, and "\MAIL\IN\N.1" starts at the root of D:.
  dos.SetCurrentDirectory("D:\\MAIL");
  struct Case {
    const char* mask;
    Found found;
  } cases[] = {
      {"D:\\MAIL\\IN\\N.1", Found::kMatch},
      {"d:/mail/in/n.*", Found::kMatch},
      {"IN\\N.1", Found::kMatch},
      {"D:IN\\N.1", Found::kMatch},
      {"\\MAIL\\IN\\N.1", Found::kMatch},
      {".\\IN\\..\\IN\\N.?", Found::kMatch},
      {"D:\\MAIL\\IN\\N.2", Found::kNone},
      {"D:\\MAIL\\IN", Found::kNone},  // a directory is no file
      {"D:\\MAIL\\IN\\", Found::kNone},
      {"D:\\MAIL\\\\IN\\N.1", Found::kNone},
      {"D:\\..\\MAIL\\IN\\N.1", Found::kNone},
      {"C:\\MAIL\\IN\\N.1", Found::kNone},
      {"1:\\MAIL\\IN\\N.1", Found::kNone},
      {"D:\\SECRET\\*.*", Found::kDenied},
      {"D:\\NOWHERE\\*.*", Found::kNone},
  };
  for (const Case& c : cases) {
    FindRecord record;
    EXPECT_EQ(dos.FindFirst(c.mask, 0, &record), c.found) << c.mask;
  }
}

TEST(FakeDosServicesTest, SearchOrderIsTheOrderOfAdding) {
  FakeDosServices dos;
  // C is added twice and must come back once, in its first place: B, C, A.
  for (const char* name : {"D:\\B", "D:\\C", "D:\\A", "D:\\C"})
    dos.AddFile(name, DosStamp(2024, 1, 1));
  // A lone "?" must not match a name with an extension, so X.1 stays out.
  dos.AddFile("D:\\X.1", DosStamp(2024, 1, 1));
  std::vector<std::string> found;
  FindRecord record;
  for (bool more = dos.FindFirst("D:\\?", 0, &record) == Found::kMatch; more;
       more = dos.FindNext(&record))
    found.push_back(record.name);
  EXPECT_EQ(found, (std::vector<std::string>{"B", "C", "A"}));
}

}  // namespace
}  // namespace tovrel
