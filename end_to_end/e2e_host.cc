/*
 * Runs the built program for the end-to-end tests, either directly or through Wine, as the ending
 * of TOVREL_EXE decides. Both hosts blank COMSPEC, lay the scenario's own settings over their
 * defaults, start the program through RunProgram and hand back its result. The native host names
 * drive D: in an environment variable, while the Wine host points a link in its prefix at the
 * scenario's directory. That link is replaced on each run, so runs that share a prefix must follow
 * one another.
 */
#include "end_to_end/e2e_host.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "end_to_end/scenario_check.h"
#include "test_support/file_text.h"

namespace tovrel {

namespace {

class PosixHost : public E2eHost {
 public:
  explicit PosixHost(std::string exe) : exe_(std::move(exe)) {}

  ProgramResult Run(const std::string& root,
                    const std::vector<std::string>& args,
                    const std::string& cwd,
                    const std::map<std::string, std::string>& env) override {
    // Assigning by key lets a scenario's setting replace a default; inserting would keep the
    // default.
    std::map<std::string, std::string> all = {{"DOSDRIVE_D", root},
                                              {"COMSPEC", ""}};
    for (const auto& [name, value] : env) all[name] = value;
    std::vector<std::string> argv = {exe_};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, cwd, all);
  }
  std::string HostPath(const std::string& path) const override { return path; }
  std::string CopiedLine() const override {
    return "        1 file(s) copied\n";
  }
  bool windows() const override { return false; }

 private:
  std::string exe_;
};

// Wine's drive Z: is the host's root.
std::string WindowsPath(std::string path) {
  // The path must be absolute: "/tmp/a" becomes "Z:\tmp\a".
  for (char& c : path)
    if (c == '/') c = '\\';
  return "Z:" + path;
}

class WineHost : public E2eHost {
 public:
  explicit WineHost(std::string exe) : exe_(std::move(exe)) {
    // An unset and an empty WINEPREFIX both lead to the default. The code reads exe_ here because
    // `exe` has been moved from.
    prefix_ = EnvOr("WINEPREFIX", "");
    if (prefix_.empty())
      prefix_ = std::filesystem::path(exe_).parent_path() / "wineprefix";
    wine_ = EnvOr("TOVREL_WINE", "/usr/lib/wine/wine64");
  }

  ProgramResult Run(const std::string& root,
                    const std::vector<std::string>& args,
                    const std::string& cwd,
                    const std::map<std::string, std::string>& env) override {
    // Drive D: of the Wine prefix is the scenario's directory.
    std::filesystem::path d = std::filesystem::path(prefix_) / "dosdevices/d:";
    std::error_code ec;
    // This removes the link, not the directory behind it. An error is ignored because a link left
    // in place makes the next call throw.
    std::filesystem::remove(d, ec);
    std::filesystem::create_directory_symlink(root, d);
    // "-all" silences Wine's own debug messages, which would otherwise mix with the program's
    // standard error.
    std::map<std::string, std::string> all = {
        {"WINEPREFIX", prefix_}, {"WINEDEBUG", "-all"}, {"COMSPEC", ""}};
    for (const auto& [name, value] : env) all[name] = value;
    std::vector<std::string> argv = {wine_, exe_};
    argv.insert(argv.end(), args.begin(), args.end());
    // Wine sets COMSPEC from its registry over the environment that it is
    // given, so a batch file sets it for the one run.
    std::string batch;
    auto comspec = env.find("COMSPEC");
    if (comspec != env.end() && !comspec->second.empty()) {
      // The process id keeps test programs running side by side from overwriting each other's
      // file.
      batch = std::filesystem::temp_directory_path() /
              ("tovrel-comspec-" + std::to_string(getpid()) + ".bat");
      // Each line starts with "@" so that cmd does not echo it into the output under test.
      std::string text = "@set \"COMSPEC=" + comspec->second + "\"\r\n@\"" +
                         WindowsPath(exe_) + "\"";
      for (const std::string& a : args) text += " \"" + a + "\"";
      // Hands the program's errorlevel on as cmd's exit code, which is what the result reports.
      text += "\r\n@exit /b %errorlevel%\r\n";
      // The temporary stream closes at the end of this statement, so the file is complete before
      // Wine reads it.
      std::ofstream(batch, std::ios::binary) << text;
      argv = {wine_, "cmd", "/d", "/c", WindowsPath(batch)};
    }
    ProgramResult result = RunProgram(argv, cwd, all);
    if (!batch.empty()) std::filesystem::remove(batch);
    // Folding the line ends would hide a lone line feed, so it is noted in the error text instead.
    bool bare_lf = false;
    result.out = FoldCrlf(result.out, &bare_lf);
    if (bare_lf) result.err += "[a line break without a carriage return]";
    return result;
  }
  std::string HostPath(const std::string& path) const override {
    return WindowsPath(path);
  }
  // Wine's cmd.exe copies without a word.
  std::string CopiedLine() const override { return ""; }
  bool windows() const override { return true; }

 private:
  std::string exe_, prefix_, wine_;
};

}  // namespace

// The ending is compared with case, so only a lower-case ".exe" selects Wine.
std::unique_ptr<E2eHost> MakeE2eHost() {
  std::string exe = EnvOr("TOVREL_EXE", "");
  if (exe.empty()) throw std::runtime_error("TOVREL_EXE is not set");
  if (exe.ends_with(".exe")) return std::make_unique<WineHost>(exe);
  return std::make_unique<PosixHost>(exe);
}

}  // namespace tovrel
