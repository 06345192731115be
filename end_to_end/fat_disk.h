// FAT disks for the FreeDOS test, made and read back with mkfs.fat and
// mtools, without mounting anything.
#ifndef TOVREL_END_TO_END_FAT_DISK_H_
#define TOVREL_END_TO_END_FAT_DISK_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "end_to_end/scenarios.h"
#include "test_support/scratch_dir.h"

namespace tovrel {

// ASCII letters in capitals, as DOS keeps names.
std::string Upper(std::string text);

// Runs mkfs.fat (TOVREL_MKFS_FAT) or one of mtools (in TOVREL_MTOOLS_DIR),
// which must succeed; gives its output. mtools keep DOS stamps as local
// time: UTC makes them the rows' own.
std::string FatTool(std::vector<std::string> argv);

// A FAT file system that mtools reach as "-i <image>@@<offset>".
struct Fat {
  std::string image;
  size_t offset = 0;
  std::string At() const;
};

// A hard disk of `sectors` with one active FAT12 partition (sfdisk,
// TOVREL_SFDISK), its master boot record's code from `mbr` (none: the
// disk does not boot), its boot sector's code from `boot_sector` (none:
// mkfs.fat's own). The partition table is consistent with the geometry
// that the BIOS guesses from it when the disk is a cylinder of 255 heads
// of 63 sectors, or a multiple, or less.
Fat MakeHardDisk(const std::filesystem::path& image, uint32_t sectors,
                 const std::string& mbr, const std::string& boot_sector);

// Puts a row's entries below a directory ("::/T/5", "::/") of a disk, with
// their stamps and attributes, in the order given.
class TreeWriter {
 public:
  explicit TreeWriter(Fat fat) : fat_(fat) {}
  void Put(const std::string& root, const std::vector<Entry>& entries);

 private:
  void MakeDirs(const std::string& dir);
  void KeepShortName(const std::string& at);

  Fat fat_;
  ScratchDir host_;
  std::set<std::string> made_;
};

// Copies what the directory `from` ("::/T", "::/") of `fat` holds to the
// host directory `to`, every name in capitals as DOS shows it, with its
// stamp; gives each file's attributes ("R", "HS") by its path below
// `from`.
std::map<std::string, std::string> ReadBack(const Fat& fat,
                                            const std::string& from,
                                            const std::filesystem::path& to);

}  // namespace tovrel

#endif  // TOVREL_END_TO_END_FAT_DISK_H_
