// The DOS services on Windows, whose file system is already DOS's in most
// ways: drive letters, backslashes, case-blind names, short 8.3 names.
// Names go to and from the host in UTF-16, each converted exactly (see
// host_text-win32.h).
#include <windows.h>

#include <cstdio>
#include <string>

#include "dos_services/command_line.h"
#include "dos_services/dos_services.h"
#include "dos_services/host_text-win32.h"
#include "dos_services/match_list.h"
#include "dos_services/refusal.h"
#include "dos_services/windows_name.h"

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

bool IsDevice(std::wstring_view path) {
  return NamesDevice(std::u16string(path.begin(), path.end()));
}

// The name DOS knows an entry by: its own name when that converts exactly
// and is 8.3, else its short name where the volume keeps one and that
// converts exactly. A device's name is no file's: opening it opens the
// device. cmd.exe's copy opens a file by its own name even when handed the
// short one, so an entry whose own name names a device, or cannot be spelt
// in a path, is not seen at all.
bool DosNameOf(const WIN32_FIND_DATAW& data, std::string* name) {
  std::wstring_view own_name = data.cFileName;
  std::u16string own(own_name.begin(), own_name.end());
  if (!IsPathName(own) || NamesDevice(own)) return false;
  for (const wchar_t* host : {data.cFileName, data.cAlternateFileName}) {
    if (ToDosText(host, name) && IsValidDosName(*name)) return !IsDevice(host);
  }
  return false;
}

class WindowsSearch : public SearchState {
 public:
  Found Open(const std::wstring& wildcard_path, const DosTemplate& pattern) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(wildcard_path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
      return GetLastError() == ERROR_ACCESS_DENIED ? Found::kDenied
                                                   : Found::kNone;
    constexpr DWORD kNeverSeen = FILE_ATTRIBUTE_DIRECTORY |
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_DEVICE;
    std::string name;
    do {
      if (data.dwFileAttributes & kNeverSeen) continue;
      if (!DosNameOf(data, &name) || !pattern.Matches(name)) continue;
      matches_.Add(name, PackFileTime(data.ftLastWriteTime));
    } while (FindNextFileW(find, &data));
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

template <typename Char>
bool IsSeparator(Char c) {
  return c == '\\' || c == '/';
}

bool IsFullPath(std::wstring_view path) {
  return (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) ||
         path.starts_with(L"\\\\");
}

// True when `path` is completed by the current directory of a drive (0 for
// the current drive): "NAME", "D:NAME", "D:" and "" are, "\NAME" and
// "D:\NAME" are not.
bool LeansOnCurrentDirectory(std::string_view path, char* drive) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
    return false;
  bool has_drive = path.size() >= 2 && path[1] == ':';
  *drive = has_drive ? path[0] : 0;
  std::string_view rest = path.substr(has_drive ? 2 : 0);
  return rest.empty() || !IsSeparator(rest[0]);
}

bool CurrentHostDirectory(char drive, std::string* out) {
  std::wstring buffer(32768, L'\0');
  DWORD size = DWORD(buffer.size());
  DWORD n;
  if (drive == 0) {
    n = GetCurrentDirectoryW(size, buffer.data());
  } else {
    wchar_t root[] = {wchar_t(drive), L':', L'\\', L'\0'};
    if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) return false;
    wchar_t relative[] = {wchar_t(drive), L':', L'.', L'\0'};
    n = GetFullPathNameW(relative, size, buffer.data(), nullptr);
  }
  // A UNC working directory has no drive letter to give.
  if (n == 0 || n >= size || n < 3 || buffer[1] != L':') return false;
  buffer.resize(n);
  if (!ToDosText(buffer, out)) return false;
  (*out)[0] = DosUpper((*out)[0]);
  return true;
}

enum class HostPathError { kNone, kNoCurrentDirectory, kNoHostName };

// The host's name for a DOS path. A path completed by a current directory
// that has no DOS name names nothing, like one whose bytes have no exact
// UTF-16 form: the host would find something else by it.
HostPathError ToHostPath(std::string_view path, std::wstring* wide) {
  char drive;
  std::string current;
  if (LeansOnCurrentDirectory(path, &drive) &&
      !CurrentHostDirectory(drive, &current))
    return HostPathError::kNoCurrentDirectory;
  return ToHostText(path, wide) ? HostPathError::kNone
                                : HostPathError::kNoHostName;
}

