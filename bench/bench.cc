// tovrel-bench SCRATCH [ROUNDS [PART...]]: builds its fixtures under SCRATCH
// (kept for the next run), measures tovrel beside the practical-limit
// reference and what users would otherwise script, round by round, and
// prints one table of median per-round ratios. Writes the table, the plot
// data and the plot to SCRATCH/out. The parts are scan, memory, noop,
// delete, copy, purge, runs, calls, costs and wine (the Windows scan, where
// TOVREL_WINDOWS_EXE names tovrel.exe); all of them by default. With
// TOVREL_BEFORE naming another build of tovrel (its tovrel-cmd beside it), the
// rows that compare with one measure it beside this one.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Command {
  std::string name;
  std::vector<std::string> argv;
  std::function<void()> prepare = nullptr;  // before each run, not timed
};

struct Sample {
  double seconds;
  long max_rss_kb;
  double user_seconds;  // CPU time in the program itself
};

using Samples = std::map<std::string, std::vector<Sample>>;

Sample RunOnce(const Command& command) {
  if (command.prepare) command.prepare();
  // Write-back of an earlier run (a copy flushed to disk) must not land in
  // this one's time.
  sync();
  std::vector<std::string> args = command.argv;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto begin = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) !=
      0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int status;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  return {std::chrono::duration<double>(end - begin).count(), usage.ru_maxrss,
          double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6};
}

// One warm-up round, not kept; then every command once a round, in an
// order that turns by one each round, so that drift hits all alike.
Samples Measure(const std::vector<Command>& commands, int rounds) {
  Samples samples;
  for (const Command& c : commands) RunOnce(c);
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < commands.size(); ++i) {
      const Command& c = commands[(i + round) % commands.size()];
      samples[c.name].push_back(RunOnce(c));
    }
  }
  return samples;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianRatio(const Samples& s, const std::string& a,
                   const std::string& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < s.at(a).size(); ++i)
    ratios.push_back(s.at(a)[i].seconds / s.at(b)[i].seconds);
  return Median(ratios);
}

double MedianSeconds(const Samples& s, const std::string& name) {
  std::vector<double> values;
  for (const Sample& x : s.at(name)) values.push_back(x.seconds);
  return Median(values);
}

double MedianUserMs(const Samples& s, const std::string& name) {
  std::vector<double> values;
  for (const Sample& x : s.at(name)) values.push_back(x.user_seconds * 1000);
  return Median(values);
}

double MedianRssKb(const Samples& s, const std::string& name) {
  std::vector<double> values;
  for (const Sample& x : s.at(name)) values.push_back(double(x.max_rss_kb));
  return Median(values);
}

void MakeFile(const std::string& path, int64_t mtime, size_t size = 0) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  if (size > 0) {
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 131 % 251);
    for (size_t done = 0; done < size; done += block.size()) {
      if (write(fd, block.data(), block.size()) < 0) std::exit(1);
      block[done / block.size() % block.size()] ^= 1;
    }
  }
  struct timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
  futimens(fd, times);
  close(fd);
}

struct ScanFixture {
  int files;
  std::string dir;         // DOS name of the directory below D:
  std::string newest_txt;  // newest of the 100 names that match *.TXT
  std::string newest_all;
  int64_t newest_txt_time = 0, newest_all_time = 0;
};

// `files` files with 8.3 names and distinct, spread last-write times; 100
// of them (all, when there are fewer) are named *.TXT, the rest *.DAT.
ScanFixture MakeScanFixture(const fs::path& root, int files) {
  ScanFixture f;
  f.files = files;
  f.dir = "S" + std::to_string(files);
  fs::path dir = root / f.dir;
  bool made = fs::exists(dir / ".complete");
  fs::create_directories(dir);
  const int64_t base = 1500000000;
  for (int k = 0; k < files; ++k) {
    char name[16];
    bool txt = k < 100;
    std::snprintf(name, sizeof name, txt ? "M%07d.TXT" : "F%07d.DAT", k);
    int64_t mtime = base + int64_t(int64_t(k) * 48271 % files) * 2;
    if (!made) MakeFile(dir / name, mtime);
    if (txt && mtime >= f.newest_txt_time) {
      f.newest_txt = name;
      f.newest_txt_time = mtime;
    }
    if (mtime >= f.newest_all_time) {
      f.newest_all = name;
      f.newest_all_time = mtime;
    }
  }
  if (!made) MakeFile(dir / ".complete", base);
  // Destinations that already hold the newest file: the run ends on 2.
  for (auto [tag, name, mtime] :
       {std::tuple{"T", f.newest_txt, f.newest_txt_time},
        std::tuple{"A", f.newest_all, f.newest_all_time}}) {
    fs::path held = root / ("E" + std::to_string(files) + tag);
    fs::remove_all(held);
    fs::create_directories(held);
    MakeFile(held / name, mtime);
  }
  return f;
}

// A directory of `entries` names in lower case, one of them the
// destination "node"; its DOS name typed in capitals.
std::string MakePurgeParent(const fs::path& root, int entries) {
  std::string name = "purge" + std::to_string(entries);
  fs::path dir = root / name;
  if (!fs::exists(dir / "node")) {
    fs::create_directories(dir);
    for (int k = 1; k < entries; ++k) {
      char file[16];
      std::snprintf(file, sizeof file, "f%07d", k);
      MakeFile(dir / file, 1500000000);
    }
    fs::create_directories(dir / "node");
  }
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  return "D:\\" + name + "\\NODE";
}

