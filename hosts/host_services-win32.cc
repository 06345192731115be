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
#include "dos_rules/refusal.h"
#include "hosts/file_facts-win32.h"
#include "hosts/host_path-win32.h"
#include "hosts/host_search-win32.h"
#include "hosts/host_text-win32.h"

namespace tovrel {

namespace {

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
    command_ = command;
    shown_target_ = command.target;
    source_.clear();
    target_.clear();
    full_target_.clear();
    std::string handed;
    if (!PrepareCopyCommand(command, kRule, &handed, why)) return false;
    // cmd.exe's copy takes no empty destination.
    if (command.destination.empty()) {
      *why = RefusalLine(Refusal::kCannotBePassed, command.destination);
      return false;
    }
    if (!ToHostText(handed, &handed_)) {
      *why = RefusalLine(Refusal::kCannotBePassed, command.text);
      return false;
    }
    return true;
  }

  void Examine(std::string_view path, PathFacts* facts) override {
    *facts = {};
    std::wstring host;
    facts->passage = HostPassage(path, &host);
    if (facts->passage != PathFacts::Passage::kFine) return;
    // copy would read or write the device, for ever or for nothing.
    if (IsHostDevice(host)) {
      facts->kind = PathFacts::Kind::kDevice;
      return;
    }
    bool is_source = path == command_.source;
    bool is_target = path == command_.target;
    if (is_source) source_ = host;
    std::wstring full;
    // cmd.exe's copy knows no path of MAX_PATH characters or more: it says
    // "File name is too long." and returns 0.
    if ((is_source || is_target) &&
        (!FullHostPath(host, &full) || full.size() >= MAX_PATH)) {
      facts->passage = PathFacts::Passage::kTooLong;
      return;
    }
    if (is_target) {
      target_ = host;
      full_target_ = full;
    }
    HostFileFacts(host, is_source, facts);
  }

  void Room(std::string_view, DriveFacts* facts) override {
    *facts = {};
    ULARGE_INTEGER free, total;
    std::wstring dir = full_target_.substr(0, full_target_.rfind(L'\\') + 1);
    // A drive that will not say, or says it holds nothing, has room.
    if (dir.empty() ||
        !GetDiskFreeSpaceExW(dir.c_str(), &free, &total, nullptr) ||
        total.QuadPart == 0)
      return;
    facts->known = true;
    facts->free = free.QuadPart;
    wchar_t root[MAX_PATH];
    DWORD sectors, bytes, free_clusters, clusters;
    if (GetVolumePathNameW(dir.c_str(), root, MAX_PATH) &&
        GetDiskFreeSpaceW(root, &sectors, &bytes, &free_clusters, &clusters))
      facts->unit = uint64_t(sectors) * bytes;
  }

  void FindCommandProcessor(ProcessorFacts* facts) override {
    facts->state = FindProgram();
    facts->name = ToDosArgument(program_);
    facts->writes_in_place = true;  // cmd.exe's copy
  }

  void Pause(int64_t nanoseconds) override {
    Sleep(DWORD(nanoseconds / 1000000));
  }

  int RunCommandProcessor() override {
    // /D: no AutoRun commands from the registry before ours. /V:OFF: "!"
    // stays itself even where delayed expansion is on by default. /S: the
    // outer quotes go and the rest stays as it is.
    line_ = L"\"" + program_ + L"\" /D /V:OFF /S /C \"" + handed_ + L"\"";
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

  // COMSPEC, a full path to a Windows program, in the host's own form (cmd.exe
  // reads "/" in its own path as a switch); else cmd.exe from the system
  // directory. Never one found in the working directory.
  ProcessorFacts::State FindProgram() {
    using State = ProcessorFacts::State;
    std::wstring comspec;
    if (GetEnvironment(L"COMSPEC", &program_)) {
      // `set COMSPEC="C:\...\cmd.exe"` keeps the quotes, which no name
      // holds: one pair goes.
      if (program_.size() >= 2 && program_.front() == L'"' &&
          program_.back() == L'"')
        program_ = program_.substr(1, program_.size() - 2);
      if (!IsFullHostPath(program_)) return State::kNotFullPath;
      if (!FullHostPath(program_, &comspec)) return State::kNotFound;
      program_ = comspec;
    } else {
      wchar_t system[MAX_PATH];
      UINT n = GetSystemDirectoryW(system, MAX_PATH);
      if (n == 0 || n >= MAX_PATH) return State::kNotFound;
      program_ = std::wstring(system, n) + L"\\cmd.exe";
    }
    DWORD attributes = GetFileAttributesW(program_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return State::kNotFound;
    // A directory, a text file or a DOS program would be found wanting only
    // when started, after the purge.
    DWORD type;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !GetBinaryTypeW(program_.c_str(), &type) ||
        (type != SCS_32BIT_BINARY && type != SCS_64BIT_BINARY))
      return State::kNotAProgram;
    // A 64-bit program on a 32-bit Windows.
    BOOL wow64 = FALSE;
    if (type == SCS_64BIT_BINARY && sizeof(void*) == 4 &&
        (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64))
      return State::kCannotStart;
    return State::kReady;
  }

  CopyCommand command_;
  std::wstring program_;
  std::wstring handed_;
  std::wstring line_;
  std::wstring source_;
  bool source_id_taken_ = false, source_id_found_ = false;
  BY_HANDLE_FILE_INFORMATION source_id_ = {};
  std::wstring target_;
  std::wstring full_target_;  // as GetFullPathNameW gives it
  std::string shown_target_;  // the target as the run shows it
  HostFileState source_before_;
  HostFileState target_before_;
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  return std::make_unique<WindowsServices>();
}

}  // namespace tovrel