// An environment variable, false when it is unset or empty.
bool GetEnvironment(const wchar_t* name, std::wstring* value) {
  DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return false;
  value->assign(n, L'\0');
  n = GetEnvironmentVariableW(name, value->data(), n);
  if (n == 0 || n >= value->size()) return false;
  value->resize(n);
  return true;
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
    std::wstring host_dir;
    if (!pattern.Parse(pattern_text) ||
        dir.find_first_of("*?") != std::string_view::npos ||
        ToHostPath(dir, &host_dir) != HostPathError::kNone)
      return Found::kNone;
    // The directory is listed whole; the template decides what matches, so
    // that every host matches alike.
    auto search = std::make_unique<WindowsSearch>();
    Found opened = search->Open(host_dir + L"*", pattern);
    if (opened != Found::kMatch) return opened;
    record->search = std::move(search);
    return FindNext(record) ? Found::kMatch : Found::kNone;
  }

  bool FindNext(FindRecord* record) override {
    auto* search = static_cast<WindowsSearch*>(record->search.get());
    return search != nullptr && search->Next(record);
  }

  bool Delete(std::string_view path) override {
    std::wstring host_path;
    return ToHostPath(path, &host_path) == HostPathError::kNone &&
           ::DeleteFileW(host_path.c_str()) != 0;
  }

  bool CurrentDirectory(char drive, std::string* out) override {
    return CurrentHostDirectory(drive, out);
  }

  bool PrepareCommandProcessor(const CopyCommand& command,
                               std::string* why) override {
    // cmd.exe takes & | < > ^ ( ) as syntax outside double quotes, and
    // none of them inside; "%" it expands even inside quotes, with no way
    // to escape it on a /c command line, so such a name is refused.
    static constexpr QuoteRule kRule = {"\"%", true, true};
    std::string handed;
    if (!PrepareCopyCommand(command, kRule, &handed, why)) return false;
    for (const std::string* path : {&command.source, &command.destination}) {
      std::wstring host_path;
      switch (ToHostPath(*path, &host_path)) {
        case HostPathError::kNone:
          break;
        case HostPathError::kNoCurrentDirectory:
          *why = WhyNoDosCurrentDirectory();
          return false;
        case HostPathError::kNoHostName:
          *why = WhyCannotBePassed(*path);
          return false;
      }
      // copy would read or write the device, for ever or for nothing.
      if (IsDevice(host_path)) {
        *why = WhyDevice(*path);
        return false;
      }
    }
    std::wstring host_handed;
    if (!ToHostText(handed, &host_handed)) return false;

    if (GetEnvironment(L"COMSPEC", &program_)) {
      // A bare name would be looked for in the working directory first.
      if (!IsFullPath(program_)) return false;
    } else {
      wchar_t system[MAX_PATH];
      UINT n = GetSystemDirectoryW(system, MAX_PATH);
      if (n == 0 || n >= MAX_PATH) return false;
      program_ = std::wstring(system, n) + L"\\cmd.exe";
    }
    DWORD attributes = GetFileAttributesW(program_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return false;
    // /D: no AutoRun commands from the registry before ours. /V:OFF: "!"
    // stays itself even where delayed expansion is on by default. /S: the
    // outer quotes go and the rest stays as it is.
    line_ = L"\"" + program_ + L"\" /D /V:OFF /S /C \"" + host_handed + L"\"";
    return true;
  }

  int RunCommandProcessor() override {
    // copy must never stop to ask whether to overwrite.
    SetEnvironmentVariableW(L"COPYCMD", L"/Y");

    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(program_.c_str(), line_.data(), nullptr, nullptr, TRUE,
                        0, nullptr, nullptr, &startup, &process))
      return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
  }

  bool CopyArrived() override { return true; }

  void Print(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }

  void Flush() override { std::fflush(stdout); }

 private:
  std::wstring program_;
  std::wstring line_;
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  return std::make_unique<WindowsServices>();
}

}  // namespace tovrel