// The purge of 1,000 files from a directory whose parent holds 100,000
// entries, against the same purge beside 99 others. Each deletion names
// the destination again, typed in another case than the host's.
std::string PurgeRow(const fs::path& root, const std::string& tovrel,
                     int rounds) {
  fs::create_directories(root / "pin");
  MakeFile(root / "pin" / "nodelist.new", 1700000000);
  std::vector<Command> commands;
  for (int entries : {100, 100000}) {
    std::string destination = MakePurgeParent(root, entries);
    fs::path node = root / ("purge" + std::to_string(entries)) / "node";
    auto refill = [node] {
      fs::remove_all(node);
      fs::create_directories(node);
      for (int k = 0; k < 1000; ++k) {
        char file[16];
        std::snprintf(file, sizeof file, "nodelist.%03d", k);
        MakeFile(node / file, 1600000000);
      }
    };
    commands.push_back({std::to_string(entries),
                        {tovrel, "D:\\PIN\\NODELIST.*", destination, "-r"},
                        refill});
  }
  std::fprintf(stderr, "purge: 1,000 files, %d rounds ...\n", rounds);
  Samples s = Measure(commands, rounds);
  char row[512];
  std::snprintf(row, sizeof row,
                "\n| purge 1,000 files, path in capitals | parent of 100,000 "
                "/ parent of 100 | seconds, 100,000 | seconds, 100 |\n"
                "|---|---|---|---|\n| | %.2f | %.3f | %.3f |\n",
                MedianRatio(s, "100000", "100"), MedianSeconds(s, "100000"),
                MedianSeconds(s, "100"));
  return row;
}

// Another build of tovrel to measure beside this one, or empty.
std::string Before() {
  const char* before = std::getenv("TOVREL_BEFORE");
  return before != nullptr ? before : "";
}

