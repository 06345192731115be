// A DOS machine held in memory, for tests of the driver without a host:
// drives with directories and files, the stamps and the search order that
// the test gives them, and a command processor whose answers the test
// sets. Paths read as on DOS: without regard to case, "/" separating as
// "\" does, on the current drive when they name none, and from that drive's
// current directory when they do not begin with a separator.
#ifndef TOVREL_TEST_SUPPORT_FAKE_DOS_SERVICES_H_
#define TOVREL_TEST_SUPPORT_FAKE_DOS_SERVICES_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos_rules/dos_services.h"
#include "dos_rules/packed_time.h"

namespace tovrel {

// The packed stamp of a date and time; odd seconds round down.
PackedTime DosStamp(int year, int month, int day, int hour = 0, int minute = 0,
                    int second = 0);

class FakeDosServices : public DosServices {
 public:
  // Drive C: is current; every drive's current directory is its root.
  FakeDosServices();

  // Full paths, "D:\DIR\NAME"; the directories on the way are made. A
  // search returns the files of a directory in the order they were added;
  // one added again keeps its place and takes the new stamp.
  void AddFile(std::string_view path, PackedTime stamp);
  // Returns the directory's path in full, as the searches name it.
  std::string AddDir(std::string_view path);
  // Makes the drive of `path` current and `path` its current directory.
  void SetCurrentDirectory(std::string_view path);
  // A directory that exists but may not be listed.
  void Deny(std::string_view dir);
  // A file that Delete refuses, as DOS refuses a read-only one.
  void Protect(std::string_view path);

  // Every file, "D:\DIR\NAME", directory by directory in search order.
  std::vector<std::string> Files() const;
  std::optional<PackedTime> StampOf(std::string_view path) const;

  // The command processor: a refusal (the `why` line) or a status; after a
  // status of 0 the copy is made, and CopyArrived says so, unless
  // `copy_arrives` is false.
  std::string refusal;
  int status = 0;
  bool copy_arrives = true;
  bool current_directory_known = true;

  // One line for each call but FindNext, Print and Flush, in order:
  // "FindFirst MASK", "Delete PATH", "CurrentDirectory D" ("CurrentDirectory"
  // for the current drive), "Prepare TEXT, target TARGET", "Run",
  // "CopyArrived".
  const std::vector<std::string>& log() const { return log_; }
  // How often FindNext went on with a search begun by FindFirst(mask).
  int FindNexts(std::string_view mask) const;
  const std::string& screen() const { return screen_; }
  // The copy as PrepareCommandProcessor was handed it.
  const std::optional<CopyCommand>& prepared() const { return prepared_; }
  // Calls out of the order that the services are to be called in: the
  // command processor run without a prepared command or with output not yet
  // flushed, CopyArrived asked after a status other than 0.
  const std::vector<std::string>& misuse() const { return misuse_; }

  Found FindFirst(std::string_view mask, int attributes,
                  FindRecord* record) override;
  bool FindNext(FindRecord* record) override;
  bool Delete(std::string_view path) override;
  bool CurrentDirectory(char drive, std::string* out) override;
  bool PrepareCommandProcessor(const CopyCommand& command,
                               std::string* why) override;
  int RunCommandProcessor() override;
  bool CopyArrived(std::string_view* target) override;
  void Print(std::string_view text) override;
  void Flush() override;

 private:
  struct File {
    std::string name;
    PackedTime stamp;
    bool protect = false;
  };
  struct Dir {
    std::vector<File> files;
    bool denied = false;
  };

  // The directory that `path` names its last part in ("D:\", "D:\MAIL"),
  // and that part. False for a drive that is no letter, an empty part
  // before the last, or ".." above a root.
  bool Locate(std::string_view path, std::string* dir, std::string* name) const;
  File* FindFile(std::string_view path);
  const File* FindFile(std::string_view path) const;
  void MakeDirs(const std::string& dir);

  std::map<std::string, Dir> dirs_;
  char current_drive_ = 'C';
  std::map<char, std::vector<std::string>> current_dirs_;
  std::vector<std::string> log_;
  std::map<std::string, int> find_nexts_;
  std::string screen_;
  size_t flushed_ = 0;
  std::optional<CopyCommand> prepared_;
  bool ready_ = false;
  int last_status_ = -1;
  bool arrived_ = false;
  std::vector<std::string> misuse_;
};

}  // namespace tovrel

#endif  // TOVREL_TEST_SUPPORT_FAKE_DOS_SERVICES_H_
