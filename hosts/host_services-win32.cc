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
#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/refusal.h"
#include "hosts/file_moves-win32.h"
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

  bool Delete(std::string_view path) override { return DeleteHostFile(path); }
  bool DeleteFound(const FindRecord&, std::string_view path) override {
    return DeleteHostFile(path);
  }
  bool Rename(std::string_view from, std::string_view to) override {
    return RenameHostFile(from, to);
  }
  bool MakeDirectory(std::string_view path) override {
    return MakeHostDirectory(path);
  }
  bool RemoveDirectory(std::string_view path) override {
    return RemoveHostDirectory(path);
  }
  std::unique_ptr<Claim> ClaimDirectory(std::string_view path) override {
    return ClaimHostDirectory(path);
  }

  bool CurrentDirectory(char drive, std::string* out) override {
    return CurrentHostDirectory(drive, out);
  }

  Refusal PrepareCommandProcessor(const CopyCommand& command,
                                  PreparedCommand* prepared,
                                  std::string_view* subject) override {
    // cmd.exe takes & | < > ^ ( ) as syntax outside double quotes, and
    // none of them inside; "%" it expands even inside quotes, with no way
    // to escape it on a /c command line. Its copy reads "*" and "?" as
    // wildcards and "+" as a join of files, quoted or not. Such a name is
    // refused.
    static constexpr QuoteRule kRule = {"\"%*?+", true, true};
    Refusal why = PrepareCopyCommand(command, kRule, &prepared->line, subject);
    if (why != Refusal::kNone) return why;
    // cmd.exe's copy takes no empty destination.
    std::wstring wide;
    if (command.destination.empty()) {
      *subject = command.destination;
      return Refusal::kCannotBePassed;
    }
    if (!ToHostText(prepared->line, &wide)) {
      *subject = command.text;
      return Refusal::kCannotBePassed;
    }
    return Refusal::kNone;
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
    // cmd.exe's copy knows no path of MAX_PATH characters or more: it says
    // "File name is too long." and returns 0.
    std::wstring full;
    if (!FullHostPath(host, &full) || full.size() >= MAX_PATH) {
      facts->passage = PathFacts::Passage::kTooLong;
      return;
    }
    HostFileFacts(host, facts);
  }

  void Room(std::string_view path, DriveFacts* facts) override {
    *facts = {};
    ULARGE_INTEGER free, total;
    std::wstring host, full;
    if (ToHostPath(path, &host) != HostPathError::kNone ||
        !FullHostPath(host, &full))
      return;
    std::wstring dir = full.substr(0, full.rfind(L'\\') + 1);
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
    std::wstring program;
    facts->state = FindProgram(&program, &facts->full_path);
    facts->name = ToDosArgument(program);
    // Started by the name it was found by, exactly.
    if (!ToUtf8(program, &facts->program))
      facts->state = ProcessorFacts::State::kNotFound;
    facts->writes_in_place = true;  // cmd.exe's copy
  }

  void Pause(int64_t nanoseconds) override {
    Sleep(DWORD(nanoseconds / 1000000));
  }

  int RunCommandProcessor(const ProcessorFacts& processor,
                          const PreparedCommand& prepared) override {
    std::wstring program, handed;
    if (!FromUtf8(processor.program, &program) ||
        !ToHostText(prepared.line, &handed))
      return -1;
    // /D: no AutoRun commands from the registry before ours. /V:OFF: "!"
    // stays itself even where delayed expansion is on by default. /S: the
    // outer quotes go and the rest stays as it is.
    std::wstring line =
        L"\"" + program + L"\" /D /V:OFF /S /C \"" + handed + L"\"";
    // copy must never stop to ask whether to overwrite.
    SetEnvironmentVariableW(L"COPYCMD", L"/Y");
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, nullptr, &startup, &process))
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
  // COMSPEC, a full path to a Windows program, in the host's own form (cmd.exe
  // reads "/" in its own path as a switch); else cmd.exe from the system
  // directory. Never one found in the working directory.
  static ProcessorFacts::State FindProgram(std::wstring* found,
                                           bool* full_path) {
    using State = ProcessorFacts::State;
    std::wstring& program = *found;
    std::wstring comspec;
    if (GetEnvironment(L"COMSPEC", &program)) {
      // `set COMSPEC="C:\...\cmd.exe"` keeps the quotes, which no name
      // holds: one pair goes.
      if (program.size() > 2 && program.front() == L'"' &&
          program.back() == L'"')
        program = program.substr(1, program.size() - 2);
      *full_path = IsFullHostPath(program);
      if (!*full_path || !FullHostPath(program, &comspec))
        return State::kNotFound;
      program = comspec;
    } else {
      wchar_t system[MAX_PATH];
      UINT n = GetSystemDirectoryW(system, MAX_PATH);
      if (n == 0 || n >= MAX_PATH) return State::kNotFound;
      program = std::wstring(system, n) + L"\\cmd.exe";
    }
    DWORD attributes = GetFileAttributesW(program.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return State::kNotFound;
    // A directory, a text file or a DOS program would be found wanting only
    // when started, after the purge.
    DWORD type;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !GetBinaryTypeW(program.c_str(), &type) ||
        (type != SCS_32BIT_BINARY && type != SCS_64BIT_BINARY))
      return State::kNotAProgram;
    // A 64-bit program on a 32-bit Windows.
    BOOL wow64 = FALSE;
    if (type == SCS_64BIT_BINARY && sizeof(void*) == 4 &&
        (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64))
      return State::kCannotStart;
    return State::kReady;
  }
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  return std::make_unique<WindowsServices>();
}

}  // namespace tovrel
