#include "command/copy_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/scratch_dir.h"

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
  };
  for (const Case& c : cases) {
    CopyPlan plan = PlanCopy(view, c.source, c.destination);
    EXPECT_EQ(plan.error, c.error) << c.source << " -> " << c.destination;
    if (*c.error == '\0') {
      EXPECT_EQ(plan.target, dir_.path() + c.target) << c.destination;
    }
  }
}

}  // namespace
}  // namespace tovrel
