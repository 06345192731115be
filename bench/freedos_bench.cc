// freedos_bench [ROUNDS [RUNS]]: TOVREL.COM timed on a DOS kernel, the
// FreeDOS kernel with FreeCOM in qemu (the FreeDOS test's machine), against
// FreeCOM's DIR over the same masks, in directories of 500 and 2,000
// entries of which 100 match. Each figure is timed inside the machine by
// the BIOS tick count (18.2 a second) around RUNS runs of one command;
// every command runs once a round, in an order that turns from round to
// round; each ratio is the median of the per-round ratios, with DIR
// measured twice as the A/A control. TOVREL.COM's start-up alone is the
// run that only shows its usage. Before the rounds each command runs once
// with its screen and errorlevel kept, and the bench times nothing unless
// each did what it is timed for: TOVREL.COM's usage, its run that ends on
// errorlevel 2 with the newest file found, DIR's listing of the 100
// matches. Needs the FreeDOS test's settings
// (TOVREL_COM, TOVREL_FREEDOS_DIR, TOVREL_DOS_TOOLS, TOVREL_QEMU,
// TOVREL_MKFS_FAT, TOVREL_SFDISK, TOVREL_MBR, TOVREL_MTOOLS_DIR), which
// tools/bench gives it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "end_to_end/dos_batch.h"
#include "end_to_end/fat_disk.h"
#include "end_to_end/freedos_machine.h"
#include "test_support/file_text.h"
#include "test_support/scratch_dir.h"
#include "test_support/screen_lines.h"

namespace {

using namespace tovrel;

struct Command {
  std::string name;
  std::string line;  // the batch line, its output to NUL
  // What it must show and end with, the screen with LF line ends; for
  // DIR, names that the listing must hold instead, and no errorlevel:
  // FreeCOM's own commands leave it as the program before them left it.
  std::string screen;
  int errorlevel = -1;
  std::vector<std::string> listed = {};
};

// The lines that run each command once, its screen into C:\CHECK\<i>.TXT
// and its errorlevel into C:\CHECK\<i>.EL.
std::string CheckLines(const std::vector<Command>& commands) {
  std::string lines = "md c:\\check\r\n";
  for (size_t i = 0; i < commands.size(); ++i) {
    std::string file = "c:\\check\\" + std::to_string(i);
    lines += ">" + file + ".txt " + commands[i].line + "\r\n" +
             ErrorlevelLines(file + ".el", "C" + std::to_string(i) + "_");
  }
  return lines;
}

// Why a command did not do what it is timed for, from what the check left
// in `dir`; empty when it did.
std::string Mismatch(const Command& command, size_t i, const std::string& dir) {
  std::string file = dir + "/" + std::to_string(i);
  std::string screen;
  for (char c : ReadFileText(file + ".TXT"))
    if (c != '\r') screen += c;
  int errorlevel = ErrorlevelOf(ReadFileText(file + ".EL"));
  std::ostringstream why;
  if (command.errorlevel >= 0 && errorlevel != command.errorlevel)
    why << "errorlevel " << errorlevel << ", not " << command.errorlevel;
  else if (!command.screen.empty() && screen != command.screen)
    why << "the screen differs";
  for (const std::string& name : command.listed) {
    if (why.tellp() == 0 && screen.find(name) == std::string::npos)
      why << "the screen lacks " << name;
  }
  if (why.tellp() == 0) return "";
  return command.line + ": " + why.str() + "; it showed:\n" + screen;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  ScratchDir scratch;
  const std::string root = scratch.path();

  // S500 and S2000: 100 files *.TXT among *.DAT, stamps two seconds apart
  // in a scattered order; E500 and E2000 hold the newest *.TXT already,
  // so that TOVREL.COM ends on errorlevel 2 without a copy.
  std::vector<int> sizes = {500, 2000};
  ScratchDir host;
  std::map<int, std::string> newest_of;
  std::vector<std::string> matches;  // each directory's, by their names
  for (int files : sizes) {
    std::string dir = "S" + std::to_string(files);
    std::string newest;
    int64_t newest_time = 0;
    for (int k = 0; k < files; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, k < 100 ? "M%07d.TXT" : "F%07d.DAT", k);
      int64_t mtime = 1500000000 + int64_t(k) * 48271 % files * 2;
      host.WriteFile(dir + "/" + name, "", mtime);
      if (k < 100 && files == sizes[0]) matches.push_back(std::string(name, 8));
      if (k < 100 && mtime > newest_time) {
        newest = name;
        newest_time = mtime;
      }
    }
    host.WriteFile("E" + std::to_string(files) + "/" + newest, "", newest_time);
    newest_of[files] = newest;
  }
  std::fprintf(stderr, "making the disks ...\n");
  Fat c = MakeFreeDosDisk(root + "/c.img", kBootDiskSectors,
                          {"OFF.COM", "TICKS.COM"});
  for (int files : sizes) {
    for (const char* tag : {"S", "E"})
      FatTool({"mcopy", "-s", "-m", "-i", c.At(),
               host / (tag + std::to_string(files)), "::"});
  }
  Fat d = MakeHardDisk(root + "/d.img", 3024, "", "");
  FatTool({"mkfs.fat", "-C", root + "/b.img", "1440"});
  Fat b = {root + "/b.img", 0};

