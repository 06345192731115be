// The DOS services on Windows, whose file system is already DOS's in most
// ways: drive letters, backslashes, case-blind names, short 8.3 names.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos_services/command_line.h"
#include "dos_services/dos_services.h"
#include "dos_services/match_list.h"

namespace tovrel {

namespace {

// 100-nanosecond steps from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;

PackedTime PackFileTime(const FILETIME& ft) {
  int64_t steps = int64_t(uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime);
  int64_t since_epoch = steps - kUnixEpochInFileTime;
  // Floor, so moments before 1970 still count down.
  int64_t seconds = since_epoch / 10000000;
  if (since_epoch % 10000000 < 0) --seconds;
  return PackUtc(seconds);
}

// The name DOS knows an entry by: its own name when that is 8.3, else its
// short alternate name where the volume keeps one.
std::string_view DosNameOf(const WIN32_FIND_DATAA& data) {
  if (IsValidDosName(data.cFileName)) return data.cFileName;
  if (IsValidDosName(data.cAlternateFileName)) return data.cAlternateFileName;
  return {};
}

class WindowsSearch : public SearchState {
 public:
  Found Open(const std::string& wildcard_path, const DosTemplate& pattern) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(wildcard_path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
      return GetLastError() == ERROR_ACCESS_DENIED ? Found::kDenied
                                                   : Found::kNone;
    constexpr DWORD kNeverSeen = FILE_ATTRIBUTE_DIRECTORY |
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_DEVICE;
    do {
      if (data.dwFileAttributes & kNeverSeen) continue;
      std::string_view name = DosNameOf(data);
      if (name.empty() || !pattern.Matches(name)) continue;
      matches_.Add(name, PackFileTime(data.ftLastWriteTime));
    } while (FindNextFileA(find, &data));
    FindClose(find);
    matches_.Sort();
    return Found::kMatch;
  }

  bool Next(FindRecord* record) {
    const MatchEntry* entry = matches_.Next();
    if (entry == nullptr) return false;
    record->date = entry->stamp.date;
    record->time = entry->stamp.time;
    std::copy(std::begin(entry->name), std::end(entry->name), record->name);
    return true;
  }

 private:
  MatchList matches_;
};

bool IsFullPath(const std::string& path) {
  return (path.size() >= 3 && path[1] == ':' &&
          (path[2] == '\\' || path[2] == '/')) ||
         path.starts_with("\\\\");
}

class WindowsServices : public DosServices {
 public:
  Found FindFirst(std::string_view mask, int attributes,
                  FindRecord* record) override {
    record->search.reset();
    if (attributes != 0) return Found::kNone;
    std::string_view dir, pattern_text;
    SplitSearchMask(mask, &dir, &pattern_text);
    DosTemplate pattern;
    if (!pattern.Parse(pattern_text) ||
        dir.find_first_of("*?") != std::string_view::npos)
      return Found::kNone;
    // The directory is listed whole; the template decides what matches, so
    // that every host matches alike.
    auto search = std::make_unique<WindowsSearch>();
    Found opened = search->Open(std::string(dir) + "*", pattern);
    if (opened != Found::kMatch) return opened;
    record->search = std::move(search);
    return FindNext(record) ? Found::kMatch : Found::kNone;
  }

  bool FindNext(FindRecord* record) override {
    auto* search = static_cast<WindowsSearch*>(record->search.get());
    return search != nullptr && search->Next(record);
  }

  bool Delete(std::string_view path) override {
    return ::DeleteFileA(std::string(path).c_str()) != 0;
  }

  bool CurrentDirectory(char drive, std::string* out) override {
    char buffer[MAX_PATH * 4];
    DWORD n;
    if (drive == 0) {
      n = GetCurrentDirectoryA(sizeof buffer, buffer);
    } else {
      char root[] = {drive, ':', '\\', '\0'};
      if (GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR) return false;
      char relative[] = {drive, ':', '.', '\0'};
      n = GetFullPathNameA(relative, sizeof buffer, buffer, nullptr);
    }
    // A UNC working directory has no drive letter to give.
    if (n == 0 || n >= sizeof buffer || n < 3 || buffer[1] != ':') return false;
    buffer[0] = DosUpper(buffer[0]);
    out->assign(buffer, n);
    return true;
  }

  bool PrepareCommandProcessor(const CopyCommand& command,
                               std::string* why) override {
    // cmd.exe takes & | < > ^ ( ) as syntax outside double quotes, and
    // none of them inside; "%" it expands even inside quotes, with no way
    // to escape it on a /c command line, so such a name is refused.
    static constexpr QuoteRule kRule = {"\"%", true, true};
    std::string handed;
    if (!PrepareCopyCommand(command, kRule, &handed, why)) return false;

    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && *comspec != '\0') {
      program_ = comspec;
      // A bare name would be looked for in the working directory first.
      if (!IsFullPath(program_)) return false;
    } else {
      char system[MAX_PATH];
      UINT n = GetSystemDirectoryA(system, sizeof system);
      if (n == 0 || n >= sizeof system) return false;
      program_ = std::string(system, n) + "\\cmd.exe";
    }
    if (GetFileAttributesA(program_.c_str()) == INVALID_FILE_ATTRIBUTES)
      return false;
    // /S: the outer quotes go and the rest stays as it is. /V:OFF: "!"
    // stays itself even where delayed expansion is on by default.
    line_ = "\"" + program_ + "\" /V:OFF /S /C \"" + handed + "\"";
    return true;
  }

  int RunCommandProcessor() override {
    // copy must never stop to ask whether to overwrite.
    SetEnvironmentVariableA("COPYCMD", "/Y");

    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(program_.c_str(), line_.data(), nullptr, nullptr, TRUE,
                        0, nullptr, nullptr, &startup, &process))
      return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
  }

  void Print(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }

  void Flush() override { std::fflush(stdout); }

 private:
  std::string program_;
  std::string line_;
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  return std::make_unique<WindowsServices>();
}

}  // namespace tovrel
