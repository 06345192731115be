#include "dos_rules/dos_device.h"

#include <gtest/gtest.h>

namespace tovrel {
namespace {

TEST(DosDeviceTest, Names) {
  struct Case {
    const char* path;
    bool device;
  } cases[] = {
      {"AUX", true},
      {"d:\\in\\aux.282", true},
      {"D:\\IN\\CON.*", true},
      {"D:\\NODE\\NUL\\", true},
      {"D:/NODE/Prn.x", true},
      {"D:LPT1", true},
      {"COM4.TXT", true},
      {"LPT3", true},
      {"d:\\lpt2.x", true},
      // No DOS reserves these: a driver may install one, which the
      // kernel's device chain then lists.
      {"COM5.282", false},
      {"COM9.TXT", false},
      {"LPT4", false},
      {"D:\\NODE\\LPT5", false},
      {"LPT9.X", false},
      {"CLOCK$", true},
      {"clock$.dat", true},
      {"NUL .TXT", true},
      {"D:\\IN\\NODELIST.282", false},
      {"D:\\AUX\\NODELIST.282", false},  // a directory's name is no device
      {"COM0", false},
      {"COM10", false},
      {"LPT", false},
      {"AUXX.1", false},
      {"CON1", false},
      {"CLOCK", false},
      {"D:", false},
      {"", false},
      {"D:\\", false},
      {".AUX", false},
      {"\xc3\x87ON", false},
      {"CONSOLE.SYS", false},
      {"AUX     X", false},  // too long a name part for any device
  };
  for (const Case& c : cases) {
    char name[8];
    bool device = DeviceName(c.path, name) && IsStandardDevice(name);
    EXPECT_EQ(device, c.device) << c.path;
  }
}

}  // namespace
}  // namespace tovrel
