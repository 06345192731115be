// The DOS view of a POSIX host: drive letters mapped to host directories,
// the current drive and directory, and DOS paths resolved to host paths.
//
// Drive C: is "/" unless DOSDRIVE_C says otherwise; DOSDRIVE_X maps any
// letter X to a host directory. Inside a path "\" and "/" both separate.
// Each component is taken by its exact bytes when such an entry exists,
// else by the first entry, in byte order, that equals it when ASCII letters
// are compared without regard to case.
//
// A view keeps the last directory it resolved, so one view serves one
// thread at a time.
#ifndef TOVREL_DOS_SERVICES_DOS_VIEW_H_
#define TOVREL_DOS_SERVICES_DOS_VIEW_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // relative to a current directory that has no DOS name, a component with
  // wildcards, "." or ".." after something that is not a directory, or a
  // component that does not exist (the last one may be missing when `last`
  // allows it, and is then taken as it stands).
  bool Resolve(std::string_view dos_path, Last last, std::string* host) const;

  // False when the path names a drive that is not mapped.
  bool DriveMapped(std::string_view dos_path) const;

 private:
  int DriveOf(std::string_view* path) const;

  // One name looked up on the way to a directory, and what the directory
  // it was looked up in was like then.
  struct Step {
    std::string dir;  // host path of the directory looked in
    uint64_t dev = 0, ino = 0;
    int64_t ctime_sec = 0, ctime_nsec = 0;
    std::string typed;   // the name as typed
    bool exact = false;  // found by its exact bytes
  };
  // The last directory resolved, component by component: a run names the
  // same one for each file it checks and deletes, and a name typed in
  // another case than the host's costs a read of the whole directory that
  // holds it.
  struct DirCache {
    int drive = -1;
    bool relative = false;
    std::vector<std::string> parts;  // the host names of its components
    std::vector<Step> steps;         // how each was typed and found
  };
  bool StepStillHolds(const Step& step) const;
  // How many of the leading components of `typed` the cache still
  // resolves; their host names are appended to `parts`.
  size_t FromCache(int drive, bool relative, const std::string& root,
                   const std::vector<std::string_view>& typed,
                   std::vector<std::string>* parts) const;

  std::array<std::string, 26> drives_;
  int current_drive_ = 2;
  bool has_current_dir_ = true;
  std::vector<std::string> current_dir_;  // below the current drive's root
  mutable DirCache cache_;
};

}  // namespace tovrel

#endif  // TOVREL_DOS_SERVICES_DOS_VIEW_H_
