// The DOS services on DOS itself, through INT 21h: the kernel matches,
// orders and stamps what a search finds, and COMMAND.COM does the copy.
#include <cstdint>
#include <string>

#include "dos_runtime/int21.h"
#include "dos_services/command_line.h"
#include "dos_services/dos_path.h"
#include "dos_services/dos_services.h"

namespace tovrel {

namespace {

using dos::Int21;
using dos::Near;
using dos::Registers;

// The find-first data area as the kernel fills it.
struct __attribute__((packed)) TransferArea {
  uint8_t state[21];  // the kernel's own, kept between the calls
  uint8_t attributes;
  uint16_t time;
  uint16_t date;
  uint32_t size;
  char name[13];
};
static_assert(sizeof(TransferArea) == 43);

class DosSearch : public SearchState {
 public:
  TransferArea area = {};
};

// 4Eh (find first, with a mask) or 4Fh (find next); the transfer area is
// set before every call, since COMMAND.COM and other searches move it.
bool Search(uint8_t function, const char* mask, int attributes,
            TransferArea* area) {
  Registers r;
  r.ax = 0x1A00;
  r.dx = Near(area);
  Int21(&r);
  r = {};
  r.ax = static_cast<uint16_t>(function << 8);
  r.cx = static_cast<uint16_t>(attributes);
  r.dx = Near(mask);
  Int21(&r);
  return !r.carry;
}

void Fill(const TransferArea& area, FindRecord* record) {
  record->time = area.time;
  record->date = area.date;
  size_t i = 0;
  for (; i < kMaxDosName && area.name[i] != '\0'; ++i)
    record->name[i] = area.name[i];
  record->name[i] = '\0';
}

bool Exists(const std::string& path) {
  Registers r;
  r.ax = 0x4300;  // get attributes
  r.dx = Near(path.c_str());
  Int21(&r);
  return !r.carry;
}

bool IsFullPath(std::string_view path) {
  return path.size() >= 3 && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

// The environment block, whose segment the PSP holds at 2Ch: NAME=VALUE
// strings, each closed by a 0, the last one by a second 0.
uint16_t EnvironmentSegment() {
  return *reinterpret_cast<volatile uint16_t*>(0x2C);
}

constexpr uint16_t kMaxEnvironment = 0x8000;

// Calls `each(offset, length)` for every string of the block.
template <typename Each>
void ForEachSetting(uint16_t segment, Each each) {
  uint16_t at = 0;
  while (at < kMaxEnvironment && dos::PeekFar(segment, at) != 0) {
    uint16_t length = 0;
    while (at + length < kMaxEnvironment &&
           dos::PeekFar(segment, static_cast<uint16_t>(at + length)) != 0)
      ++length;
    each(at, length);
    at = static_cast<uint16_t>(at + length + 1);
  }
}

bool SettingIs(uint16_t segment, uint16_t at, uint16_t length,
               std::string_view name) {
  if (length <= name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (dos::PeekFar(segment, static_cast<uint16_t>(at + i)) != name[i])
      return false;
  return dos::PeekFar(segment, static_cast<uint16_t>(at + name.size())) == '=';
}

bool GetEnvironment(std::string_view name, std::string* value) {
  uint16_t segment = EnvironmentSegment();
  if (segment == 0) return false;
  bool found = false;
  ForEachSetting(segment, [&](uint16_t at, uint16_t length) {
    if (found || !SettingIs(segment, at, length, name)) return;
    value->clear();
    for (uint16_t i = static_cast<uint16_t>(name.size() + 1); i < length; ++i)
      *value += static_cast<char>(dos::PeekFar(segment, at + i));
    found = true;
  });
  return found;
}

// The command processor's environment: ours with COPYCMD=/Y, so that copy
// never stops to ask before overwriting. A DOS memory block, freed after
// the run; 0 (the child gets our own) when there is none to spare.
uint16_t MakeChildEnvironment() {
  static constexpr char kCopyCmd[] = "COPYCMD=/Y";
  uint16_t parent = EnvironmentSegment();
  uint32_t size = sizeof kCopyCmd + 1;
  if (parent != 0) {
    ForEachSetting(parent,
                   [&](uint16_t, uint16_t length) { size += length + 1u; });
  }
  Registers r;
  r.ax = 0x4800;  // allocate memory
  r.bx = static_cast<uint16_t>((size + 15) / 16);
  Int21(&r);
  if (r.carry) return 0;
  uint16_t child = r.ax;
  uint16_t out = 0;
  auto put = [&](uint8_t c) { dos::PokeFar(child, out++, c); };
  if (parent != 0) {
    ForEachSetting(parent, [&](uint16_t at, uint16_t length) {
      if (SettingIs(parent, at, length, "COPYCMD")) return;
      for (uint16_t i = 0; i < length; ++i)
        put(dos::PeekFar(parent, static_cast<uint16_t>(at + i)));
      put(0);
    });
  }
  for (char c : kCopyCmd) put(static_cast<uint8_t>(c));
  put(0);
  return child;
}

void FreeMemory(uint16_t segment) {
  uint16_t ax = 0x4900;
  asm volatile(
      "pushw %%es\n\t"
      "movw %%bx, %%es\n\t"
      "int $0x21\n\t"
      "popw %%es"
      : "+a"(ax)
      : "b"(segment)
      : "memory", "cc");
}

struct __attribute__((packed)) ExecBlock {
  uint16_t environment;
  uint16_t tail_offset, tail_segment;
  uint16_t fcb1_offset, fcb1_segment;
  uint16_t fcb2_offset, fcb2_segment;
};

// Where EXEC's caller keeps its stack pointer: some DOS versions return
// from EXEC with every register but CS:IP changed.
__attribute__((used)) uint32_t exec_stack asm("tovrel_exec_stack");

// 4B00h: loads and runs `program` and waits for it. False when it could
// not be started.
bool Exec(const char* program, ExecBlock* block) {
  uint32_t ax = 0x4B00, bx = Near(block), dx = Near(program);
  bool failed;
  asm volatile(
      "pushl %%ebp\n\t"
      "movl %%esp, %%cs:tovrel_exec_stack\n\t"
      "int $0x21\n\t"
      "movw %%cs, %%bp\n\t"
      "movw %%bp, %%ss\n\t"  // no interrupt before the next instruction
      "movl %%cs:tovrel_exec_stack, %%esp\n\t"
      "movw %%bp, %%ds\n\t"
      "movw %%bp, %%es\n\t"
      "popl %%ebp"
      : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(failed)
      :
      : "ecx", "esi", "edi", "memory");
  return !failed;
}

class DosHostServices : public DosServices {
 public:
  Found FindFirst(std::string_view mask, int attributes,
                  FindRecord* record) override {
    record->search.reset();
    auto search = std::make_unique<DosSearch>();
    std::string path(mask);
    if (!Search(0x4E, path.c_str(), attributes, &search->area))
      return Found::kNone;
    Fill(search->area, record);
    record->search = std::move(search);
    return Found::kMatch;
  }

  bool FindNext(FindRecord* record) override {
    auto* search = static_cast<DosSearch*>(record->search.get());
    if (search == nullptr || !Search(0x4F, "", 0, &search->area)) return false;
    Fill(search->area, record);
    return true;
  }

  bool Delete(std::string_view path) override {
    std::string text(path);
    Registers r;
    r.ax = 0x4100;
    r.dx = Near(text.c_str());
    Int21(&r);
    return !r.carry;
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
    char path[64] = {};
    r.ax = 0x4700;
    r.si = Near(path);
    Int21(&r);
    if (r.carry) return false;
    out->assign({drive, ':', '\\'});
    out->append(path);
    return true;
  }

  bool PrepareCommandProcessor(const CopyCommand& command,
                               std::string* why) override {
    // COMMAND.COM knows no quotes: a blank would split a path, and these
    // are redirection, concatenation or separators to it. No DOS name
    // holds any of them.
    static constexpr QuoteRule kRule = {"\" <>|+,;=", true, false};
    std::string handed;
    if (!PrepareCopyCommand(command, kRule, &handed, why)) return false;
    // "/" separates for the kernel but starts a switch for COMMAND.COM.
    for (char& c : handed)
      if (c == '/') c = '\\';
    why->clear();

    Registers r;
    r.ax = 0x3700;  // the switch character, "/" unless changed
    Int21(&r);
    char switch_char = (r.ax & 0xFF) == 0 ? static_cast<char>(r.dx) : '/';
    std::string tail = {switch_char, 'C', ' '};
    tail += handed;
    // The tail's 128 bytes hold its length, at most 126 characters and a
    // carriage return: a command of more than 123 characters cannot go.
    if (tail.size() > kMaxTail) return false;
    if (!FindCommandProcessor()) return false;
    tail_.assign(1, static_cast<char>(tail.size()));
    tail_ += tail;
    tail_ += '\r';
    source_ = command.source;
    destination_ = command.destination;
    return true;
  }

  int RunCommandProcessor() override {
    // COMMAND.COM reports 0 for a copy that went wrong all the same, so
    // the target is looked at afterwards against the source as it is now.
    have_source_ = Search(0x4E, source_.c_str(), 0, &source_found_);

    uint16_t ours = dos::OurSegment();
    ExecBlock block = {};
    block.environment = MakeChildEnvironment();
    block.tail_offset = Near(tail_.data());
    block.fcb1_offset = 0x5C;
    block.fcb2_offset = 0x6C;
    block.tail_segment = block.fcb1_segment = block.fcb2_segment = ours;
    bool started = Exec(program_.c_str(), &block);
    if (block.environment != 0) FreeMemory(block.environment);
    if (!started) return -1;

    Registers r;
    r.ax = 0x4D00;  // exit code in AL, how it ended in AH
    Int21(&r);
    return r.ax;
  }

  bool CopyArrived() override {
    return have_source_ && CopyArrivedFrom(source_found_);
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
  static constexpr size_t kMaxTail = 126;

  // COMSPEC, a full path; else COMMAND.COM along PATH. Never the working
  // directory, which may hold a program from anywhere.
  bool FindCommandProcessor() {
    std::string comspec;
    if (GetEnvironment("COMSPEC", &comspec) && !comspec.empty()) {
      program_ = comspec;
      return IsFullPath(program_) && Exists(program_);
    }
    std::string path;
    if (!GetEnvironment("PATH", &path)) return false;
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find(';', start);
      if (end == std::string::npos) end = path.size();
      std::string_view dir = std::string_view(path).substr(start, end - start);
      start = end + 1;
      if (!IsFullPath(dir)) continue;
      program_ = JoinPath(dir, "COMMAND.COM");
      if (Exists(program_)) return true;
    }
    return false;
  }

  // Whether the copy's target, in the destination directory or the
  // destination itself, is now the source's size and at least as new. A
  // copy keeps the source's date and time (some give it the time of the
  // copy instead); what a failed copy leaves is missing, cut short, or
  // the older file that the destination check found.
  bool CopyArrivedFrom(const TransferArea& source) {
    for (const std::string& target :
         {JoinInDirectory(destination_, source.name), destination_}) {
      TransferArea found = {};
      if (target.empty() || !Search(0x4E, target.c_str(), 0, &found)) continue;
      bool as_new = found.date > source.date ||
                    (found.date == source.date && found.time >= source.time);
      if (as_new && found.size == source.size) return true;
    }
    return false;
  }

  std::string program_;
  std::string tail_;
  std::string source_;
  std::string destination_;
  TransferArea source_found_ = {};
  bool have_source_ = false;
};

}  // namespace

std::unique_ptr<DosServices> MakeHostServices() {
  return std::make_unique<DosHostServices>();
}

}  // namespace tovrel
