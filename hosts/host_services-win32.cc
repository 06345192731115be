// The DOS services on Windows, whose file system is already DOS's in most
// ways: drive letters, backslashes, case-blind names, short 8.3 names.
// Names go to and from the host in UTF-16, each converted exactly (see
// host_text-win32.h).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "dos_rules/command_line.h"
#include "dos_rules/copy_check.h"
#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/free_space.h"
#include "dos_rules/match_list.h"
#include "dos_rules/refusal.h"
#include "dos_rules/search_pattern.h"
#include "dos_rules/windows_name.h"
#include "hosts/host_text-win32.h"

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
bool DosNameOf(const WIN32_FIND_DATAW& data, std::string* name,
               bool* by_short_name) {
  std::wstring_view own_name = data.cFileName;
  std::u16string own(own_name.begin(), own_name.end());
  if (!IsPathName(own) || NamesDevice(own)) return false;
  *by_short_name = false;
  for (const wchar_t* host : {data.cFileName, data.cAlternateFileName}) {
    if (ToDosText(host, name) && IsValidDosName(*name)) return !IsDevice(host);
    *by_short_name = true;
  }
  return false;
}

// One entry as the search met it: its DOS name, whether that is its short
// name (which a path reaches only when no other entry's own name is the
// same), and whether it is a normal file.
struct Seen {
  std::string name;
  bool by_short_name;
  bool wanted;
  PackedTime stamp;
};

