// The DOS services on DOS itself, through INT 21h: the kernel matches,
// orders and stamps what a search finds, and COMMAND.COM does the copy.
#include <cstdint>
#include <string>

#include "dos_rules/command_line.h"
#include "dos_rules/dos_device.h"
#include "dos_rules/dos_path.h"
#include "dos_rules/dos_services.h"
#include "dos_rules/refusal.h"
#include "dos_rules/room.h"
#include "dos_runtime/critical_error.h"
#include "dos_runtime/devices.h"
#include "dos_runtime/environment.h"
#include "dos_runtime/exec.h"
#include "dos_runtime/find.h"
#include "dos_runtime/int21.h"
#include "hosts/host_search-dos.h"

namespace tovrel {

namespace {

using dos::FindArea;
using dos::Int21;
using dos::Near;
using dos::Registers;
using namespace std::string_view_literals;

// Get attributes (43h): false when nothing is there.
bool GetAttributes(const std::string& path, uint16_t* attributes) {
  Registers r;
  r.ax = 0x4300;
  r.dx = Near(path.c_str());
  Int21(&r);
  *attributes = r.cx;
  return !r.carry;
}

constexpr uint16_t kReadOnly = 0x01;
constexpr uint16_t kHiddenOrSystem = 0x06;
constexpr uint16_t kVolumeOrDirectory = 0x18;
constexpr int kDirectories = 0x10;
constexpr int kFindAll = 0x16;  // hidden, system and directories too

class DosHostServices : public DosServices {
 public:
  Found FindFirst(std::string_view mask, int attributes,
                  FindRecord* record) override {
    return FindFirstOnDos(mask, attributes, record);
  }

  bool FindNext(FindRecord* record) override { return FindNextOnDos(record); }

  // 41h delete, 39h make and 3Ah remove a directory, 56h rename (which
  // moves a file between directories of one drive): DS:DX the path, ES:DI
  // the new one. A COM program's ES is its DS.
  static bool PathCall(uint16_t ax, std::string_view path,
                       std::string_view to = {}) {
    std::string text(path), new_name(to);
    Registers r;
    r.ax = ax;
    r.dx = Near(text.c_str());
    r.di = Near(new_name.c_str());
    Int21(&r);
    return !r.carry;
  }

  bool Delete(std::string_view path) override { return PathCall(0x4100, path); }
  bool DeleteFound(const FindRecord&, std::string_view path) override {
    return PathCall(0x4100, path);
  }
  bool Rename(std::string_view from, std::string_view to) override {
    return PathCall(0x5600, from, to);
  }
  bool MakeDirectory(std::string_view path) override {
    return PathCall(0x3900, path);
  }
  bool RemoveDirectory(std::string_view path) override {
    return PathCall(0x3A00, path);
  }
  // DOS runs one program at a time.
  std::unique_ptr<Claim> ClaimDirectory(std::string_view) override {
    return std::make_unique<Claim>();
  }

  bool CurrentDirectory(char drive, std::string* out) override {
    Registers r;
    if (drive == 0) {
      r.ax = 0x1900;
      Int21(&r);
      drive = static_cast<char>('A' + (r.ax & 0xFF));
      r = {};
    } else if (drive >= 'A' && drive <= 'Z') {
      r.dx = static_cast<uint16_t>(drive - 'A' + 1);
    } else {
      return false;
    }
    // "D:\" and the 64 bytes that 47h writes behind it.
    char path[3 + 64] = {drive, ':', '\\'};
    r.ax = 0x4700;
    r.si = Near(path + 3);
    Int21(&r);
    if (r.carry) return false;
    *out = path;
    return true;
  }

  Refusal PrepareCommandProcessor(const CopyCommand& command,
                                  PreparedCommand* prepared,
                                  std::string_view* subject) override {
    // COMMAND.COM knows no quotes: a blank would split a path, and these
    // are redirection, concatenation or separators to it; FreeCOM expands
    // "%" even in a /C command. No DOS name holds any of them, nor "[",
    // "]" or a wildcard (DOSBox shows such host names as they are).
    static constexpr QuoteRule kRule = {"\" <>|+,;=%[]?*", true, false};
    std::string handed;
    Refusal why = PrepareCopyCommand(command, kRule, &handed, subject);
    if (why != Refusal::kNone) return why;
    // "/" separates for the kernel but starts a switch for COMMAND.COM.
    for (char& c : handed)
      if (c == '/') c = '\\';

    Registers r;
    r.ax = 0x3700;  // the switch character, "/" unless changed
    Int21(&r);
    char switch_char = (r.ax & 0xFF) == 0 ? static_cast<char>(r.dx) : '/';
    // EXEC takes the tail behind its length, closed by a carriage return.
    std::string& tail = prepared->line;
    tail = {'\0', switch_char, 'C', ' '};
    tail += handed;
    size_t size = tail.size() - 1;
    if (size > kMaxCommandTail) return Refusal::kTooLong;
    tail[0] = static_cast<char>(size);
    tail += '\r';
    return Refusal::kNone;
  }

