// The Windows services where a scenario cannot steer the host: the current
// directory of a drive that is not the current one, as cmd.exe leaves it
// after "cd /d C:\WORK" and a change of drive (run under Windows or Wine).
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "dos_rules/dos_services.h"

namespace {

int failures = 0;

void Expect(bool ok, const char* what) {
  if (ok) return;
  std::printf("failed: %s\n", what);
  ++failures;
}

}  // namespace

int main() {
  wchar_t temp[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, temp);
  if (n < 3 || n >= MAX_PATH || temp[1] != L':') {
    std::printf("no temporary directory with a drive letter\n");
    return 1;
  }
  char drive = char(temp[0] & ~0x20);
  std::wstring work = std::wstring(temp) + L"tovrel-services-test";
  CreateDirectoryW(work.c_str(), nullptr);
  std::wstring file = work + L"\\X.1";
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  CloseHandle(h);

  // What cmd.exe keeps for a drive that it has left.
  std::wstring variable = {L'=', wchar_t(drive), L':'};
  SetEnvironmentVariableW(variable.c_str(), work.c_str());
  Expect(SetCurrentDirectoryW(drive == 'Z' ? L"C:\\" : L"Z:\\") != 0,
         "change of drive");

  std::unique_ptr<tovrel::DosServices> dos = tovrel::MakeHostServices();
  std::string want(1, drive);
  for (wchar_t c : work.substr(1)) want += char(c);
  std::string got;
  Expect(dos->CurrentDirectory(drive, &got) && got == want,
         "current directory of the drive left");
  std::printf("current directory of %c: %s\n", drive, got.c_str());

  tovrel::FindRecord record;
  std::string mask = std::string(1, drive) + ":X.*";
  Expect(dos->FindFirst(mask, 0, &record) == tovrel::Found::kMatch &&
             std::string(record.name) == "X.1",
         "search of D:X.* in the drive's own directory");

  tovrel::CopyCommand command;
  command.source = want + "\\X.1";
  command.destination = std::string(1, drive) + ":";
  command.target = command.destination + "X.1";
  command.text = "copy " + command.source + " " + command.destination;
  tovrel::PreparedCommand prepared;
  std::string_view subject;
  tovrel::Refusal why =
      dos->PrepareCommandProcessor(command, &prepared, &subject);
  Expect(why == tovrel::Refusal::kNone, "a copy into the drive alone");
  if (why != tovrel::Refusal::kNone)
    std::printf("refused:%s\n", tovrel::RefusalLine(why, subject).c_str());

  // A source that another handle holds without sharing is refused before
  // the purge, and taken once it is let go.
  std::wstring out = work + L"\\OUT";
  CreateDirectoryW(out.c_str(), nullptr);
  command.destination =
      command.source.substr(0, command.source.size() - 4) + "\\OUT";
  command.target = command.destination + "\\X.1";
  command.text = "copy " + command.source + " " + command.destination;
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  Expect(held != INVALID_HANDLE_VALUE, "the source held");
  tovrel::PathFacts facts;
  Expect(dos->PrepareCommandProcessor(command, &prepared, &subject) ==
             tovrel::Refusal::kNone,
         "a copy into OUT");
  dos->Examine(command.source, &facts);
  Expect(facts.kind == tovrel::PathFacts::Kind::kFile && facts.unreadable,
         "a source held without sharing");
  CloseHandle(held);
  dos->Examine(command.source, &facts);
  Expect(!facts.unreadable, "the source let go");

  RemoveDirectoryW(out.c_str());
  DeleteFileW(file.c_str());
  RemoveDirectoryW(work.c_str());
  std::printf("%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
