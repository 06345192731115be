// The DOS view of a POSIX host: drive letters mapped to host directories,
// the current drive and directory, and DOS paths resolved to host paths.
//
// Drive C: is "/" unless DOSDRIVE_C says otherwise; DOSDRIVE_X maps any
// letter X to a host directory. Inside a path "\" and "/" both separate.
// As DOS does, the text of the path is tidied before anything is looked
// up: "." goes, ".." takes away the name before it, and each name loses
// its trailing dots and blanks. Each name is then taken by its exact bytes
// when such an entry exists, else by the first entry, in byte order, that
// equals it when ASCII letters are compared without regard to case.
//
// A view keeps the last directory it resolved, so one view serves one
// thread at a time.
#ifndef TOVREL_HOSTS_DOS_VIEW_H_
#define TOVREL_HOSTS_DOS_VIEW_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/dir_cache.h"

namespace tovrel {

class DosView {
 public:
  // `drives[i]` is the host directory of drive 'A' + i, empty if unmapped;
  // `cwd` is the resolved host working directory, empty when unknown.
  DosView(std::array<std::string, 26> drives, std::string_view cwd);

  // DOSDRIVE_A to DOSDRIVE_Z, those that name existing directories, and the
  // process's working directory.
  static DosView FromEnvironment();

  // The current directory of `drive` ('A' to 'Z', 0 for the current one):
  // "D:\mail", or "C:\" for a root. False for an unmapped drive, and for the
  // current drive when the working directory has no DOS name.
  bool CurrentDirectory(char drive, std::string* out) const;

  enum class Last { kMustExist, kMayBeMissing };
  // The host path of `dos_path`. False for an unmapped drive, a path
  // relative to a current directory that has no DOS name, a name with
  // wildcards or of dots and blanks only ("..."), or a name that does not
  // exist (the last one may be missing when `last` allows it, and is then
  // taken as typed, less its trailing dots and blanks).
  bool Resolve(std::string_view dos_path, Last last, std::string* host) const;

  // Tells the view that `name` has no entry in the host directory
  // `host_dir`, as `mark` showed it before it was looked for: a search
  // that went through the name's spellings found none.
  void NoteMissing(const DirCache::Mark& mark, const std::string& host_dir,
                   const std::string& name) const;

  // False when the path names a drive that is not mapped.
  bool DriveMapped(std::string_view dos_path) const;

  // Whether `dos_path` is relative to a current directory that has no DOS
  // name, so that it names nothing.
  bool LacksCurrentDirectory(std::string_view dos_path) const;

 private:
  int DriveOf(std::string_view* path) const;

  std::array<std::string, 26> drives_;
  int current_drive_ = 2;
  bool has_current_dir_ = true;
  std::vector<std::string> current_dir_;  // below the current drive's root
  mutable DirCache cache_;
};

}  // namespace tovrel

#endif  // TOVREL_HOSTS_DOS_VIEW_H_
