/*
 * Classifies a program from its first bytes alone, without touching the file system.
 * ReadProgramHead splits scripts from ELF files, compares an ELF head with the constants of the
 * running build, and walks the program headers for the loader's path. KernelRuns and
 * BinfmtEntryTakes give second opinions on the same head, from the kernel's machine name and from
 * a binfmt_misc entry's text. Offsets read from the head are checked against its length before
 * they are used.
 */
#include "hosts/program_header.h"

#include <cstdint>

namespace tovrel {

namespace {

// The running program's own ELF class, byte order and machine.
constexpr uint8_t kClass = sizeof(void*) == 8 ? 2 : 1;
// ELF writes 1 for little-endian and 2 for big-endian.
constexpr uint8_t kData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 1 : 2;
#if defined(__x86_64__)
constexpr int kMachine = 62;
#elif defined(__i386__)
constexpr int kMachine = 3;
#elif defined(__aarch64__)
constexpr int kMachine = 183;
#elif defined(__arm__)
constexpr int kMachine = 40;
#elif defined(__riscv)
constexpr int kMachine = 243;
#else
constexpr int kMachine = -1;  // not checked
#endif

// An unsigned field of `size` bytes at `at`, in the file's byte order; 0
// beyond the head.
uint64_t Field(std::string_view head, size_t at, size_t size) {
  // Testing the offset first keeps the subtraction from wrapping; at + size could wrap for a huge
  // offset taken from the file.
  if (at > head.size() || size > head.size() - at) return 0;
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    // Takes the most significant byte first. In a little-endian file the bytes 3e 00 at offset 18
    // are read as 00, then 3e, which gives 62.
    size_t byte = kData == 1 ? at + size - 1 - i : at + i;
    value = value << 8 | uint8_t(head[byte]);
  }
  return value;
}

ProgramHead ReadScript(std::string_view head, std::string* loader) {
  size_t start = head.find_first_not_of(" \t", 2);
  if (start == head.npos) return ProgramHead::kUnknown;
  size_t end = head.find_first_of(" \t\n", start);
  // The kernel takes no line that the head does not end.
  if (end == head.npos) return ProgramHead::kUnknown;
  *loader = head.substr(start, end - start);
  // For "#!\n" start and end are both 2, so the loader is empty and the script is refused, as is
  // an interpreter without a leading slash.
  return loader->empty() || (*loader)[0] != '/' ? ProgramHead::kUnknown
                                                : ProgramHead::kScript;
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
  // The literal is split because the E would otherwise be read as another digit of the hex escape.
  // The 20 bytes reach just past the machine field.
  if (!head.starts_with("\x7f"
                        "ELF") ||
      head.size() < 20)
    return false;
  // The machine field in the file's own byte order.
  uint64_t machine = head[5] == 2 ? uint8_t(head[18]) << 8 | uint8_t(head[19])
                                  : uint8_t(head[19]) << 8 | uint8_t(head[18]);
  // The text read from /proc ends with a newline, which would spoil the comparison below.
  while (!arch.empty() && (arch.back() == '\n' || arch.back() == ' '))
    arch.remove_suffix(1);
  // A kernel has one row for each machine it runs, so x86_64 is listed with both 62 and 3. An arch
  // without a row runs nothing here.
  struct Kernel {
    const char* arch;
    uint64_t machine;
  } const kKernels[] = {
      {"x86_64", 62},   {"x86_64", 3},   {"i386", 3},    {"i686", 3},
      {"aarch64", 183}, {"aarch64", 40}, {"armv7l", 40}, {"riscv64", 243},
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

ProgramHead ReadProgramHead(std::string_view head, std::string* loader) {
  loader->clear();
  if (head.starts_with("#!")) return ReadScript(head, loader);
  if (!head.starts_with("\x7f"
                        "ELF") ||
      head.size() < 20)
    return ProgramHead::kUnknown;
  // This comes before the other fields, because Field reads in this program's byte order and the
  // offsets below depend on its class.
  if (uint8_t(head[4]) != kClass || uint8_t(head[5]) != kData)
    return ProgramHead::kOtherMachine;
  uint64_t type = Field(head, 16, 2);
  if (type != 2 && type != 3) return ProgramHead::kUnknown;  // exec, dyn
  if (kMachine >= 0 && Field(head, 18, 2) != uint64_t(kMachine))
    return ProgramHead::kOtherMachine;
  bool wide = kClass == 2;
  uint64_t table = Field(head, wide ? 32 : 28, wide ? 8 : 4);
  uint64_t entry = Field(head, wide ? 54 : 42, 2);
  uint64_t count = Field(head, wide ? 56 : 44, 2);
  // An entry size of 0 would look at the same place count times.
  for (uint64_t i = 0; i < count && entry != 0; ++i) {
    uint64_t at = table + i * entry;
    // Headers beyond the head are not searched; the program still counts as one for this machine,
    // with no loader known.
    if (at >= head.size()) break;
    if (Field(head, at, 4) != 3) continue;  // PT_INTERP
    uint64_t offset = Field(head, at + (wide ? 8 : 4), wide ? 8 : 4);
    uint64_t size = Field(head, at + (wide ? 32 : 16), wide ? 8 : 4);
    // The stored size counts the closing 0: a path of 27 characters has size 28.
    if (offset < head.size() && size <= head.size() - offset && size > 1)
      *loader = head.substr(offset, size - 1);  // without its 0
    break;
  }
  return ProgramHead::kThisMachine;
}

}  // namespace tovrel