class WindowsSearch : public SearchState {
 public:
  explicit WindowsSearch(bool newest_only) : matches_(newest_only) {}
  Found Open(const std::wstring& dir, const DosTemplate& pattern) {
    // The host is handed a pattern that lets through at least every match,
    // so that it need not list the whole directory; the template decides,
    // so that every host matches alike. The standard level, unlike the
    // basic one, gives the short names that long names are seen by.
    std::wstring host_pattern;
    if (!ToHostText(HostSearchPattern(pattern), &host_pattern))
      host_pattern = L"*";
    std::wstring path = dir + host_pattern;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoStandard, &data,
                                   FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    // Windows before 7 knows no large fetch.
    if (find == INVALID_HANDLE_VALUE &&
        GetLastError() == ERROR_INVALID_PARAMETER)
      find = FindFirstFileExW(path.c_str(), FindExInfoStandard, &data,
                              FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
      return GetLastError() == ERROR_ACCESS_DENIED ? Found::kDenied
                                                   : Found::kNone;
    constexpr DWORD kNeverSeen = FILE_ATTRIBUTE_DIRECTORY |
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_DEVICE;
    // Matches seen by their short names, and the own names that such a
    // name may be too: only those that hold a "~", as every short name
    // that Windows or Wine makes does, so that the list stays short.
    std::vector<Seen> by_short;
    std::vector<std::string> own_names;
    Seen entry;
    do {
      if (!DosNameOf(data, &entry.name, &entry.by_short_name) ||
          !pattern.Matches(entry.name))
        continue;
      entry.wanted = (data.dwFileAttributes & kNeverSeen) == 0;
      entry.stamp = PackFileTime(data.ftLastWriteTime);
      if (entry.by_short_name) {
        by_short.push_back(entry);
        continue;
      }
      // Entries of every kind: a path opens whichever bears the name.
      if (entry.name.find('~') != std::string::npos) {
        own_names.push_back(entry.name);
        DosUpperInPlace(&own_names.back());
      }
      if (entry.wanted) matches_.Add(entry.name, entry.stamp);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    DropUnreachable(&by_short, &own_names);
    for (const Seen& s : by_short) {
      if (s.wanted) matches_.Add(s.name, s.stamp);
    }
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
  // A short name that is also another entry's own name or short name
  // names that other entry, or either, for cmd.exe's copy: such an entry
  // is not seen, so that the name handed over names the entry picked.
  static void DropUnreachable(std::vector<Seen>* by_short,
                              std::vector<std::string>* own_names) {
    std::vector<std::string> short_names;
    for (const Seen& s : *by_short) {
      short_names.push_back(s.name);
      DosUpperInPlace(&short_names.back());
    }
    std::sort(own_names->begin(), own_names->end());
    std::sort(short_names.begin(), short_names.end());
    std::erase_if(*by_short, [&](const Seen& s) {
      std::string upper = s.name;
      DosUpperInPlace(&upper);
      auto [first, last] =
          std::equal_range(short_names.begin(), short_names.end(), upper);
      return last - first > 1 ||
             std::binary_search(own_names->begin(), own_names->end(), upper);
    });
  }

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

// A full path from the host, in a buffer of the size that it asks for
// (Wine fills one of exactly 32,768 characters with garbage). `fill` is
// GetCurrentDirectoryW or GetFullPathNameW in the form of a lambda.
template <typename Fill>
bool AskHost(Fill fill, std::wstring* out) {
  for (int tries = 0; tries < 3; ++tries) {
    DWORD size = fill(0, nullptr);
    if (size == 0) return false;
    out->assign(size, L'\0');
    DWORD n = fill(size, out->data());
    if (n == 0) return false;
    // The answer may have grown in between; ask again.
    if (n < size) {
      out->resize(n);
      return true;
    }
  }
  return false;
}

bool FullHostPath(const std::wstring& path, std::wstring* full) {
  return AskHost(
      [&](DWORD size, wchar_t* buffer) {
        return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
      },
      full);
}

bool CurrentHostDirectory(char drive, std::string* out) {
  std::wstring buffer;
  if (drive == 0) {
    if (!AskHost(GetCurrentDirectoryW, &buffer)) return false;
  } else {
    wchar_t root[] = {wchar_t(drive), L':', L'\\', L'\0'};
    if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) return false;
    if (!FullHostPath(std::wstring{wchar_t(drive), L':', L'.'}, &buffer))
      return false;
  }
  // A UNC working directory has no drive letter to give.
  if (buffer.size() < 3 || buffer[1] != L':') return false;
  if (!ToDosText(buffer, out)) return false;
  (*out)[0] = DosUpper((*out)[0]);
  return true;
}

// "\\?\" and "\\.\" (either separator) hand a path to the host unread:
// no "." or ".." taken away, names that are no file's, devices. "\??\"
// is the same in the host's own tongue. DOS knows none of them.
bool IsHostOnlyPath(std::string_view path) {
  return path.size() >= 4 && IsDosSeparator(path[0]) &&
         IsDosSeparator(path[3]) &&
         ((IsDosSeparator(path[1]) && (path[2] == '?' || path[2] == '.')) ||
          (path[1] == '?' && path[2] == '?'));
}

enum class HostPathError { kNone, kNoCurrentDirectory, kNoHostName };

// The host's name for a DOS path. A path completed by a current directory
// that has no DOS name names nothing, like one whose bytes have no exact
// UTF-16 form: the host would find something else by it.
HostPathError ToHostPath(std::string_view path, std::wstring* wide) {
  if (IsHostOnlyPath(path)) return HostPathError::kNoHostName;
  char drive;
  std::string current;
  if (LeansOnCurrentDirectory(path, &drive) &&
      !CurrentHostDirectory(drive, &current))
    return HostPathError::kNoCurrentDirectory;
  if (!ToHostText(path, wide)) return HostPathError::kNoHostName;
  // Wine takes a path that begins with "/" for one of its host's own (Z:),
  // in some calls and not in others; with backslashes every call reads it
  // as Windows does, on the current drive.
  std::replace(wide->begin(), wide->end(), L'/', L'\\');
  return HostPathError::kNone;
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

// A file as the copy check reads it: a file (no directory), or nothing.
struct FileState {
  bool exists = false;
  uint64_t size = 0;
  FILETIME written = {};
};

FileState StateOf(const std::wstring& path) {
  FileState state;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return state;
  state.exists = true;
  state.size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  state.written = data.ftLastWriteTime;
  return state;
}

// The last-write time as cmd.exe's copy passes it on, to the 100 ns.
bool SameStamp(const FileState& a, const FileState& b) {
  return a.written.dwLowDateTime == b.written.dwLowDateTime &&
         a.written.dwHighDateTime == b.written.dwHighDateTime;
}

bool Unchanged(const FileState& before, const FileState& after) {
  return before.exists && after.exists && after.size == before.size &&
         SameStamp(before, after);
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
    auto search = std::make_unique<WindowsSearch>(record->newest_only);
    Found opened = search->Open(host_dir, pattern);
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
           !IsSource(host_path) && ::DeleteFileW(host_path.c_str()) != 0;
  }

  // The source may be a link to a file that the purge matches (a symbolic
  // link, or a hard link): deleting that file could leave nothing to copy.
  bool IsSource(const std::wstring& path) {
    if (!source_id_taken_) {
      source_id_taken_ = true;
      source_id_found_ = !source_.empty() && FileId(source_, &source_id_);
    }
    BY_HANDLE_FILE_INFORMATION id;
    return source_id_found_ && FileId(path, &id) &&
           id.dwVolumeSerialNumber == source_id_.dwVolumeSerialNumber &&
           id.nFileIndexHigh == source_id_.nFileIndexHigh &&
           id.nFileIndexLow == source_id_.nFileIndexLow;
  }

  static bool FileId(const std::wstring& path, BY_HANDLE_FILE_INFORMATION* id) {
    // Attributes alone: no sharing mode of another program stands in the
    // way.
    HANDLE file =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool known = GetFileInformationByHandle(file, id) != 0;
    CloseHandle(file);
    return known;
  }

  bool CurrentDirectory(char drive, std::string* out) override {
    return CurrentHostDirectory(drive, out);
  }

  bool PrepareCommandProcessor(const CopyCommand& command,
                               std::string* why) override {
    // cmd.exe takes & | < > ^ ( ) as syntax outside double quotes, and
    // none of them inside; "%" it expands even inside quotes, with no way
    // to escape it on a /c command line. Its copy reads "*" and "?" as
    // wildcards and "+" as a join of files, quoted or not. Such a name is
    // refused.
    static constexpr QuoteRule kRule = {"\"%*?+", true, true};
    std::string handed;
    if (!PrepareCopyCommand(command, kRule, &handed, why)) return false;
    // cmd.exe's copy takes no empty destination.
    if (command.destination.empty()) {
      *why = WhyCannotBePassed(command.destination);
      return false;
    }
    std::wstring destination;
    if (!VetPath(command.source, &source_, why) ||
        !VetPath(command.destination, &destination, why) ||
        !VetDestination(command, destination, why))
      return false;
    // A source that another program holds without sharing, or that this
    // user may not read: the copy would fail after the purge.
    HANDLE probe =
        CreateFileW(source_.c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
      *why = WhyUnreadable(command.source);
      return false;
    }
    CloseHandle(probe);
    std::wstring host_handed;
    if (!ToHostText(handed, &host_handed)) {
      *why = WhyCannotBePassed(command.text);
      return false;
    }
    if (!FindCommandProcessor(why) || !HasRoom(command, why)) return false;
    // /D: no AutoRun commands from the registry before ours. /V:OFF: "!"
    // stays itself even where delayed expansion is on by default. /S: the
    // outer quotes go and the rest stays as it is.
    line_ = L"\"" + program_ + L"\" /D /V:OFF /S /C \"" + host_handed + L"\"";
    return true;
  }

  int RunCommandProcessor() override {
    // copy must never stop to ask whether to overwrite.
    SetEnvironmentVariableW(L"COPYCMD", L"/Y");
    // After the purge, which may have taken the target away.
    source_before_ = StateOf(source_);
    target_before_ = StateOf(target_);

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
    if (code != 0) DropPartialCopy();
    return int(code);
  }

  // cmd.exe returns 0 for a copy that it could not make ("File name is too
  // long.", a source that went away), and copies a source that a mailer is
  // still writing as it finds it. The copy is there when the source is as
  // it was when the copy began and the target is a file of its size that
  // is new, has changed, or carries the source's stamp as cmd.exe gives
  // it; an older one of the same size, left as it was, is not the copy.
  bool CopyArrived(std::string_view* target) override {
    *target = shown_target_;
    if (CopyArrivedAt(source_before_, StateOf(source_), target_before_,
                      StateOf(target_)))
      return true;
    DropPartialCopy();
    return false;
  }

  void Print(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }

  void Flush() override { std::fflush(stdout); }

 private:
  // A copy that fails on a full disk leaves the target cut short, under
  // Wine with the source's stamp: a later run would find it as new as the
  // source and keep it, as it would a copy of a source that changed
  // meanwhile. What the failed copy wrote goes, as a failed CopyFile takes
  // its own away on Windows; a target that it did not touch stays.
  void DropPartialCopy() {
    if (LeftBehind(source_before_, StateOf(source_), target_before_,
                   StateOf(target_)))
      DeleteFileW(target_.c_str());
  }

  // A path that the copy names, as the host reads it; false with `why`
  // set when cmd.exe would read it otherwise than the search and the
  // purge did, or not at all.
  static bool VetPath(const std::string& path, std::wstring* host_path,
                      std::string* why) {
    switch (ToHostPath(path, host_path)) {
      case HostPathError::kNone:
        break;
      case HostPathError::kNoCurrentDirectory:
        *why = WhyNoDosCurrentDirectory();
        return false;
      case HostPathError::kNoHostName:
        *why = WhyCannotBePassed(path);
        return false;
    }
    // copy would read or write the device, for ever or for nothing.
    if (IsDevice(*host_path)) {
      *why = WhyDevice(path);
      return false;
    }
    // cmd.exe's copy reads a word that begins with "/" as a switch.
    if (path.starts_with('/')) {
      *why = WhyCannotBePassed(path);
      return false;
    }
    std::string_view rest = path;
    if (HasDrivePrefix(rest)) rest.remove_prefix(2);
    // Behind the drive, a colon names a stream of a file ("D:\NODE:X"),
    // which no search shows.
    if (rest.find(':') != rest.npos) {
      *why = WhyCannotBePassed(path);
      return false;
    }
    // Windows drops dots and blanks from the end of a path's last name
    // only: "D:\OUT." is D:\OUT to the copy, while the search looks in
    // "D:\OUT.\" for the name it checks. "." and ".." are read alike
    // everywhere.
    while (!rest.empty()) {
      size_t cut = rest.find_first_of("\\/");
      std::string_view name = rest.substr(0, cut);
      rest = cut == rest.npos ? std::string_view() : rest.substr(cut + 1);
      if (name.empty() || name == "." || name == "..") continue;
      if (name.back() == '.' || name.back() == ' ') {
        *why = WhyCannotBePassed(path);
        return false;
      }
    }
    return true;
  }

  // The destination must be a directory, or a file that the copy then
  // replaces; `target_` becomes the file that the copy makes or replaces.
  bool VetDestination(const CopyCommand& command,
                      const std::wstring& host_destination, std::string* why) {
    const std::string& destination = command.destination;
    target_ = host_destination;
    DWORD attributes = GetFileAttributesW(target_.c_str());
    bool directory = attributes != INVALID_FILE_ATTRIBUTES &&
                     (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Without the directory, copy would make a file of its name, and each
    // later run would copy over it again.
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (!directory && TypedAsDirectory(destination))) {
      *why = WhyNoDirectory(destination);
      return false;
    }
    std::wstring full_source;
    shown_target_ = destination;
    if (directory) {
      if (ToHostPath(command.target, &target_) != HostPathError::kNone) {
        *why = WhyCannotBePassed(command.target);
        return false;
      }
      shown_target_ = command.target;
      attributes = GetFileAttributesW(target_.c_str());
    }
    // Windows' copy writes over none of these, and a hidden or system file
    // is one the check could not see, so that it may be the newer; the purge
    // must not go before such a copy.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *why = WhyNotAFile(shown_target_);
        return false;
      }
      if ((attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) {
        *why = WhyHidden(shown_target_);
        return false;
      }
      if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        *why = WhyReadOnly(shown_target_);
        return false;
      }
    }
    // cmd.exe's copy knows no path of MAX_PATH characters or more: it says
    // "File name is too long." and returns 0.
    if (!FullHostPath(source_, &full_source) ||
        !FullHostPath(target_, &full_target_) ||
        full_source.size() >= MAX_PATH || full_target_.size() >= MAX_PATH) {
      *why = WhyTooLong();
      return false;
    }
    return true;
  }

  // cmd.exe's copy writes over the target in place. What cannot be told
  // (a source gone, a drive that will not say, or says it holds nothing)
  // has room.
  bool HasRoom(const CopyCommand& command, std::string* why) {
    uint64_t need, size;
    ULARGE_INTEGER free, total;
    std::wstring dir = full_target_.substr(0, full_target_.rfind(L'\\') + 1);
    if (!SizeOf(source_, &need) ||
        !GetDiskFreeSpaceExW(dir.c_str(), &free, &total, nullptr) ||
        total.QuadPart == 0)
      return true;
    std::optional<uint64_t> in_place;
    if (SizeOf(target_, &size)) in_place = size;
    auto size_of = [](const std::string& path, uint64_t* bytes) {
      std::wstring host;
      return ToHostPath(path, &host) == HostPathError::kNone &&
             SizeOf(host, bytes);
    };
    return CopyFits(this, command, need, free.QuadPart, in_place, size_of, why);
  }

  static bool SizeOf(const std::wstring& path, uint64_t* size) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
      return false;
    *size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    return true;
  }

