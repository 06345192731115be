/*
 * Checks the header reader against the running test program, whose head is taken through
 * /proc/self/exe as a sample that must be accepted. Copies with one byte changed stand for foreign
 * programs, and short handmade heads cover scripts, kernels and binfmt_misc entries.
 */
#include "hosts/program_header.h"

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
  std::string loader;
  EXPECT_EQ(ReadProgramHead(Head("/proc/self/exe"), &loader),
            ProgramHead::kThisMachine);
  // A dynamic test program names a loader that is there.
  if (!loader.empty()) {
    std::string again;
    EXPECT_EQ(ReadProgramHead(Head(loader.c_str()), &again),
              ProgramHead::kThisMachine);
  }
}

TEST(ProgramHeaderTest, OtherMachines) {
  std::string self = Head("/proc/self/exe");
  std::string loader;
  std::string other = self;
  // Byte 18 is in the machine field. On x86-64 the change turns 62 into 126.
  other[18] = char(other[18] ^ 0x40);  // another machine
  EXPECT_EQ(ReadProgramHead(other, &loader), ProgramHead::kOtherMachine);
  other = self;
  // The machine stays the same here, so the class alone must cause the refusal.
  other[4] = other[4] == 2 ? 1 : 2;  // the other class
  EXPECT_EQ(ReadProgramHead(other, &loader), ProgramHead::kOtherMachine);
}

TEST(ProgramHeaderTest, Scripts) {
  struct Case {
    std::string head;
    ProgramHead kind;
    std::string loader;
  } cases[] = {
      {"#!/bin/sh\necho\n", ProgramHead::kScript, "/bin/sh"},
      {"#! /usr/bin/env perl -w\n", ProgramHead::kScript, "/usr/bin/env"},
      {"#!sh\n", ProgramHead::kUnknown, ""},
      {"#!/bin/sh", ProgramHead::kUnknown, ""},  // no end to the line
      {"#!\n", ProgramHead::kUnknown, ""},
      {"copy\n", ProgramHead::kUnknown, ""},
      {"", ProgramHead::kUnknown, ""},
      {"\x7f"
       "ELF",
       ProgramHead::kUnknown, ""},
  };
  for (const Case& c : cases) {
    std::string loader;
    EXPECT_EQ(ReadProgramHead(c.head, &loader), c.kind) << c.head;
    // A refused script may still leave text in the loader: "#!sh" leaves "sh".
    if (c.kind == ProgramHead::kScript) {
      EXPECT_EQ(loader, c.loader) << c.head;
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
