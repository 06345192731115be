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
  // What Examine tells of a file beyond its stamp: its size and the bytes
  // its blocks take (the size, unless set), its links, its attributes.
  void SetSize(std::string_view path, uint64_t size, uint64_t allocated,
               uint32_t links = 1);
  void SetAttributes(std::string_view path, bool hidden, bool read_only);
  // The file's identity as Examine tells it (0 and 0, the default: the
  // host cannot tell); searches do not tell it.
  void SetIdentity(std::string_view path, uint64_t device, uint64_t inode);
  // The file's last write, on the clock below.
  void SetWritten(std::string_view path, int64_t written_ns);
  void RemoveFile(std::string_view path);

  // Every file, "D:\DIR\NAME", directory by directory in search order.
  std::vector<std::string> Files() const;
  // Every directory, "D:\" and "D:\DIR" alike.
  std::vector<std::string> Dirs() const;
  std::optional<PackedTime> StampOf(std::string_view path) const;

  // The command processor: a refusal (naming the destination) or a status;
  // after a status of 0 the copy is made whole, unless `copy_arrives` is
  // false (nothing is made). With `cut_short` the copy, whatever its status,
  // is the source's stamp on half its size, as a full disk leaves it.
  Refusal refusal = Refusal::kNone;
  int status = 0;
  bool copy_arrives = true;
  bool cut_short = false;
  // A file that a writer holds open, as Examine tells it.
  std::string held_open;
  bool current_directory_known = true;
  // What the vetting's questions are answered with.
  DriveFacts room;
  // The room the disk really has, where `room` tells one of the drive's own
  // making (DOSBox's): a copy takes of it what it writes and is cut short
  // where it runs out, with a status of 0 as DOSBox's COPY gives; deleting
  // a file gives back the bytes that it holds. With `room_is_disk` the
  // free space that Room tells is that room, as on a disk of DOS's own.
  std::optional<uint64_t> disk;
  bool room_is_disk = false;
  ProcessorFacts processor = {.state = ProcessorFacts::State::kReady,
                              .name = "C:\\COMMAND.COM",
                              .program = "C:\\COMMAND.COM"};
  // The host's clock, which each Pause moves on (0: the host cannot tell);
  // `writer` is written to at each Pause while `writes` lasts.
  int64_t clock_ns = 0;
  std::string writer;
  int writes = 0;

  // Directories that another running program holds: ClaimDirectory refuses
  // them.
  std::vector<std::string> held;

  // One line for each call but FindNext, Print and Flush, in order:
  // "FindFirst MASK", "Delete PATH" (DeleteFound too), "Rename FROM TO",
  // "MakeDirectory PATH", "RemoveDirectory PATH", "Claim PATH",
  // "CurrentDirectory D" ("CurrentDirectory" for the current drive), "Prepare
  // TEXT, target TARGET", "Pause MS", "Run". The questions that change nothing
  // (Examine, Room, FindCommandProcessor) are not logged.
  const std::vector<std::string>& log() const { return log_; }
  // How often FindNext went on with a search begun by FindFirst(mask).
  int FindNexts(std::string_view mask) const;
  const std::string& screen() const { return screen_; }
  // The copy as PrepareCommandProcessor was handed it.
  const std::optional<CopyCommand>& prepared() const { return prepared_; }
  // Calls that break the services' rules: the command processor run
  // without the command prepared for this run, not as found, or with output
  // not yet flushed.
  const std::vector<std::string>& misuse() const { return misuse_; }

  Found FindFirst(std::string_view mask, int attributes,
                  FindRecord* record) override;
  bool FindNext(FindRecord* record) override;
  bool Delete(std::string_view path) override;
  bool DeleteFound(const FindRecord& found, std::string_view path) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool MakeDirectory(std::string_view path) override;
  bool RemoveDirectory(std::string_view path) override;
  std::unique_ptr<Claim> ClaimDirectory(std::string_view path) override;
  bool CurrentDirectory(char drive, std::string* out) override;
  void Examine(std::string_view path, PathFacts* facts) override;
  void Room(std::string_view path, DriveFacts* facts) override;
  void FindCommandProcessor(ProcessorFacts* facts) override;
  void Pause(int64_t nanoseconds) override;
  Refusal PrepareCommandProcessor(const CopyCommand& command,
                                  PreparedCommand* prepared,
                                  std::string_view* subject) override;
  int RunCommandProcessor(const ProcessorFacts& processor,
                          const PreparedCommand& prepared) override;
  void Print(std::string_view text) override;
  void Flush() override;

 private:
  struct File {
    std::string name;
    PackedTime stamp;
    bool protect = false;
    uint64_t size = 0;
    uint64_t allocated = 0;
    uint32_t links = 1;
    bool hidden = false;
    bool read_only = false;
    int64_t written_ns = 0;
    uint64_t device = 0, inode = 0;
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
  File& MustFind(std::string_view path);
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
  std::vector<std::string> misuse_;
};

}  // namespace tovrel

#endif  // TOVREL_TEST_SUPPORT_FAKE_DOS_SERVICES_H_