  // A file named like a device is the device. The kernel must find a
  // source by the name its search gave: DOSBox lists host names that it
  // cannot open (bytes above 127 among them).
  void Examine(std::string_view path, PathFacts* facts) override {
    *facts = {};
    std::string text(path);
    if (IsDevice(text)) {
      facts->kind = PathFacts::Kind::kDevice;
      return;
    }
    FindArea area;
    if (dos::FindFirstFile(text.c_str(), kFindAll, &area) == 0) {
      bool directory = (area.attributes & kVolumeOrDirectory) != 0;
      facts->kind =
          directory ? PathFacts::Kind::kDirectory : PathFacts::Kind::kFile;
      facts->hidden = (area.attributes & kHiddenOrSystem) != 0;
      facts->read_only = (area.attributes & kReadOnly) != 0;
      facts->stamp = {area.date, area.time};
      facts->size = area.size;
      DriveFacts drive;
      Room(path, &drive);
      facts->allocated = Allocated(area.size, drive.unit);
      return;
    }
    // A root, or a drive's current directory, is no entry of its own.
    if (dos::FindFirstFile(JoinInDirectory(path, "*.*"sv).c_str(), kDirectories,
                           &area) != dos::kPathNotFound)
      facts->kind = PathFacts::Kind::kDirectory;
  }

  // Get disk free space (36h): clusters free, of sectors of bytes.
  void Room(std::string_view path, DriveFacts* facts) override {
    *facts = {};
    Registers r;
    r.ax = 0x3600;
    r.dx = HasDrivePrefix(path) ? uint16_t(DosUpper(path[0]) - 'A' + 1) : 0;
    Int21(&r);
    if (r.ax == 0xFFFF || r.dx == 0) return;
    facts->known = true;
    facts->may_be_made_up = true;
    facts->unit = uint32_t(r.ax) * r.cx;
    facts->free = facts->unit * r.bx;
  }

  void FindCommandProcessor(ProcessorFacts* facts) override {
    facts->state = FindProgram(&facts->program, &facts->full_path);
    facts->name = facts->program;
  }

  void Pause(int64_t) override {}

  // COMMAND.COM reports 0 for a copy that went wrong all the same: the
  // driver looks at the target afterwards.
  int RunCommandProcessor(const ProcessorFacts& processor,
                          const PreparedCommand& prepared) override {
    return dos::RunChild(processor.program.c_str(), prepared.line.c_str());
  }

  void Print(std::string_view text) override {
    char out[128];
    size_t n = 0;
    for (char c : text) {
      if (n + 2 > sizeof out) {
        dos::WriteOut(out, n);
        n = 0;
      }
      if (c == '\n') out[n++] = '\r';
      out[n++] = c;
    }
    if (n > 0) dos::WriteOut(out, n);
  }

  // Every Print goes out at once.
  void Flush() override {}

 private:
  // A file that EXEC can load: not a directory, a volume label, a device
  // or a wildcard, which get attributes would take as well.
  bool IsProgram(const std::string& path) {
    uint16_t attributes;
    return path.find_first_of("?*") == std::string::npos && !IsDevice(path) &&
           GetAttributes(path, &attributes) &&
           (attributes & kVolumeOrDirectory) == 0;
  }

  // COMSPEC, a full path; else COMMAND.COM along PATH. Never the working
  // directory, which may hold a program from anywhere.
  ProcessorFacts::State FindProgram(std::string* found, bool* full_path) {
    using State = ProcessorFacts::State;
    std::string& program = *found;
    if (dos::GetEnvironment("COMSPEC"sv, &program) && !program.empty()) {
      *full_path = IsFullPath(program);
      uint16_t attributes;
      if (!*full_path) return State::kNotFound;
      if (!IsProgram(program))
        return GetAttributes(program, &attributes) ? State::kNotAProgram
                                                   : State::kNotFound;
      return State::kReady;
    }
    std::string path;
    if (dos::GetEnvironment("PATH"sv, &path)) {
      size_t start = 0;
      while (start <= path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string_view dir(path.data() + start, end - start);
        start = end + 1;
        if (!IsFullPath(dir)) continue;
        program = JoinPath(dir, "COMMAND.COM"sv);
        if (IsProgram(program)) return State::kReady;
      }
    }
    return State::kNotFound;
  }
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  return std::make_unique<DosHostServices>();
}

}  // namespace tovrel