std::string Ratio(const Samples& s, const std::string& a,
                  const std::string& b) {
  if (!s.count(a) || !s.count(b)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", MedianRatio(s, a, b));
  return text;
}

// The median of the per-round ratios of `a` to the fastest of `others` in
// that round.
std::string BestRatio(const Samples& s, const std::string& a,
                      const std::vector<std::string>& others) {
  std::vector<double> ratios;
  for (size_t i = 0; i < s.at(a).size(); ++i) {
    double best = 0;
    for (const std::string& o : others) {
      if (!s.count(o)) continue;
      double t = s.at(o)[i].seconds;
      if (best == 0 || t < best) best = t;
    }
    ratios.push_back(s.at(a)[i].seconds / best);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", Median(ratios));
  return text;
}

std::string FindPipeline(const fs::path& dir, const std::string& glob) {
  return "find " + dir.string() + " -maxdepth 1 -name '" + glob +
         "' -printf '%T@ %p\\n' | sort -n | tail -1";
}

// The scan against directory size, its plot and the peak memory.
void ScanTable(const fs::path& root, const fs::path& out,
               const std::string& tovrel, const std::string& reference,
               int rounds, std::ostringstream* table_out) {
  std::fprintf(stderr, "making fixtures in %s ...\n", root.c_str());
  std::vector<ScanFixture> fixtures;
  for (int files : {1, 1000, 100000, 1000000})
    fixtures.push_back(MakeScanFixture(root, files));
  fs::create_directories(root / "OUT");

  std::ostringstream& table = *table_out;
  table << "| fixture | tovrel (2) / ref | tovrel (0) / ref | "
           "ref' / ref (A/A) | find / ref | find / tovrel (2) | "
           "before (2) / ref |\n"
        << "|---|---|---|---|---|---|---|\n";
  std::ofstream plot(out / "scan.dat");
  plot << "# files  tovrel(2)  reference  find   (median seconds, *.TXT)\n";
  double rss_one = 0, rss_million = 0;
  std::string user_line;

  for (const ScanFixture& f : fixtures) {
    for (bool all : {false, true}) {
      if (all && f.files < 100000) continue;
      if (f.files == 1 && !all) {
        // Only the baseline of the memory figure.
        Samples s = Measure(
            {{"tovrel (2)", {tovrel, "D:\\" + f.dir + "\\*.TXT", "D:\\E1T"}}},
            rounds);
        rss_one = MedianRssKb(s, "tovrel (2)");
        continue;
      }
      const std::string dos_pattern = all ? "*.*" : "*.TXT";
      const std::string glob = all ? "*" : "*.TXT";
      const std::string& newest = all ? f.newest_all : f.newest_txt;
      const std::string held =
          "D:\\E" + std::to_string(f.files) + (all ? "A" : "T");
      const std::string mask = "D:\\" + f.dir + "\\" + dos_pattern;
      fs::path dir = root / f.dir;
      fs::path copied = root / "OUT" / newest;
      std::vector<Command> commands = {
          {"tovrel (2)", {tovrel, mask, held}, nullptr},
          {"tovrel (0)",
           {tovrel, mask, "D:\\OUT"},
           [copied] { fs::remove(copied); }},
          {"ref", {reference, dir, glob}, nullptr},
          {"ref'", {reference, dir, glob}, nullptr},
          {"find", {"/bin/sh", "-c", FindPipeline(dir, glob)}, nullptr},
      };
      if (!Before().empty())
        commands.push_back({"before (2)", {Before(), mask, held}, nullptr});
      int n = f.files <= 1000     ? rounds * 5
              : f.files <= 100000 ? rounds * 2
                                  : rounds;
      std::fprintf(stderr, "scan: %d files, %s, %d rounds ...\n", f.files,
                   dos_pattern.c_str(), n);
      Samples s = Measure(commands, n);
      char row[512];
      std::snprintf(
          row, sizeof row,
          "| scan %d files, %s matching | %.2f | %.2f | %.2f | "
          "%.2f | %.2f | %s |\n",
          f.files, all ? "all" : "100", MedianRatio(s, "tovrel (2)", "ref"),
          MedianRatio(s, "tovrel (0)", "ref"), MedianRatio(s, "ref'", "ref"),
          MedianRatio(s, "find", "ref"), MedianRatio(s, "find", "tovrel (2)"),
          Ratio(s, "before (2)", "ref").c_str());
      table << row;
      if (!all) {
        plot << f.files << " " << MedianSeconds(s, "tovrel (2)") << " "
             << MedianSeconds(s, "ref") << " " << MedianSeconds(s, "find")
             << "\n";
      }
      if (all && f.files == 1000000) rss_million = MedianRssKb(s, "tovrel (2)");
      if (!all && f.files == 1000000) {
        // On a busy machine the wall time of a large scan is mostly the
        // kernel's; what tovrel adds to it shows in its own CPU time.
        char line[256];
        std::snprintf(
            line, sizeof line,
            "\nUser CPU time, scan of 1000000 files, 100 matching: "
            "tovrel %.0f ms, before %s ms, ref %.0f ms.\n",
            MedianUserMs(s, "tovrel (2)"),
            s.count("before (2)")
                ? std::to_string(int(MedianUserMs(s, "before (2)"))).c_str()
                : "-",
            MedianUserMs(s, "ref"));
        user_line = line;
      }
    }
  }
  plot.close();
  table << user_line;

  char row[512];
  std::snprintf(row, sizeof row,
                "\nPeak resident memory, tovrel (2): %.0f KiB with one file, "
                "%.0f KiB with 1,000,000 matches: %.1f bytes per match.\n",
                rss_one, rss_million, (rss_million - rss_one) * 1024 / 1000000);
  table << row;

  std::ofstream gp(out / "scan.gp");
  gp << "set terminal png size 800,500\n"
     << "set output '" << (out / "scan.png").string() << "'\n"
     << "set title 'Scan with 100 matches: median time against directory "
        "size'\n"
     << "set logscale xy\nset xlabel 'files in the directory'\n"
     << "set ylabel 'seconds'\nset key left top\nset grid\n"
     << "plot '" << (out / "scan.dat").string()
     << "' using 1:2 with linespoints title 'tovrel (errorlevel 2)', "
     << "'' using 1:3 with linespoints title 'reference (readdir + fstatat)', "
     << "'' using 1:4 with linespoints title 'find | sort | tail'\n";
  gp.close();
}

// 1 GiB through the bundled command processor, against cp and sync of the
// same file.
std::string CopyRow(const fs::path& root, const std::string& tovrel,
                    int rounds) {
  fs::create_directories(root / "BIG");
  fs::create_directories(root / "BIGOUT");
  fs::path big = root / "BIG" / "BIG.DAT";
  if (!fs::exists(big) || fs::file_size(big) != (size_t(1) << 30)) {
    std::fprintf(stderr, "making a 1 GiB file ...\n");
    MakeFile(big, 1600000000, size_t(1) << 30);
  }
  fs::path target = root / "BIGOUT" / "BIG.DAT";
  auto clear = [target] { fs::remove(target); };
  const std::string cp = "cp --preserve=timestamps " + big.string() + " " +
                         target.string() + " && sync " + target.string();
  std::fprintf(stderr, "copy: 1 GiB, %d rounds ...\n", rounds);
  Samples c = Measure(
      {{"tovrel (0)", {tovrel, "D:\\BIG\\BIG.DAT", "D:\\BIGOUT"}, clear},
       {"cp", {"/bin/sh", "-c", cp}, clear},
       {"cp'", {"/bin/sh", "-c", cp}, clear}},
      rounds);
  char row[512];
  std::snprintf(row, sizeof row,
                "\n| copy 1 GiB, flushed | tovrel (0) / cp+sync | "
                "cp' / cp (A/A) |\n|---|---|---|\n| | %.3f | %.3f |\n",
                MedianRatio(c, "tovrel (0)", "cp"),
                MedianRatio(c, "cp'", "cp"));
  return row;
}

// Peak memory of a scan that keeps only the newest: all of 10^4, 10^5 and
// 10^6 files match.
std::string MemoryRow(const fs::path& root, const std::string& tovrel,
                      int rounds) {
  std::ostringstream table;
  table << "\n| scan, all matching | tovrel KiB | before KiB | ref KiB |\n"
        << "|---|---|---|---|\n";
  for (int files : {1, 10000, 100000, 1000000}) {
    ScanFixture f = MakeScanFixture(root, files);
    const std::string mask = "D:\\" + f.dir + "\\*.*";
    const std::string held = "D:\\E" + std::to_string(files) + "A";
    std::vector<Command> commands = {
        {"tovrel", {tovrel, mask, held}},
        {"ref", {REFERENCE_EXE, (root / f.dir).string(), "*"}}};
    if (!Before().empty())
      commands.push_back({"before", {Before(), mask, held}});
    std::fprintf(stderr, "memory: %d files, %d rounds ...\n", files, rounds);
    Samples s = Measure(commands, rounds);
    char row[256];
    std::snprintf(row, sizeof row, "| %d | %.0f | %s | %.0f |\n", files,
                  MedianRssKb(s, "tovrel"),
                  s.count("before")
                      ? std::to_string(int(MedianRssKb(s, "before"))).c_str()
                      : "-",
                  MedianRssKb(s, "ref"));
    table << row;
  }
  return table.str();
}

// A directory of `entries` names, one of them `held` with the stamp of the
// source, so that a run finds the destination current.
fs::path MakeHeldDestination(const fs::path& root, int entries,
                             const std::string& held, int64_t mtime) {
  fs::path dir = root / ("noop" + std::to_string(entries) + "_" + held);
  if (!fs::exists(dir / ".complete")) {
    fs::create_directories(dir);
    for (int k = 1; k < entries; ++k) {
      char file[16];
      std::snprintf(file, sizeof file, "f%07d", k);
      MakeFile(dir / file, 1500000000);
    }
    MakeFile(dir / ".complete", 1500000000);
  }
  MakeFile(dir / held, mtime);
  return dir;
}

// The run that finds the destination current (errorlevel 2) against
// destination size, with the host names in capitals and in small letters.
std::string NoopRow(const fs::path& root, const std::string& tovrel,
                    int rounds) {
  std::ostringstream table;
  table << "\n| no-op into | tovrel / cp -pu | before / cp -pu | "
           "tovrel / better of both | script / cp -pu | ref / cp -pu | "
           "cp' / cp (A/A) | tovrel' / tovrel (A/A) | tovrel ms |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
  const int64_t mtime = 1700000000;
  for (const std::string name :
       {"NODELIST.344", "nodelist.344", "ABCDEFGH.IJK", "abcdefgh.ijk"}) {
    fs::path in = root / ("nin_" + name);
    fs::create_directories(in);
    MakeFile(in / name, mtime);
    for (int entries : {10, 1000, 10000, 100000}) {
      fs::path dest = MakeHeldDestination(root, entries, name, mtime);
      const std::string mask = "D:\\" + in.filename().string() + "\\" +
                               name.substr(0, name.find('.')) + ".*";
      const std::string dos_dest = "D:\\" + dest.filename().string();
      const std::string cp =
          "cp -pu " + (in / name).string() + " " + dest.string() + "/";
      std::string glob;
      for (char c : name.substr(0, name.find('.'))) {
        char upper = char(std::toupper(static_cast<unsigned char>(c)));
        glob += {'[', upper, char(std::tolower(upper)), ']'};
      }
      const std::string script =
          "f=$(ls -t " + in.string() + "/" + glob +
          ".* "
          "| head -n 1); t=" +
          dest.string() +
          "/${f##*/}; if [ -e \"$t\" ] && ! [ \"$f\" -nt \"$t\" ]; then "
          "exit 2; fi; cp -p \"$f\" " +
          dest.string() + "/";
      std::vector<Command> commands = {
          {"tovrel", {tovrel, mask, dos_dest}},
          {"tovrel'", {tovrel, mask, dos_dest}},
          {"cp", {"/bin/cp", "-pu", (in / name).string(), dest.string() + "/"}},
          {"cp'",
           {"/bin/cp", "-pu", (in / name).string(), dest.string() + "/"}},
          {"script", {"/bin/sh", "-c", script}},
          {"ref", {REFERENCE_EXE, in.string(), "*", dest.string()}},
      };
      if (!Before().empty())
        commands.push_back({"before", {Before(), mask, dos_dest}});
      std::fprintf(stderr, "noop: %d entries, %s, %d rounds ...\n", entries,
                   name.c_str(), rounds * 3);
      Samples s = Measure(commands, rounds * 3);
      char row[512];
      std::snprintf(
          row, sizeof row,
          "| %d entries, %s | %s | %s | %s | %s | %s | %s | %s | %.2f |\n",
          entries, name.c_str(), Ratio(s, "tovrel", "cp").c_str(),
          Ratio(s, "before", "cp").c_str(),
          BestRatio(s, "tovrel", {"cp", "before"}).c_str(),
          Ratio(s, "script", "cp").c_str(), Ratio(s, "ref", "cp").c_str(),
          Ratio(s, "cp'", "cp").c_str(), Ratio(s, "tovrel'", "tovrel").c_str(),
          MedianSeconds(s, "tovrel") * 1000);
      table << row;
    }
  }
  return table.str();
}

// `entries` - 1 empty files f0000001 and up in `dir`, made once and kept.
void Fill(const fs::path& dir, int entries) {
  if (fs::exists(dir / ".complete")) return;
  fs::create_directories(dir);
  for (int k = 1; k < entries; ++k) {
    char file[16];
    std::snprintf(file, sizeof file, "f%07d", k);
    MakeFile(dir / file, 1500000000);
  }
  MakeFile(dir / ".complete", 1500000000);
}

// One run of tovrel as the rows below time it and count its calls: the
// arguments, what to clear before each run, and what a user would run
// instead where there is such a thing.
struct Run {
  std::string label;
  std::vector<std::string> args;
  std::function<void()> prepare;
  std::vector<std::string> other = {};
};

// The runs that a change of the path resolution or the search shows in:
// the everyday copy (with -r too) and its no-op, a source path of four
// 11-letter names in small letters each among 2,000 entries, a new 11-letter
// name copied among 100,000, and a destination on a drive without room for the
// copy.
std::vector<Run> Runs(const fs::path& root) {
  std::vector<Run> runs;
  const int64_t mtime = 1700000000;
  // A 1 MB list beside last week's, into a directory of 30 files.
  fs::path ev = root / "ev";
  fs::create_directories(ev / "nl");
  if (!fs::exists(ev / "nl" / "NODELIST.123")) {
    MakeFile(ev / "nl" / "NODELIST.116", mtime - 7 * 86400, 1000000);
    MakeFile(ev / "nl" / "NODELIST.123", mtime, 1000000);
  }
  Fill(ev / "node0", 30);
  Fill(ev / "node2", 30);
  fs::copy_file(ev / "nl" / "NODELIST.123", ev / "node2" / "NODELIST.123",
                fs::copy_options::overwrite_existing);
  struct timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
  utimensat(AT_FDCWD, (ev / "node2" / "NODELIST.123").c_str(), times, 0);
  fs::path copied = ev / "node0" / "NODELIST.123";
  runs.push_back({"everyday copy, 1 MB into 30 files",
                  {"D:\\EV\\NL\\NODELIST.*", "D:\\EV\\NODE0"},
                  [copied] { fs::remove(copied); },
                  {"/bin/cp", "-p", (ev / "nl" / "NODELIST.123").string(),
                   (ev / "node0").string() + "/"}});
  runs.push_back({"everyday copy with -r, nothing else to delete",
                  {"D:\\EV\\NL\\NODELIST.*", "D:\\EV\\NODE0", "-r"},
                  [copied] { fs::remove(copied); },
                  {"/bin/cp", "-p", (ev / "nl" / "NODELIST.123").string(),
                   (ev / "node0").string() + "/"}});
  runs.push_back({"everyday no-op, 30 files",
                  {"D:\\EV\\NL\\NODELIST.*", "D:\\EV\\NODE2"},
                  nullptr,
                  {"/bin/cp", "-pu", (ev / "nl" / "NODELIST.123").string(),
                   (ev / "node2").string() + "/"}});
  // D:\DEEP\ABCDEFGH.IJ1\...\ABCDEFGH.IJ4, each name among 2,000.
  fs::path deep = root / "deep";
  std::string dos = "D:\\DEEP";
  for (int k = 1; k <= 4; ++k) {
    Fill(deep, 2000);
    deep /= "abcdefgh.ij" + std::to_string(k);
    dos += "\\ABCDEFGH.IJ" + std::to_string(k);
  }
  Fill(deep, 2000);
  if (!fs::exists(deep / "nodelist.123"))
    MakeFile(deep / "nodelist.123", mtime, 100000);
  fs::create_directories(root / "deepout");
  fs::path deep_copied = root / "deepout" / "nodelist.123";
  runs.push_back({"deep path, 4 x 11 letters among 2,000",
                  {dos + "\\NODELIST.*", "D:\\DEEPOUT"},
                  [deep_copied] { fs::remove(deep_copied); },
                  {"/bin/cp", "-p", (deep / "nodelist.123").string(),
                   (root / "deepout").string() + "/"}});
  // A new 11-letter name among 100,000.
  fs::path big = root / "new100000";
  Fill(big, 100000);
  fs::create_directories(root / "new11");
  MakeFile(root / "new11" / "ABCDEFGH.IJK", mtime);
  fs::path new_copied = big / "ABCDEFGH.IJK";
  runs.push_back({"new 11-letter name into 100,000",
                  {"D:\\NEW11\\ABCDEFGH.IJK", "D:\\NEW100000"},
                  [new_copied] { fs::remove(new_copied); },
                  {"/bin/cp", "-p", (root / "new11" / "ABCDEFGH.IJK").string(),
                   big.string() + "/"}});
  // The 1 MB list to a drive of 512 KiB: a tmpfs, mounted where root may.
  fs::path full = root / "full";
  fs::create_directories(full);
  auto small = [full] {
    struct statvfs v;
    return statvfs(full.c_str(), &v) == 0 &&
           uint64_t(v.f_blocks) * v.f_frsize <= (uint64_t(1) << 20);
  };
  if (!small())
    RunOnce({"mount",
             {"/bin/mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs",
              full.string()}});
  if (small()) {
    Fill(full / "node", 30);
    runs.push_back({"no room: 1 MB onto 512 KiB",
                    {"D:\\EV\\NL\\NODELIST.*", "D:\\FULL\\NODE"},
                    [full] { fs::remove(full / "node" / "NODELIST.123"); }});
  }
  return runs;
}

// Each run side by side with the build before, and each with itself again
// as the A/A control.
std::string RunsRow(const fs::path& root, const std::string& tovrel,
                    int rounds) {
  std::ostringstream table;
  table << "\n| run | tovrel / before | tovrel' / tovrel (A/A) | "
           "before' / before (A/A) | tovrel / cp | cp' / cp (A/A) | "
           "tovrel ms | before ms |\n"
        << "|---|---|---|---|---|---|---|---|\n";
  for (const Run& run : Runs(root)) {
    std::vector<std::string> args = run.args;
    auto with = [&args](const std::string& program) {
      std::vector<std::string> argv = {program};
      argv.insert(argv.end(), args.begin(), args.end());
      return argv;
    };
    std::vector<Command> commands = {{"tovrel", with(tovrel), run.prepare},
                                     {"tovrel'", with(tovrel), run.prepare}};
    if (!Before().empty()) {
      commands.push_back({"before", with(Before()), run.prepare});
      commands.push_back({"before'", with(Before()), run.prepare});
    }
    if (!run.other.empty()) {
      commands.push_back({"cp", run.other, run.prepare});
      commands.push_back({"cp'", run.other, run.prepare});
    }
    std::fprintf(stderr, "runs: %s, %d rounds ...\n", run.label.c_str(),
                 rounds * 3);
    Samples s = Measure(commands, rounds * 3);
    char row[512];
    std::snprintf(
        row, sizeof row, "| %s | %s | %s | %s | %s | %s | %.2f | %s |\n",
        run.label.c_str(),
        s.count("before") ? Ratio(s, "tovrel", "before").c_str() : "-",
        Ratio(s, "tovrel'", "tovrel").c_str(),
        s.count("before") ? Ratio(s, "before'", "before").c_str() : "-",
        s.count("cp") ? Ratio(s, "tovrel", "cp").c_str() : "-",
        s.count("cp") ? Ratio(s, "cp'", "cp").c_str() : "-",
        MedianSeconds(s, "tovrel") * 1000,
        s.count("before") ? std::to_string(MedianSeconds(s, "before") * 1000)
                                .substr(0, 5)
                                .c_str()
                          : "-");
    table << row;
  }
  return table.str();
}

// The system calls of one run, its children included, as strace -f -c
// counts them: no noise enters.
long CountCalls(const std::vector<std::string>& argv, const fs::path& out) {
  std::vector<std::string> traced = {"/usr/bin/strace", "-f", "-c", "-o",
                                     out.string()};
  traced.insert(traced.end(), argv.begin(), argv.end());
  RunOnce({"strace", traced});
  std::ifstream in(out);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find(" total") != std::string::npos) last = line;
  std::istringstream fields(last);
  std::string percent, seconds, per_call;
  long calls = -1;
  fields >> percent >> seconds >> per_call >> calls;
  return calls;
}

std::string CallsRow(const fs::path& root, const fs::path& out,
                     const std::string& tovrel) {
  std::vector<Run> runs = Runs(root);
  // The 11-letter no-op into 1,000 entries, as the no-op rows make it.
  fs::path in = root / "nin_ABCDEFGH.IJK";
  fs::create_directories(in);
  MakeFile(in / "ABCDEFGH.IJK", 1700000000);
  MakeHeldDestination(root, 1000, "ABCDEFGH.IJK", 1700000000);
  runs.insert(runs.begin(), {"11-letter no-op into 1,000",
                             {"D:\\NIN_ABCDEFGH.IJK\\ABCDEFGH.*",
                              "D:\\NOOP1000_ABCDEFGH.IJK"},
                             nullptr});
  std::ostringstream table;
  table << "\n| system calls, children included | tovrel | before | "
           "tovrel / before |\n|---|---|---|---|\n";
  for (const Run& run : runs) {
    auto count = [&](const std::string& program) {
      if (run.prepare) run.prepare();
      std::vector<std::string> argv = {program};
      argv.insert(argv.end(), run.args.begin(), run.args.end());
      return CountCalls(argv, out / "strace.txt");
    };
    long mine = count(tovrel);
    long before = Before().empty() ? -1 : count(Before());
    char row[256];
    std::snprintf(row, sizeof row, "| %s | %ld | %s | %s |\n",
                  run.label.c_str(), mine,
                  before < 0 ? "-" : std::to_string(before).c_str(),
                  before <= 0 ? "-"
                              : std::to_string(double(mine) / double(before))
                                    .substr(0, 4)
                                    .c_str());
    table << row;
  }
  return table.str();
}

// What one failed lookup and one read of a directory cost on this host:
// the figures that the POSIX host's choice between looking up the case
// spellings of a name and reading its directory is made by
// (hosts/case_spellings.cc). Measured in this process, warm, as
// the runs meet them.
std::string CostsRow(const fs::path& root) {
  std::ostringstream table;
  table << "\n| directory | st_size bytes | failed lookup ns | read µs | "
           "read ns per byte |\n|---|---|---|---|---|\n";
  for (int entries : {10, 1000, 10000, 100000}) {
    fs::path dir = MakeHeldDestination(root, entries, "NODELIST.344", 1);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    struct stat st;
    fstat(fd, &st);
    std::vector<double> lookup_ns, read_ns;
    for (int round = 0; round < 15; ++round) {
      auto begin = std::chrono::steady_clock::now();
      for (int k = 0; k < 2048; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "ABCDEFGH.%03d", k % 1000);
        fstatat(fd, name, &st, 0);
      }
      auto middle = std::chrono::steady_clock::now();
      for (int k = 0; k < 3; ++k) {
        DIR* d = opendir(dir.c_str());
        while (readdir(d) != nullptr) {
        }
        closedir(d);
      }
      auto end = std::chrono::steady_clock::now();
      lookup_ns.push_back(
          std::chrono::duration<double, std::nano>(middle - begin).count() /
          2048);
      read_ns.push_back(
          std::chrono::duration<double, std::nano>(end - middle).count() / 3);
    }
    fstat(fd, &st);
    close(fd);
    char row[256];
    std::snprintf(row, sizeof row,
                  "| %d entries | %lld | %.0f | %.1f | %.1f |\n", entries,
                  static_cast<long long>(st.st_size), Median(lookup_ns),
                  Median(read_ns) / 1000, Median(read_ns) / double(st.st_size));
    table << row;
  }
  return table.str();
}

