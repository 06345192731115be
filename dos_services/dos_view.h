// The DOS view of a POSIX host: drive letters mapped to host directories,
// the current drive and directory, and DOS paths resolved to host paths.
//
// Drive C: is "/" unless DOSDRIVE_C says otherwise; DOSDRIVE_X maps any
// letter X to a host directory. Inside a path "\" and "/" both separate.
// Each component is taken by its exact bytes when such an entry exists,
// else by the first entry, in byte order, that equals it when ASCII letters
// are compared without regard to case.
#ifndef TOVREL_DOS_SERVICES_DOS_VIEW_H_
#define TOVREL_DOS_SERVICES_DOS_VIEW_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel {

class DosView {
 public:
  // `drives[i]` is the host directory of drive 'A' + i, empty if unmapped;
  // `cwd` is the resolved host working directory.
  DosView(std::array<std::string, 26> drives, std::string_view cwd);

  // DOSDRIVE_A to DOSDRIVE_Z and the process's working directory.
  static DosView FromEnvironment();

  // The current directory of `drive` ('A' to 'Z', 0 for the current one):
  // "D:\mail", or "C:\" for a root. False for an unmapped drive.
  bool CurrentDirectory(char drive, std::string* out) const;

  enum class Last { kMustExist, kMayBeMissing };
  // The host path of `dos_path`. False for an unmapped drive, a component
  // with wildcards, or a component that does not exist (the last one may be
  // missing when `last` allows it, and is then taken as it stands).
  bool Resolve(std::string_view dos_path, Last last, std::string* host) const;

  // False when the path names a drive that is not mapped.
  bool DriveMapped(std::string_view dos_path) const;

 private:
  int DriveOf(std::string_view* path) const;

  std::array<std::string, 26> drives_;
  int current_drive_ = 2;
  std::vector<std::string> current_dir_;  // below the current drive's root
};

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_DOS_VIEW_H_
