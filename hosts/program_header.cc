#include "hosts/program_header.h"

#include <elf.h>

#include <cstddef>
#include <cstdint>

namespace tovrel {

namespace {

// The running program's own ELF class, byte order and machine.
constexpr uint8_t kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr uint8_t kData =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__arm__)
constexpr int kMachine = EM_ARM;
#elif defined(__riscv)
constexpr int kMachine = EM_RISCV;
#else
constexpr int kMachine = -1;  // not checked
#endif

// Where a field of one of <elf.h>'s structures lies in the file, and its
// size.
struct At {
  size_t offset, size;
};
#define TOVREL_ELF_FIELD(type, member) \
  At { offsetof(type, member), sizeof(type::member) }

// The fields read here, in the layout of one ELF class.
struct Layout {
  At type, machine, table, entry, count;  // of the file header
  At segment, offset, size;               // of a program header
};
constexpr Layout kLayout64 = {
    TOVREL_ELF_FIELD(Elf64_Ehdr, e_type),
    TOVREL_ELF_FIELD(Elf64_Ehdr, e_machine),
    TOVREL_ELF_FIELD(Elf64_Ehdr, e_phoff),
    TOVREL_ELF_FIELD(Elf64_Ehdr, e_phentsize),
    TOVREL_ELF_FIELD(Elf64_Ehdr, e_phnum),
    TOVREL_ELF_FIELD(Elf64_Phdr, p_type),
    TOVREL_ELF_FIELD(Elf64_Phdr, p_offset),
    TOVREL_ELF_FIELD(Elf64_Phdr, p_filesz),
};
constexpr Layout kLayout32 = {
    TOVREL_ELF_FIELD(Elf32_Ehdr, e_type),
    TOVREL_ELF_FIELD(Elf32_Ehdr, e_machine),
    TOVREL_ELF_FIELD(Elf32_Ehdr, e_phoff),
    TOVREL_ELF_FIELD(Elf32_Ehdr, e_phentsize),
    TOVREL_ELF_FIELD(Elf32_Ehdr, e_phnum),
    TOVREL_ELF_FIELD(Elf32_Phdr, p_type),
    TOVREL_ELF_FIELD(Elf32_Phdr, p_offset),
    TOVREL_ELF_FIELD(Elf32_Phdr, p_filesz),
};
#undef TOVREL_ELF_FIELD

// An unsigned field, `base` bytes into the head, in the byte order that
// the file's header gives; 0 beyond the head.
uint64_t Field(std::string_view head, uint64_t base, At field) {
  if (base > head.size() || field.offset > head.size() - base ||
      field.size > head.size() - base - field.offset)
    return 0;
  bool little = head.size() > EI_DATA && head[EI_DATA] == ELFDATA2LSB;
  size_t at = size_t(base) + field.offset;
  uint64_t value = 0;
  for (size_t i = 0; i < field.size; ++i) {
    size_t byte = little ? at + field.size - 1 - i : at + i;
    value = value << 8 | uint8_t(head[byte]);
  }
  return value;
}

bool SpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// The interpreter and its argument, cut from the "#!" line as the kernel
// cuts them: from the first bytes it reads (NULs after a shorter file),
// the interpreter's name ended by a blank, a tab or a NUL, the rest of
// the line one argument without its trailing blanks. A carriage return
// is part of the line. A line that the bytes read do not end counts only
// where the interpreter's name ends within them; its argument is cut.
ProgramHead ReadScript(std::string_view head, ProgramStart* start) {
  std::string line(head.substr(0, kScriptLineBytes));
  line.resize(kScriptLineBytes, '\0');
  size_t end = line.find('\n');
  size_t name = line.find_first_not_of(" \t", 2);
  if (end == line.npos) {
    if (name == line.npos ||
        line.find_first_of(std::string_view(" \t\0", 3), name) == line.npos)
      return ProgramHead::kUnknown;
    end = line.size() - 1;
  }
  while (end > 2 && SpaceOrTab(line[end - 1])) --end;
  if (name == line.npos || name >= end) return ProgramHead::kUnknown;
  size_t stop = line.find_first_of(std::string_view(" \t\0", 3), name);
  if (stop > end) stop = end;
  start->loader = line.substr(name, stop - name);
  if (stop < end) {
    size_t arg = line.find_first_not_of(" \t", stop);
    if (arg < end) {
      std::string_view rest(line.data() + arg, end - arg);
      start->argument = rest.substr(0, rest.find('\0'));
    }
  }
  return ProgramHead::kScript;
}

// The bytes of a hex text; false for a text that is none.
bool FromHex(std::string_view text, std::string* bytes) {
  auto digit = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  // An empty text passes and gives no bytes, so a caller that needs some must check for that.
  if (text.size() % 2 != 0) return false;
  bytes->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += char(high << 4 | low);
  }
  return true;
}