// -r deleting K of M files: the time per deleted file, taken as the
// difference to the same run with nothing to delete among the same M.
std::string DeleteRow(const fs::path& root, const std::string& tovrel,
                      int rounds) {
  std::ostringstream table;
  table << "\n| -r deleting K of M | per file, tovrel / rm | "
           "tovrel / find -delete | before / rm | before / find -delete | "
           "tovrel' / tovrel (A/A) | tovrel µs | rm µs | find µs | before µs | "
           "whole run, tovrel / find -delete | before / find -delete | "
           "tovrel' / tovrel (A/A) | M, nothing to delete: tovrel / rm | "
           "tovrel / before | tovrel' / tovrel (A/A) |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
           "\n";
  fs::create_directories(root / "KIN");
  MakeFile(root / "KIN" / "KNEW.DAT", 1700000000);
  // The copy that follows the purge costs the same whatever K: a command
  // processor that copies the small source with cp. It must make the copy,
  // since the purge is final only once the copy is there.
  const fs::path link = root / "plain-copy";
  {
    std::ofstream script(link);
    script << "#!/bin/sh\n# /c \"copy D:\\SOURCE D:\\DESTINATION\"\n"
              "set -- $2\n"
              "host() { printf '%s%s' \"$DOSDRIVE_D\" \"$(printf '%s' "
              "\"${1#?:}\" | tr '\\\\' /)\"; }\n"
              // The fixtures' directories are in small letters.
              "src=$(host \"$2\") dst=$(host \"$(printf '%s' \"$3\" | "
              "tr A-Z a-z)\")\n"
              "exec cp \"$src\" \"$dst/${src##*/}\"\n";
  }
  fs::permissions(link, fs::perms::owner_all);
  setenv("COMSPEC", link.c_str(), 1);
  for (int total : {10000, 100000, 1000000}) {
    for (int deleted : {100, 1000, 10000, 1000000}) {
      // Of a million entries, only all of them: a row of minutes.
      if (deleted > total || (total >= 1000000 && deleted < total)) continue;
      std::vector<Command> commands;
      std::vector<std::string> dirs;
      for (int k : {0, deleted}) {
        fs::path dir =
            root / ("del" + std::to_string(total) + "_" + std::to_string(k));
        if (!fs::exists(dir / ".complete")) {
          fs::create_directories(dir);
          for (int i = k; i < total; ++i) {
            char file[16];
            std::snprintf(file, sizeof file, "f%07d.dat", i);
            MakeFile(dir / file, 1500000000);
          }
          MakeFile(dir / ".complete", 1500000000);
        }
        auto refill = [dir, k] {
          fs::remove(dir / "knew.dat");
          fs::remove(dir / "KNEW.DAT");
          for (int i = 0; i < k; ++i) {
            char file[16];
            std::snprintf(file, sizeof file, "k%07d.dat", i);
            if (!fs::exists(dir / file)) MakeFile(dir / file, 1500000000);
          }
        };
        const std::string tag = "/" + std::to_string(k);
        const std::string dos = "D:\\" + dir.filename().string();
        commands.push_back(
            {"tovrel" + tag, {tovrel, "D:\\KIN\\K*.DAT", dos, "-r"}, refill});
        // The A/A control: the same run again, under another name.
        commands.push_back(
            {"again" + tag, {tovrel, "D:\\KIN\\K*.DAT", dos, "-r"}, refill});
        // A million names are more than one command line takes.
        if (total < 1000000)
          commands.push_back(
              {"rm" + tag,
               {"/bin/sh", "-c", "rm -f " + dir.string() + "/k*.dat"},
               refill});
        commands.push_back({"find" + tag,
                            {"/usr/bin/find", dir.string(), "-maxdepth", "1",
                             "-name", "k*.dat", "-delete"},
                            refill});
        if (!Before().empty())
          commands.push_back({"before" + tag,
                              {Before(), "D:\\KIN\\K*.DAT", dos, "-r"},
                              refill});
      }
      // A small K is a small difference between two runs: more rounds. A
      // million matches take seconds a run, and as long again to make.
      int n = deleted >= 1000000 ? std::min(rounds, 3)
              : deleted >= 10000 ? rounds
              : deleted >= 1000  ? rounds * 3
                                 : rounds * 10;
      std::fprintf(stderr, "delete: %d of %d, %d rounds ...\n", deleted, total,
                   n);
      Samples s = Measure(commands, n);
      const std::string k = "/" + std::to_string(deleted);
      auto per_file = [&](const std::string& who) {
        if (!s.count(who + k)) return double(NAN);
        return (MedianSeconds(s, who + k) - MedianSeconds(s, who + "/0")) /
               deleted * 1e6;
      };
      double tovrel_us = per_file("tovrel"), rm_us = per_file("rm"),
             find_us = per_file("find"), before_us = per_file("before"),
             again_us = per_file("again");
      // A figure of a command that did not run is shown as "-".
      auto figure = [](double value, const char* format) {
        if (std::isnan(value)) return std::string("-");
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
      };
      auto over = [&](double a, double b) { return figure(a / b, "%.2f"); };
      char row[1024];
      std::snprintf(
          row, sizeof row,
          "| %d of %d | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s "
          "| %s | %s | %s | %s |\n",
          deleted, total, over(tovrel_us, rm_us).c_str(),
          over(tovrel_us, find_us).c_str(), over(before_us, rm_us).c_str(),
          over(before_us, find_us).c_str(), over(again_us, tovrel_us).c_str(),
          figure(tovrel_us, "%.1f").c_str(), figure(rm_us, "%.1f").c_str(),
          figure(find_us, "%.1f").c_str(), figure(before_us, "%.1f").c_str(),
          Ratio(s, "tovrel" + k, "find" + k).c_str(),
          Ratio(s, "before" + k, "find" + k).c_str(),
          Ratio(s, "again" + k, "tovrel" + k).c_str(),
          Ratio(s, "tovrel/0", "rm/0").c_str(),
          Ratio(s, "tovrel/0", "before/0").c_str(),
          Ratio(s, "again/0", "tovrel/0").c_str());
      table << row;
    }
  }
  unsetenv("COMSPEC");
  return table.str();
}

