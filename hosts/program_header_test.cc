#include "hosts/program_header.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tovrel {
namespace {

// Shrinks to what was read, so a file that cannot be opened gives an empty head.
std::string Head(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(kProgramHeadBytes, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  head.resize(size_t(in.gcount()));
  return head;
}

TEST(ProgramHeaderTest, OwnProgramAndItsLoader) {
  ProgramStart start;
  EXPECT_EQ(ReadProgramHead(Head("/proc/self/exe"), &start),
            ProgramHead::kThisMachine);
  // A dynamic test program names a loader that is there.
  if (!start.loader.empty()) {
    ProgramStart again;
    EXPECT_EQ(ReadProgramHead(Head(start.loader.c_str()), &again),
              ProgramHead::kThisMachine);
  }
}

TEST(ProgramHeaderTest, OtherMachines) {
  std::string self = Head("/proc/self/exe");
  ProgramStart start;
  std::string other = self;
  other[18] = char(other[18] ^ 0x40);  // another machine
  EXPECT_EQ(ReadProgramHead(other, &start), ProgramHead::kOtherMachine);
  other = self;
  other[4] = other[4] == 2 ? 1 : 2;  // the other class
  EXPECT_EQ(ReadProgramHead(other, &start), ProgramHead::kOtherMachine);
  other[4] = 3;  // no class at all
  EXPECT_EQ(ReadProgramHead(other, &start), ProgramHead::kUnknown);
}

// A program of the other class names its loader in its own layout.
TEST(ProgramHeaderTest, LoaderOfA32BitProgram) {
  const char* wine32 = "/usr/lib/wine/wine";  // i386, as wine32 installs it
  std::string head = Head(wine32);
  if (head.size() <= EI_CLASS || head[EI_CLASS] != ELFCLASS32)
    GTEST_SKIP() << "no 32-bit program at " << wine32;
  ProgramStart start;
  EXPECT_EQ(ReadProgramHead(head, &start), ProgramHead::kOtherMachine);
  EXPECT_EQ(start.loader, "/lib/ld-linux.so.2");
}

TEST(ProgramHeaderTest, Scripts) {
  const std::string long_name = "/" + std::string(252, 'x');   // ends at 254
  const std::string short_name = "/" + std::string(248, 'x');  // ends at 250
  struct Case {
    std::string head;
    ProgramHead kind;
    std::string loader;
    std::string argument = "";
  } cases[] = {
      {"#!/bin/sh\necho\n", ProgramHead::kScript, "/bin/sh"},
      {"#! /usr/bin/env perl -w\n", ProgramHead::kScript, "/usr/bin/env",
       "perl -w"},
      {"#!/usr/bin/env bash\r\n", ProgramHead::kScript, "/usr/bin/env",
       "bash\r"},
      {"#!/bin/sh\r\n", ProgramHead::kScript, "/bin/sh\r"},
      {"#!\t/bin/sh  -e \t\n", ProgramHead::kScript, "/bin/sh", "-e"},
      {"#!/bin/sh \n", ProgramHead::kScript, "/bin/sh"},
      // The kernel opens a name without "/" from the working directory.
      {"#!sh\n", ProgramHead::kScript, "sh"},
      {"#!bin/sh\n", ProgramHead::kScript, "bin/sh"},
      // The rest of a shorter file is NULs: its line ends there.
      {"#!/bin/sh", ProgramHead::kScript, "/bin/sh"},
      {std::string("#!/bin/sh -x\0-y\n", 16), ProgramHead::kScript, "/bin/sh",
       "-x"},
      // A NUL ends the interpreter's name, and the line hands it nothing.
      {std::string("#!/bin/sh\0 -x\n", 14), ProgramHead::kScript, "/bin/sh"},
      {"#!\n", ProgramHead::kUnknown, ""},
      {"#!   \n/bin/sh\n", ProgramHead::kUnknown, ""},
      // The 256 bytes the kernel reads: the name ends within them, or the
      // script does not start.
      {"#!" + long_name + "\n", ProgramHead::kScript, long_name},
      {"#!" + long_name + "x\n", ProgramHead::kUnknown, ""},
      // Its argument is cut where the bytes read end, less their last.
      {"#!" + short_name + " " + std::string(300, 'a') + "\n",
       ProgramHead::kScript, short_name, std::string(3, 'a')},
      {"#!" + long_name + "x " + std::string(300, 'a') + "\n",
       ProgramHead::kUnknown, ""},
      {"copy\n", ProgramHead::kUnknown, ""},
      {"", ProgramHead::kUnknown, ""},
      {"\x7f"
       "ELF",
       ProgramHead::kUnknown, ""},
  };
  for (const Case& c : cases) {
    ProgramStart start;
    EXPECT_EQ(ReadProgramHead(c.head, &start), c.kind) << c.head;
    if (c.kind == ProgramHead::kScript) {
      EXPECT_EQ(start.loader, c.loader) << c.head;
      EXPECT_EQ(start.argument, c.argument) << c.head;
    }
  }
}

TEST(ProgramHeaderTest, KernelsAndTheirMachines) {
  // Builds the shortest head that KernelRuns accepts. Data 1 puts the machine's low byte at 18,
  // any other value puts it at 19. The class byte stays 2 even for 32-bit machines, as KernelRuns
  // does not look at it.
  auto elf = [](uint8_t data, uint16_t machine) {
    std::string head = std::string(
                           "\x7f"
                           "ELF\x02",
                           5) +
                       char(data);
    head.resize(20, '\0');
    head[data == 1 ? 18 : 19] = char(machine & 0xff);
    head[data == 1 ? 19 : 18] = char(machine >> 8);
    return head;
  };
  EXPECT_TRUE(KernelRuns("x86_64\n", elf(1, 62)));
  EXPECT_TRUE(KernelRuns("x86_64\n", elf(1, 3)));
  EXPECT_FALSE(KernelRuns("x86_64\n", elf(1, 183)));
  EXPECT_TRUE(KernelRuns("aarch64\n", elf(1, 183)));
  EXPECT_FALSE(KernelRuns("aarch64\n", elf(1, 62)));
  EXPECT_FALSE(KernelRuns("x86_64\n", "#!/bin/sh\n"));
  EXPECT_FALSE(KernelRuns("", elf(1, 62)));
}

TEST(ProgramHeaderTest, BinfmtEntries) {
  std::string self = Head("/proc/self/exe");
  std::string other = self;
  // The two heads differ in this byte alone, so the entry made for one must refuse the other by
  // its machine.
  other[18] = char(other[18] ^ 0x40);
  // An emulator's entry for the other machine, as binfmt_misc shows it.
  auto entry = [&](const std::string& state, const std::string& head) {
    std::string magic, mask;
    const char* hex = "0123456789abcdef";
    // The 20 bytes end with the machine field and become 40 hex digits.
    for (size_t i = 0; i < 20; ++i) {
      magic += hex[uint8_t(head[i]) >> 4];
      magic += hex[uint8_t(head[i]) & 15];
      mask += i == 7 ? "00" : "ff";  // the ABI version: any
    }
    return state + "\ninterpreter /usr/bin/qemu\nflags: F\noffset 0\nmagic " +
           magic + "\nmask " + mask + "\n";
  };
  EXPECT_TRUE(BinfmtEntryTakes(entry("enabled", other), other));
  EXPECT_FALSE(BinfmtEntryTakes(entry("enabled", other), self));
  EXPECT_FALSE(BinfmtEntryTakes(entry("disabled", other), other));
  // An entry that goes by extension has no magic line.
  EXPECT_FALSE(BinfmtEntryTakes("enabled\nextension .exe\n", other));
  // Ten bytes cannot cover a magic of twenty.
  EXPECT_FALSE(BinfmtEntryTakes(entry("enabled", other), other.substr(0, 10)));
}

}  // namespace
}  // namespace tovrel