  std::vector<Command> commands = {
      {"start", "c:\\tovrel.com", std::string(kBanner) + kUsage, 1}};
  for (int files : sizes) {
    std::string n = std::to_string(files);
    const std::string source = "C:\\S" + n + "\\" + newest_of[files];
    const std::string dest = "C:\\E" + n;
    for (const char* name : {"dir", "dir2"})
      commands.push_back(
          {name + n, "dir c:\\s" + n + "\\*.txt", "", -1, matches});
    commands.push_back({"tovrel" + n,
                        "c:\\tovrel.com c:\\s" + n + "\\*.txt c:\\e" + n,
                        kBanner + Scan("C:\\S" + n, "*.TXT") +
                            Check(dest, source) + NewerOrEqual(source, dest),
                        2});
  }
  std::string list;
  for (int k = 1; k <= runs; ++k)
    list += (k > 1 ? " " : "") + std::to_string(k);
  std::string autoexec = "@echo off\r\n" + CheckLines(commands);
  // A warm-up round first, not kept.
  for (int round = 0; round <= rounds; ++round) {
    for (size_t i = 0; i < commands.size(); ++i) {
      const Command& command = commands[(i + round) % commands.size()];
      autoexec += "echo " + std::to_string(round) + " " + command.name +
                  " >> c:\\t.txt\r\nc:\\ticks >> c:\\t.txt\r\n" +
                  "for %%i in (" + list + ") do " + command.line +
                  " > nul\r\nc:\\ticks >> c:\\t.txt\r\n";
    }
  }
  autoexec += "c:\\off.com\r\n";
  PutStartup(c, root, autoexec);

  std::fprintf(stderr, "booting FreeDOS: %d rounds of %d runs ...\n", rounds,
               runs);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = StartFreeDos(c, d, b, root + "/monitor", root + "/qemu.log");
  int status = 0;
  // Generous: the machine may be busy with other builds.
  const double limit = 3600;
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count() > limit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      std::fprintf(stderr, "stopped after %.0f s\n", limit);
      return 1;
    }
  }
  if (!EndedByOff(status)) {
    std::fprintf(stderr, "qemu ended with status %d\n", status);
    return 1;
  }
  FatTool({"mcopy", "-o", "-i", c.At(), "::T.TXT", root + "/t.txt"});
  ReadBack(c, "::/CHECK", root + "/check");
  bool refused = false;
  for (size_t i = 0; i < commands.size(); ++i) {
    std::string why = Mismatch(commands[i], i, root + "/check");
    if (why.empty()) continue;
    std::fprintf(stderr, "refused to time %s\n", why.c_str());
    refused = true;
  }
  if (refused) return 1;

  if (const char* keep = std::getenv("TOVREL_FREEDOS_KEEP"))
    WriteFileText(std::string(keep) + "/t.txt", ReadFileText(root + "/t.txt"));
  // Lines of three: "ROUND NAME", the ticks before, the ticks after.
  std::map<std::string, std::vector<double>> seconds;  // per run, by round
  std::istringstream in(ReadFileText(root + "/t.txt"));
  int round;
  std::string name;
  long before, after;
  while (in >> round >> name >> before >> after) {
    if (round == 0) continue;
    seconds[name].push_back(double(after - before) / 18.2065 / runs);
  }
  auto ratio = [&](const std::string& a, const std::string& over,
                   const std::string& less) {
    std::vector<double> r;
    for (size_t i = 0; i < seconds[a].size(); ++i)
      r.push_back((seconds[a][i] - (less.empty() ? 0 : seconds[less][i])) /
                  seconds[over][i]);
    return Median(r);
  };
  for (const Command& command : commands) {
    if (seconds[command.name].size() != size_t(rounds)) {
      std::fprintf(stderr, "%s: %zu rounds timed of %d\n", command.name.c_str(),
                   seconds[command.name].size(), rounds);
      return 1;
    }
  }
  std::printf(
      "\n| FreeDOS in qemu, 100 matching | TOVREL.COM / DIR | "
      "(TOVREL.COM - start-up) / DIR | DIR' / DIR (A/A) | TOVREL.COM s | "
      "DIR s | start-up s |\n|---|---|---|---|---|---|---|\n");
  for (int files : sizes) {
    std::string n = std::to_string(files);
    std::printf("| %d entries | %.2f | %.2f | %.2f | %.3f | %.3f | %.3f |\n",
                files, ratio("tovrel" + n, "dir" + n, ""),
                ratio("tovrel" + n, "dir" + n, "start"),
                ratio("dir2" + n, "dir" + n, ""), Median(seconds["tovrel" + n]),
                Median(seconds["dir" + n]), Median(seconds["start"]));
  }
  return 0;
}