// The Windows scan under Wine, 100 of 100,000 entries matching, against
// cmd.exe's dir over the same mask: both started by Wine's loader, with one
// Wine server kept up for the prefix, so that neither pays for its start.
std::string WineScanRow(const fs::path& root, const fs::path& scratch,
                        const std::string& exe, int rounds) {
  const std::string wine = "/usr/lib/wine/wine64";
  const std::string server = "/usr/lib/wine/wineserver";
  fs::path prefix = scratch / "wineprefix";
  fs::create_directories(prefix);
  setenv("WINEPREFIX", prefix.c_str(), 1);
  setenv("WINEDEBUG", "-all", 1);
  RunOnce({"server", {server, "-p"}});
  RunOnce({"boot", {wine, "wineboot", "-i"}});
  fs::path d = prefix / "dosdevices" / "d:";
  std::error_code ec;
  fs::remove(d, ec);
  fs::create_directory_symlink(root, d);
  ScanFixture f = MakeScanFixture(root, 100000);
  const std::string mask = "D:\\" + f.dir + "\\*.TXT";
  std::fprintf(stderr, "wine scan: 100,000 files, %d rounds ...\n", rounds);
  Samples s = Measure({{"tovrel.exe (2)", {wine, exe, mask, "D:\\E100000T"}},
                       {"dir", {wine, "cmd", "/c", "dir", "/b", mask}},
                       {"dir'", {wine, "cmd", "/c", "dir", "/b", mask}}},
                      rounds);
  RunOnce({"stop", {server, "-k"}});
  char row[512];
  std::snprintf(row, sizeof row,
                "\n| Wine scan 100,000 files, 100 matching | tovrel.exe (2) / "
                "dir | dir' / dir (A/A) | seconds, dir | limit |\n"
                "|---|---|---|---|---|\n| | %.2f | %.2f | %.3f | 1.5 |\n",
                MedianRatio(s, "tovrel.exe (2)", "dir"),
                MedianRatio(s, "dir'", "dir"), MedianSeconds(s, "dir"));
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tovrel-bench SCRATCH [ROUNDS [PART...]]\n");
    return 2;
  }
  fs::path scratch = fs::absolute(argv[1]);
  int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  std::vector<std::string> parts(argv + std::min(argc, 3), argv + argc);
  auto wanted = [&parts](const std::string& part) {
    return parts.empty() ||
           std::find(parts.begin(), parts.end(), part) != parts.end();
  };
  fs::path root = scratch / "d";
  fs::path out = scratch / "out";
  fs::create_directories(root);
  fs::create_directories(out);
  setenv("DOSDRIVE_D", root.c_str(), 1);
  unsetenv("COMSPEC");
  const std::string tovrel = TOVREL_EXE, reference = REFERENCE_EXE;

  std::ostringstream table;
  if (wanted("scan")) ScanTable(root, out, tovrel, reference, rounds, &table);
  if (wanted("memory")) table << MemoryRow(root, tovrel, rounds);
  if (wanted("noop")) table << NoopRow(root, tovrel, rounds);
  if (wanted("delete")) table << DeleteRow(root, tovrel, rounds);
  if (wanted("copy")) table << CopyRow(root, tovrel, rounds);
  if (wanted("purge")) table << PurgeRow(root, tovrel, rounds);
  if (wanted("runs")) table << RunsRow(root, tovrel, rounds);
  if (wanted("calls")) table << CallsRow(root, out, tovrel);
  if (wanted("costs")) table << CostsRow(root);
  // The small drive of the no-room run goes with the run.
  if (wanted("runs") || wanted("calls"))
    RunOnce({"umount", {"/bin/umount", (root / "full").string()}});
  // Where tools/bench has cross-built tovrel.exe.
  const char* windows_exe = std::getenv("TOVREL_WINDOWS_EXE");
  if (windows_exe != nullptr && wanted("wine"))
    table << WineScanRow(root, scratch, windows_exe, rounds * 2);
  // The programs' sizes; TOVREL.COM's when tools/bench has built it.
  table << "\n| program | bytes |\n|---|---|\n";
  std::vector<fs::path> programs = {
      tovrel, fs::path(tovrel).parent_path() / "tovrel-cmd"};
  if (const char* com = std::getenv("TOVREL_COM")) programs.push_back(com);
  for (const fs::path& program : programs) {
    char row[256];
    std::snprintf(row, sizeof row, "| %s | %ju |\n", program.filename().c_str(),
                  static_cast<uintmax_t>(fs::file_size(program)));
    table << row;
  }

  std::ofstream(out / "table.md") << table.str();
  std::fputs(table.str().c_str(), stdout);
  return 0;
}