  // COMSPEC, a full path to a Windows program; else cmd.exe from the
  // system directory. Never one found in the working directory.
  bool FindCommandProcessor(std::string* why) {
    if (GetEnvironment(L"COMSPEC", &program_)) {
      if (!IsFullPath(program_)) {
        *why = WhyNoCommandProcessor();
        return false;
      }
    } else {
      wchar_t system[MAX_PATH];
      UINT n = GetSystemDirectoryW(system, MAX_PATH);
      if (n == 0 || n >= MAX_PATH) {
        *why = WhyNoCommandProcessor();
        return false;
      }
      program_ = std::wstring(system, n) + L"\\cmd.exe";
    }
    DWORD attributes = GetFileAttributesW(program_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      *why = WhyNoCommandProcessor();
      return false;
    }
    // A directory, a text file or a DOS program would be found wanting only
    // when started, after the purge.
    DWORD type;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !GetBinaryTypeW(program_.c_str(), &type) ||
        (type != SCS_32BIT_BINARY && type != SCS_64BIT_BINARY)) {
      *why = WhyNotAProgram(ToDosArgument(program_));
      return false;
    }
    return true;
  }

  std::wstring program_;
  std::wstring line_;
  std::wstring source_;
  bool source_id_taken_ = false, source_id_found_ = false;
  BY_HANDLE_FILE_INFORMATION source_id_ = {};
  std::wstring target_;
  std::wstring full_target_;  // as GetFullPathNameW gives it
  std::string shown_target_;  // the target as the run shows it
  FileState source_before_;
  FileState target_before_;
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  return std::make_unique<WindowsServices>();
}

}  // namespace tovrel