// The rest of the line of `entry` that begins with `key`, or empty.
std::string_view Field(std::string_view entry, std::string_view key) {
  // The key must stand at the start of a line and includes its trailing space; the first such line
  // wins.
  size_t at = 0;
  while (at < entry.size()) {
    size_t end = entry.find('\n', at);
    if (end == entry.npos) end = entry.size();
    std::string_view line = entry.substr(at, end - at);
    if (line.starts_with(key)) return line.substr(key.size());
    at = end + 1;
  }
  return {};
}

}  // namespace

bool KernelRuns(std::string_view arch, std::string_view head) {
  if (!head.starts_with(ELFMAG) || head.size() < 20) return false;
  // The machine field in the file's own byte order.
  constexpr size_t kAt = offsetof(Elf64_Ehdr, e_machine);
  static_assert(kAt == offsetof(Elf32_Ehdr, e_machine));
  uint64_t machine = head[EI_DATA] == ELFDATA2MSB
                         ? uint8_t(head[kAt]) << 8 | uint8_t(head[kAt + 1])
                         : uint8_t(head[kAt + 1]) << 8 | uint8_t(head[kAt]);
  while (!arch.empty() && (arch.back() == '\n' || arch.back() == ' '))
    arch.remove_suffix(1);
  struct Kernel {
    const char* arch;
    uint64_t machine;
  } const kKernels[] = {
      {"x86_64", EM_X86_64}, {"x86_64", EM_386},      {"i386", EM_386},
      {"i686", EM_386},      {"aarch64", EM_AARCH64}, {"aarch64", EM_ARM},
      {"armv7l", EM_ARM},    {"riscv64", EM_RISCV},
  };
  for (const Kernel& k : kKernels) {
    if (arch == k.arch && machine == k.machine) return true;
  }
  return false;
}

bool BinfmtEntryTakes(std::string_view entry, std::string_view head) {
  if (!entry.starts_with("enabled\n")) return false;
  std::string magic, mask;
  std::string_view offset_text = Field(entry, "offset ");
  if (!FromHex(Field(entry, "magic "), &magic) || magic.empty()) return false;
  std::string_view mask_text = Field(entry, "mask ");
  // Without a mask line each bit of the magic counts.
  if (mask_text.empty())
    mask.assign(magic.size(), '\xff');
  else if (!FromHex(mask_text, &mask) || mask.size() != magic.size())
    return false;
  size_t offset = 0;
  // A missing offset line leaves the offset at 0.
  for (char c : offset_text) {
    if (c < '0' || c > '9') return false;
    offset = offset * 10 + size_t(c - '0');
  }
  if (offset > head.size() || magic.size() > head.size() - offset) return false;
  for (size_t i = 0; i < magic.size(); ++i) {
    // Bits that are 0 in the mask are ignored, so a mask byte of 00 accepts any value.
    if (((head[offset + i] ^ magic[i]) & mask[i]) != 0) return false;
  }
  return true;
}

ProgramHead ReadProgramHead(std::string_view head, ProgramStart* start) {
  *start = {};
  if (head.starts_with("#!")) return ReadScript(head, start);
  if (!head.starts_with(ELFMAG) || head.size() < 20)
    return ProgramHead::kUnknown;
  uint8_t elf_class = uint8_t(head[EI_CLASS]), data = uint8_t(head[EI_DATA]);
  if ((elf_class != ELFCLASS32 && elf_class != ELFCLASS64) ||
      (data != ELFDATA2LSB && data != ELFDATA2MSB))
    return ProgramHead::kUnknown;
  // Each file read in its own class and byte order: a program of another
  // machine that the kernel runs beside its own names a loader too.
  const Layout& elf = elf_class == ELFCLASS64 ? kLayout64 : kLayout32;
  uint64_t type = Field(head, 0, elf.type);
  if (type != ET_EXEC && type != ET_DYN) return ProgramHead::kUnknown;
  uint64_t table = Field(head, 0, elf.table);
  uint64_t entry = Field(head, 0, elf.entry);
  uint64_t count = Field(head, 0, elf.count);
  for (uint64_t i = 0; i < count && entry != 0; ++i) {
    uint64_t at = table + i * entry;
    if (at >= head.size()) break;
    if (Field(head, at, elf.segment) != PT_INTERP) continue;
    uint64_t offset = Field(head, at, elf.offset);
    uint64_t size = Field(head, at, elf.size);
    if (offset < head.size() && size <= head.size() - offset && size > 1)
      start->loader = head.substr(offset, size - 1);  // without its 0
    break;
  }
  bool own =
      elf_class == kClass && data == kData &&
      (kMachine < 0 || Field(head, 0, elf.machine) == uint64_t(kMachine));
  return own ? ProgramHead::kThisMachine : ProgramHead::kOtherMachine;
}

}  // namespace tovrel
