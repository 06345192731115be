/*
 * Builds FAT images as plain host files and reads them back by running outside tools on them.
 * MakeHardDisk joins a partition table and a file system into one image and returns a Fat with the
 * partition's byte offset, which TreeWriter and ReadBack hand to mtools through At(). TreeWriter
 * makes directories and files with those tools and, between their runs, patches short names
 * straight into the image. ReadBack takes the tree out again and reports attributes, with names
 * folded by Upper on both sides. Failures surface as exceptions.
 */
#include "end_to_end/fat_disk.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "test_support/file_text.h"
#include "test_support/run_program.h"

namespace tovrel {

namespace fs = std::filesystem;

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string FatTool(std::vector<std::string> argv) {
  // The caller gives a bare tool name first, so argv must not be empty; it becomes a full path
  // here.
  argv[0] = argv[0] == "mkfs.fat"
                ? RequiredEnv("TOVREL_MKFS_FAT")
                : RequiredEnv("TOVREL_MTOOLS_DIR") + "/" + argv[0];
  ProgramResult r =
      RunProgram(argv, "/", {{"MTOOLS_SKIP_CHECK", "1"}, {"TZ", "UTC"}}, 120);
  if (r.exit_code != 0) {
    std::string line;
    for (const std::string& arg : argv) line += arg + " ";
    throw std::runtime_error(line + "failed: " + r.err);
  }
  return r.out;
}

std::string Fat::At() const {
  // Offset 0 means the file system fills the image; a partition at sector 63 gives "IMAGE@@32256".
  return offset ? image + "@@" + std::to_string(offset) : image;
}

Fat MakeHardDisk(const fs::path& image, uint32_t sectors,
                 const std::string& mbr, const std::string& boot_sector) {
  // sfdisk writes the table: one active FAT12 partition from the second
  // track to the end.
  fs::remove(image);
  // Widened before multiplying, since 32 bits would overflow from 8388608 sectors (4 GiB) on.
  WriteFileText(image, std::string(size_t(sectors) * 512, '\0'));
  fs::path script = image.string() + ".sfdisk";
  WriteFileText(script,
                "label: dos\nlabel-id: 0x12345678\nunit: sectors\n"
                "start=63, type=1, bootable\n");
  // The shell is there for the input redirection; the paths arrive as $0, $1 and $2, so spaces or
  // quotes in them are not parsed.
  ProgramResult r = RunProgram(
      {"/bin/sh", "-c", "exec \"$0\" --quiet --wipe never \"$1\" <\"$2\"",
       RequiredEnv("TOVREL_SFDISK"), image, script},
      "/", {}, 120);
  fs::remove(script);
  if (r.exit_code != 0) throw std::runtime_error("sfdisk failed: " + r.err);

  // The BIOS takes the disk's geometry from the table's last head and
  // sector (qemu guesses it so), and the boot sector must use the same.
  std::string disk = ReadFileText(image);
  // Through uint8_t first, or a signed char such as 0xFE would widen to 0xFFFFFFFE.
  auto byte = [&](size_t at) { return uint32_t(uint8_t(disk[at])); };
  auto word = [&](size_t at) {
    return byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 |
           byte(at + 3) << 24;
  };
  // Fields of the first table entry, at 0x1be: first sector, sector count, then the end's head and
  // sector. Heads count from 0, hence the 1 added; the sector's upper two bits belong to the
  // cylinder. End bytes 0xFE and 0xFF give 255 heads of 63 sectors.
  const uint32_t start = word(0x1c6), count = word(0x1ca);
  const uint32_t heads = byte(0x1c3) + 1, track = byte(0x1c4) & 63;
  fs::path part = image.string() + ".part";
  fs::remove(part);
  // mkfs.fat counts in blocks of 1024 bytes, so an odd last sector stays outside the file system.
  FatTool({"mkfs.fat", "-C", part, "-F", "12", "-h", std::to_string(start),
           "-g", std::to_string(heads) + "/" + std::to_string(track), "-D",
           "0x80", "-i", "12345678", std::to_string(count / 2)});
  std::string fat = ReadFileText(part);
  fs::remove(part);
  if (!boot_sector.empty()) {
    // The jump and the code, around mkfs.fat's parameter block.
    std::string code = ReadFileText(boot_sector);
    fat.replace(0, 3, code, 0, 3);
    // The code must be a full 512 bytes: a shorter one would shrink `fat` and shift everything
    // behind the boot sector.
    fat.replace(0x3e, 0x200 - 0x3e, code, 0x3e, 0x200 - 0x3e);
  }
  disk.replace(size_t(start) * 512, fat.size(), fat);
  // The boot code ends where the disk's signature begins.
  if (!mbr.empty()) disk.replace(0, 440, ReadFileText(mbr), 0, 440);
  WriteFileText(image, disk);
  return {image, size_t(start) * 512};
}

void TreeWriter::Put(const std::string& root,
                     const std::vector<Entry>& entries) {
  MakeDirs(root);
  for (const Entry& e : entries) {
    std::string at = (root.ends_with('/') ? root : root + "/") + e.path;
    if (e.kind == Kind::kDir) {
      MakeDirs(at);
      continue;
    }
    MakeDirs(fs::path(at).parent_path());
    host_.WriteFile("f", e.contents, e.mtime);
    FatTool({"mcopy", "-m", "-o", "-i", fat_.At(), host_ / "f", at});
    // Before any attribute is set, because mdir without -a leaves hidden entries out and the alias
    // would not be found.
    KeepShortName(at);
    const char* attribute = e.kind == Kind::kReadOnly ? "+r"
                            : e.kind == Kind::kHidden ? "+h"
                            : e.kind == Kind::kSystem ? "+s"
                                                      : nullptr;
    if (e.kind != Kind::kFile && attribute == nullptr)
      throw std::invalid_argument("no FAT entry is like " + e.path);
    if (attribute) FatTool({"mattrib", "-i", fat_.At(), attribute, at});
  }
}

namespace {

// The 8.3 entry name ("AUX     282") that `name` spells, or "".
std::string EntryName(const std::string& name) {
  std::string upper = Upper(name);
  size_t dot = upper.find('.');
  std::string base = upper.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : upper.substr(dot + 1);
  // These checks also keep the padding counts below from wrapping around. "aux.282" passes and
  // becomes "AUX", five spaces, "282"; a name with two dots does not.
  if (base.empty() || base.size() > 8 || ext.size() > 3 ||
      ext.find('.') != std::string::npos ||
      upper.find_first_of(" \"*+,/:;<=>?[]|") != std::string::npos)
    return "";
  return base + std::string(8 - base.size(), ' ') + ext +
         std::string(3 - ext.size(), ' ');
}

}  // namespace

// mtools give a name that DOS keeps for a device (AUX.282) an alias of
// its own (AUX~1.282); a disk written elsewhere may hold the name itself,
// so the entry is given it back.
void TreeWriter::KeepShortName(const std::string& at) {
  std::string name = fs::path(at).filename();
  std::string wanted = EntryName(name);
  if (wanted.empty()) return;
  std::istringstream listing(
      FatTool({"mdir", "-i", fat_.At(), fs::path(at).parent_path()}));
  std::string alias;
  for (std::string line; std::getline(listing, line);) {
    // mdir ends a line with the long name if the entry has one; the two spaces stop a longer name
    // with the same ending from matching.
    if (!line.ends_with("  " + name) || line.size() < 12) continue;
    std::string base = line.substr(0, 8), ext = line.substr(9, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    alias = base + std::string(8 - base.size(), ' ') + ext +
            std::string(3 - ext.size(), ' ');
  }
  if (alias.empty() || alias == wanted) return;
  std::string image = ReadFileText(fat_.image);
  size_t found = std::string::npos;
  for (size_t at_byte = image.find(alias, fat_.offset);
       at_byte != std::string::npos; at_byte = image.find(alias, at_byte + 1)) {
    // Directory entries lie at multiples of 32 bytes from the file system's start; other matches
    // are file data. A second aligned match, even in another directory, is ambiguous and throws.
    if ((at_byte - fat_.offset) % 32 != 0) continue;
    if (found != std::string::npos)
      throw std::runtime_error("two entries named " + alias);
    found = at_byte;
  }
  if (found == std::string::npos)
    throw std::runtime_error("no entry named " + alias);
  // Opened for reading too, as writing alone would truncate the image. Only the 11 name bytes
  // change, and the stream closes on return, before the next tool reads the image.
  std::fstream out(fat_.image, std::ios::in | std::ios::out | std::ios::binary);
  out.seekp(std::streamoff(found));
  out.write(wanted.data(), std::streamsize(wanted.size()));
}

void TreeWriter::MakeDirs(const std::string& dir) {
  // Capitals, since FAT takes "::/t" and "::/T" for one directory. Only directories this writer
  // made are known here.
  if (dir == "::/" || dir == "::" || dir.empty() || made_.contains(Upper(dir)))
    return;
  // Parents first: "::/T/5" makes "::/T", then itself.
  MakeDirs(fs::path(dir).parent_path());
  FatTool({"mmd", "-i", fat_.At(), dir});
  made_.insert(Upper(dir));
}

std::map<std::string, std::string> ReadBack(const Fat& fat,
                                            const std::string& from,
                                            const fs::path& to) {
  fs::create_directories(to);
  std::string prefix = from.ends_with('/') ? from : from + "/";
  FatTool({"mcopy", "-s", "-m", "-n", "-i", fat.At(), prefix + "*", to});
  // Listed in full before renaming, which would disturb a running iteration.
  std::vector<fs::path> all;
  for (const auto& e : fs::recursive_directory_iterator(to))
    all.push_back(e.path());
  // Deepest first, so that a directory is renamed after what it holds.
  std::sort(all.begin(), all.end(),
            [](const fs::path& a, const fs::path& b) { return a > b; });
  for (const fs::path& p : all) {
    fs::path upper = p.parent_path() / Upper(p.filename());
    if (upper != p) fs::rename(p, upper);
  }
  std::map<std::string, std::string> attributes;
  std::istringstream lines(FatTool({"mattrib", "-/", "-i", fat.At(), from}));
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find("::/");
    if (at == std::string::npos) continue;
    std::string path = Upper(line.substr(at));
    // Drops what lies outside `from`, and `from` itself.
    if (!path.starts_with(Upper(prefix))) continue;
    std::string flags;
    for (char c : line.substr(0, at))
      if (c == 'R' || c == 'H' || c == 'S') flags += c;
    std::sort(flags.begin(), flags.end());
    // Upper keeps lengths, so the prefix can be cut by size: below "::/T", "::/T/5/X.1" is filed
    // as "5/X.1". A file without R, H or S gets "".
    attributes[path.substr(prefix.size())] = flags;
  }
  return attributes;
}

}  // namespace tovrel
