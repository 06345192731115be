/*
 * Builds ELF programs as strings of bytes, ready to be written to a file and started. One is put
 * together from headers and a few bytes of code; the other is the host's own /bin/true with its
 * loader's name overwritten in place.
 */
#include "test_support/elf_programs.h"

#include <elf.h>

#include <cstdint>
#include <cstring>

#include "test_support/file_text.h"

namespace tovrel {

std::string I386Exit() {
  constexpr uint32_t kBase = 0x08048000;
  const unsigned char code[] = {0xb8, 1, 0, 0, 0, 0x31, 0xdb, 0xcd, 0x80};
  Elf32_Ehdr header = {};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS32;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_EXEC;
  header.e_machine = EM_386;
  header.e_version = EV_CURRENT;
  header.e_phoff = sizeof header;
  header.e_ehsize = sizeof header;
  header.e_phentsize = sizeof(Elf32_Phdr);
  header.e_phnum = 1;
  uint32_t size = uint32_t(sizeof header + sizeof(Elf32_Phdr) + sizeof code);
  // The code comes last: 52 bytes of header, 32 of segment and 9 of code make 93, so the entry is
  // kBase + 84.
  header.e_entry = kBase + size - uint32_t(sizeof code);
  Elf32_Phdr segment = {};
  segment.p_type = PT_LOAD;
  segment.p_vaddr = segment.p_paddr = kBase;
  segment.p_filesz = segment.p_memsz = size;
  segment.p_flags = PF_R | PF_X;
  segment.p_align = 0x1000;
  std::string program(reinterpret_cast<const char*>(&header), sizeof header);
  program.append(reinterpret_cast<const char*>(&segment), sizeof segment);
  program.append(reinterpret_cast<const char*>(code), sizeof code);
  return program;
}

std::string TrueWithLoader(const std::string& loader) {
  std::string program = ReadFileText("/bin/true");
  const std::string old = "/lib64/ld-linux-x86-64.so.2";
  // The NUL keeps a longer name that merely begins with this one from matching.
  size_t at = program.find(old + '\0');
  if (at == std::string::npos || loader.size() > old.size()) return "";
  std::string name = loader;
  // Padded to the old length, so that no later byte of the file moves.
  name.resize(old.size(), '\0');
  program.replace(at, name.size(), name);
  return program;
}

}  // namespace tovrel
