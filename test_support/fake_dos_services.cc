/*
 * Keeps the machine in a sorted map from full directory paths to file lists. Locate turns a path
 * into such a key and an upper-case last part, and the calls that look up files or directories go
 * through it. A search copies its matches when it begins and FindNext then walks the copy. A run
 * of the command processor follows PrepareCommandProcessor, which keeps the command that
 * RunCommandProcessor later carries out on the same lists. Calls out of order are noted in misuse_
 * and do not stop the run.
 */
#include "test_support/fake_dos_services.h"

#include <algorithm>
#include <stdexcept>

#include "dos_rules/dos_name.h"
#include "dos_rules/dos_path.h"

namespace tovrel {

namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  DosUpperInPlace(&upper);
  return upper;
}

// Makes the keys of dirs_: a root keeps its separator, "D:\", while other directories end without
// one, "D:\A\B". A key spelt otherwise would name a second directory.
std::string DirPath(char drive, const std::vector<std::string>& parts) {
  std::string path = {drive, ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) path += '\\';
    path += parts[i];
  }
  return path;
}

// The matches of one search, taken when it begins.
class FakeSearch : public SearchState {
 public:
  struct Match {
    std::string name;
    PackedTime stamp;
    bool read_only;
  };
  std::vector<Match> matches;
  size_t next = 0;
  std::string mask;
};

// Hands out the next match and steps past it. With no search or none left it returns false and
// leaves the record as it was. The cast relies on the record's search having come from FindFirst
// below.
bool FillNext(FindRecord* record) {
  auto* search = static_cast<FakeSearch*>(record->search.get());
  if (search == nullptr || search->next == search->matches.size()) return false;
  const FakeSearch::Match& match = search->matches[search->next++];
  record->date = match.stamp.date;
  record->time = match.stamp.time;
  record->read_only = match.read_only;
  std::string_view name = match.name;
  // The copy writes no terminator, so the next line adds it.
  name.copy(record->name, kMaxDosName);
  record->name[name.size()] = '\0';
  return true;
}

}  // namespace

PackedTime DosStamp(int year, int month, int day, int hour, int minute,
                    int second) {
  // 5 March 1994, 13:30:07 packs as 14 << 9 | 3 << 5 | 5 = 0x1C65 and 13 << 11 | 30 << 5 | 3 =
  // 0x6BC3; the seconds read back as 6.
  PackedTime stamp;
  stamp.date = uint16_t((year - 1980) << 9 | month << 5 | day);
  stamp.time = uint16_t(hour << 11 | minute << 5 | second / 2);
  return stamp;
}

FakeDosServices::FakeDosServices() {
  // An entry for every letter, since Locate and CurrentDirectory read this map with at(), which
  // throws on a missing key.
  for (char drive = 'A'; drive <= 'Z'; ++drive) current_dirs_[drive] = {};
  dirs_[DirPath('C', {})];
}

// Works on the text alone: whether the directory exists is for the caller to check. With C:\A
// current, "b\c.txt" gives "C:\A\B" and "C.TXT".
bool FakeDosServices::Locate(std::string_view path, std::string* dir,
                             std::string* name) const {
  char drive = current_drive_;
  if (HasDrivePrefix(path)) {
    drive = DosUpper(path[0]);
    if (drive < 'A' || drive > 'Z') return false;
    path.remove_prefix(2);
  }
  std::vector<std::string> parts;
  // "D:X" starts from D:'s own current directory, "D:\X" from its root.
  if (!path.empty() && IsDosSeparator(path[0]))
    path.remove_prefix(1);
  else
    parts = current_dirs_.at(drive);
  while (true) {
    size_t cut = 0;
    while (cut < path.size() && !IsDosSeparator(path[cut])) ++cut;
    std::string part = Upper(path.substr(0, cut));
    // The last part is returned before the checks below, so "C:\A\" succeeds with the directory
    // "C:\A" and an empty name.
    if (cut == path.size()) {
      *dir = DirPath(drive, parts);
      *name = part;
      return true;
    }
    path.remove_prefix(cut + 1);
    // A doubled separator, as in "A\\B".
    if (part.empty()) return false;
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (part != ".") {
      parts.push_back(part);
    }
  }
}

void FakeDosServices::MakeDirs(const std::string& dir) {
  // "D:\A\B" makes "D:\", "D:\A" and "D:\A\B".
  dirs_[dir.substr(0, 3)];
  // Each cut stops before a separator, which gives keys without a trailing one. For a root, i
  // equals the size at once and names the same entry again; existing entries keep their files.
  for (size_t i = 3; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '\\') dirs_[dir.substr(0, i)];
  }
}

void FakeDosServices::AddFile(std::string_view path, PackedTime stamp) {
  std::string dir, name;
  if (!HasDrivePrefix(path) || !Locate(path, &dir, &name) ||
      !IsValidDosName(name))
    throw std::invalid_argument("not a full DOS file path: " +
                                std::string(path));
  MakeDirs(dir);
  // Only the stamp changes: size, attributes and place in the list stay.
  if (File* file = FindFile(path)) {
    file->stamp = stamp;
    return;
  }
  dirs_[dir].files.push_back({name, stamp});
}

std::string FakeDosServices::AddDir(std::string_view path) {
  std::string dir, name;
  if (!HasDrivePrefix(path) || !Locate(path, &dir, &name))
    throw std::invalid_argument("not a full DOS path: " + std::string(path));
  // The name is empty for a root or a path that ends in a separator; the directory is then `dir`
  // itself.
  std::string full = name.empty() ? dir : JoinPath(dir, name);
  MakeDirs(full);
  return full;
}

void FakeDosServices::SetCurrentDirectory(std::string_view path) {
  std::string full = AddDir(path);
  current_drive_ = full[0];
  // Takes the full path apart again for Locate: "D:\A\B" becomes "A" and "B", and a root leaves
  // the list empty.
  std::vector<std::string>& parts = current_dirs_[current_drive_];
  parts.clear();
  for (size_t i = 3; i < full.size();) {
    size_t cut = full.find('\\', i);
    if (cut == std::string::npos) cut = full.size();
    parts.push_back(full.substr(i, cut - i));
    i = cut + 1;
  }
}

// Makes the directory if need be. FindFirst then answers kDenied, while Examine still tells of a
// directory.
void FakeDosServices::Deny(std::string_view path) {
  dirs_[AddDir(path)].denied = true;
}

// Throws, so that a misspelt path in a test shows at once. The reference points into the
// directory's vector and must not be used after files are added there or erased.
FakeDosServices::File& FakeDosServices::MustFind(std::string_view path) {
  File* file = FindFile(path);
  if (file == nullptr)
    throw std::invalid_argument("no such file: " + std::string(path));
  return *file;
}

// Makes Delete refuse and searches report the file read-only; Examine tells only the attribute set
// by SetAttributes.
void FakeDosServices::Protect(std::string_view path) {
  MustFind(path).protect = true;
}

void FakeDosServices::SetSize(std::string_view path, uint64_t size,
                              uint64_t allocated, uint32_t links) {
  File& file = MustFind(path);
  file.size = size;
  file.allocated = allocated;
  file.links = links;
}

void FakeDosServices::SetAttributes(std::string_view path, bool hidden,
                                    bool read_only) {
  File& file = MustFind(path);
  file.hidden = hidden;
  file.read_only = read_only;
}

// Acts for the test, not the driver: it is not logged, heeds no protection and gives nothing back
// to `disk`.
void FakeDosServices::RemoveFile(std::string_view path) {
  std::string dir, name;
  const File& file = MustFind(path);
  Locate(path, &dir, &name);
  std::vector<File>& files = dirs_[dir].files;
  // `file` is an element of this very vector, so the difference of the addresses is its index.
  files.erase(files.begin() + (&file - files.data()));
}

void FakeDosServices::SetIdentity(std::string_view path, uint64_t device,
                                  uint64_t inode) {
  File& file = MustFind(path);
  file.device = device;
  file.inode = inode;
}

void FakeDosServices::SetWritten(std::string_view path, int64_t written_ns) {
  MustFind(path).written_ns = written_ns;
}

FakeDosServices::File* FakeDosServices::FindFile(std::string_view path) {
  const FakeDosServices* self = this;
  return const_cast<File*>(self->FindFile(path));
}

// The pointer holds only until the directory's list of files changes.
const FakeDosServices::File* FakeDosServices::FindFile(
    std::string_view path) const {
  std::string dir, name;
  if (!Locate(path, &dir, &name)) return nullptr;
  auto it = dirs_.find(dir);
  if (it == dirs_.end()) return nullptr;
  for (const File& file : it->second.files) {
    if (DosEqualNoCase(file.name, name)) return &file;
  }
  return nullptr;
}

std::vector<std::string> FakeDosServices::Files() const {
  std::vector<std::string> files;
  // Directories come in the map's order, by path; files in the order of their list.
  for (const auto& [dir, contents] : dirs_) {
    for (const File& file : contents.files)
      files.push_back(JoinPath(dir, file.name));
  }
  return files;
}

std::optional<PackedTime> FakeDosServices::StampOf(
    std::string_view path) const {
  const File* file = FindFile(path);
  if (file == nullptr) return std::nullopt;
  return file->stamp;
}

Found FakeDosServices::FindFirst(std::string_view mask, int attributes,
                                 FindRecord* record) {
  log_.push_back("FindFirst " + std::string(mask));
  // Dropped first, so that after a search that fails early FindNext finds nothing to go on with.
  record->search.reset();
  std::string dir, pattern_text;
  DosTemplate pattern;
  // Only searches with attributes of 0 are answered.
  if (attributes != 0 || !Locate(mask, &dir, &pattern_text) ||
      !pattern.Parse(pattern_text))
    return Found::kNone;
  auto it = dirs_.find(dir);
  if (it == dirs_.end()) return Found::kNone;
  if (it->second.denied) return Found::kDenied;
  auto search = std::make_unique<FakeSearch>();
  search->mask = mask;
  // The matches are copied, so a file deleted or renamed during the search is still returned, and
  // one added meanwhile is not.
  for (const File& file : it->second.files) {
    if (pattern.Matches(file.name) && !file.hidden)
      search->matches.push_back(
          {file.name, file.stamp, file.protect || file.read_only});
  }
  record->search = std::move(search);
  return FillNext(record) ? Found::kMatch : Found::kNone;
}

// The call that finds nothing more counts too: three matches read to the end make three calls, as
// FindFirst gave the first match. A record without a search is not counted.
bool FakeDosServices::FindNext(FindRecord* record) {
  if (auto* search = static_cast<FakeSearch*>(record->search.get()))
    ++find_nexts_[search->mask];
  return FillNext(record);
}

int FakeDosServices::FindNexts(std::string_view mask) const {
  auto it = find_nexts_.find(std::string(mask));
  return it == find_nexts_.end() ? 0 : it->second;
}

bool FakeDosServices::Delete(std::string_view path) {
  // Logged before any check, so refused calls show in the log as well.
  log_.push_back("Delete " + std::string(path));
  std::string dir, name;
  const File* file = FindFile(path);
  if (file == nullptr || file->protect) return false;
  // Given back before the erase, after which `file` no longer points to this entry.
  if (disk) *disk += file->allocated;
  Locate(path, &dir, &name);
  std::vector<File>& files = dirs_[dir].files;
  files.erase(files.begin() + (file - files.data()));
  return true;
}

bool FakeDosServices::DeleteFound(const FindRecord&, std::string_view path) {
  return Delete(path);
}

bool FakeDosServices::Rename(std::string_view from, std::string_view to) {
  log_.push_back("Rename " + std::string(from) + " " + std::string(to));
  std::string from_dir, from_name, dir, name;
  const File* file = FindFile(from);
  // The new directory must exist and the new name be free of files and directories. A change of
  // case alone is refused, since the file itself is found under the new name.
  if (file == nullptr || !Locate(to, &dir, &name) || dirs_.count(dir) == 0 ||
      FindFile(to) != nullptr || dirs_.count(JoinPath(dir, name)) != 0)
    return false;
  // A copy, because the erase below ends the use of `file`. The renamed file goes to the end of
  // the search order, even within its directory.
  File moved = *file;
  moved.name = name;
  Locate(from, &from_dir, &from_name);
  std::vector<File>& files = dirs_[from_dir].files;
  files.erase(files.begin() + (file - files.data()));
  dirs_[dir].files.push_back(moved);
  return true;
}

bool FakeDosServices::MakeDirectory(std::string_view path) {
  log_.push_back("MakeDirectory " + std::string(path));
  std::string dir, name;
  if (!Locate(path, &dir, &name) || dirs_.count(dir) == 0 ||
      FindFile(path) != nullptr)
    return false;
  // False where the directory already exists. Unlike AddDir, this makes no parents.
  return dirs_.try_emplace(JoinPath(dir, name)).second;
}

bool FakeDosServices::RemoveDirectory(std::string_view path) {
  log_.push_back("RemoveDirectory " + std::string(path));
  std::string dir, name;
  if (!Locate(path, &dir, &name)) return false;
  std::string full = JoinPath(dir, name);
  auto it = dirs_.find(full);
  if (it == dirs_.end() || !it->second.files.empty()) return false;
  auto next = std::next(it);
  if (next != dirs_.end() && next->first.starts_with(full + "\\")) return false;
  dirs_.erase(it);
  return true;
}

std::unique_ptr<Claim> FakeDosServices::ClaimDirectory(std::string_view path) {
  log_.push_back("Claim " + std::string(path));
  std::string dir, name;
  if (!Locate(path, &dir, &name) || dirs_.count(JoinPath(dir, name)) == 0)
    return nullptr;
  // Entries of `held` must be full paths, "D:\MAIL", in either case. A granted claim is not added
  // to them, so the same directory can be claimed again.
  for (const std::string& other : held)
    if (DosEqualNoCase(other, JoinPath(dir, name))) return nullptr;
  return std::make_unique<Claim>();
}

std::vector<std::string> FakeDosServices::Dirs() const {
  std::vector<std::string> dirs;
  for (const auto& entry : dirs_) dirs.push_back(entry.first);
  return dirs;
}

bool FakeDosServices::CurrentDirectory(char drive, std::string* out) {
  log_.push_back(drive == 0 ? "CurrentDirectory"
                            : std::string("CurrentDirectory ") + drive);
  // 0 stands for the current drive; a lower-case letter is refused below.
  if (drive == 0) drive = current_drive_;
  if (!current_directory_known || drive < 'A' || drive > 'Z') return false;
  *out = DirPath(drive, current_dirs_.at(drive));
  return true;
}

void FakeDosServices::Examine(std::string_view path, PathFacts* facts) {
  *facts = {};
  std::string dir, name;
  if (!Locate(path, &dir, &name)) return;
  // Directories are looked up first and get nothing but their kind. What is not found keeps the
  // cleared facts.
  if (dirs_.count(name.empty() ? dir : JoinPath(dir, name)) != 0) {
    facts->kind = PathFacts::Kind::kDirectory;
    return;
  }
  const File* file = FindFile(path);
  if (file == nullptr) return;
  facts->kind = PathFacts::Kind::kFile;
  facts->hidden = file->hidden;
  facts->read_only = file->read_only;
  facts->stamp = file->stamp;
  facts->size = file->size;
  facts->allocated = file->allocated;
  facts->links = file->links;
  facts->written_ns = file->written_ns;
  facts->device = file->device;
  facts->inode = file->inode;
  facts->seen_ns = clock_ns;
  // Compared as plain text: `held_open` must be spelt just as the caller spells the path.
  if (path == held_open) facts->writing = PathFacts::Writing::kYes;
}

void FakeDosServices::Room(std::string_view, DriveFacts* facts) {
  *facts = room;
  // `disk` must be set when `room_is_disk` is; value() throws otherwise.
  if (room_is_disk) facts->free = disk.value();
}

void FakeDosServices::FindCommandProcessor(ProcessorFacts* facts) {
  *facts = processor;
}

void FakeDosServices::Pause(int64_t nanoseconds) {
  // In whole milliseconds: 50,000,000 ns logs "Pause 50".
  log_.push_back("Pause " + std::to_string(nanoseconds / 1000000));
  // The clock moves before the write, so the write bears the time at the pause's end. A clock of 0
  // stays 0.
  if (clock_ns != 0) clock_ns += nanoseconds;
  // Each write changes both time and size. With `writes` at 2, the file changes during two pauses
  // and is still from the third on.
  if (writes > 0) {
    --writes;
    File& file = MustFind(writer);
    file.written_ns = clock_ns;
    ++file.size;
  }
}

Refusal FakeDosServices::PrepareCommandProcessor(const CopyCommand& command,
                                                 PreparedCommand* prepared,
                                                 std::string_view* subject) {
  log_.push_back("Prepare " + command.text + ", target " + command.target);
  // Kept even when a refusal is returned, so a test can see what was asked.
  prepared_ = command;
  prepared->line = "prepared: " + command.text;
  *subject = command.destination;
  return refusal;
}

int FakeDosServices::RunCommandProcessor(const ProcessorFacts& facts,
                                         const PreparedCommand& prepared) {
  log_.push_back("Run");
  // The line must be the one made for the command last prepared; a run after a refusal is noted
  // too.
  if (!prepared_ || refusal != Refusal::kNone ||
      prepared.line != "prepared: " + prepared_->text)
    misuse_.push_back("run without the command prepared");
  if (facts.state != ProcessorFacts::State::kReady ||
      facts.program != processor.program)
    misuse_.push_back("run of a command processor not as found");
  // Lengths are enough to compare, since the screen's text only grows.
  if (flushed_ != screen_.size())
    misuse_.push_back("run with output not flushed");
  // `cut_short` makes a copy whatever `status` and `copy_arrives` say; otherwise a copy needs a
  // status of 0 and `copy_arrives`.
  if (!prepared_ || (!cut_short && (status != 0 || !copy_arrives)))
    return status;
  // The copy as a command processor makes it: the source's stamp and size
  // on the target, in a directory that must be there.
  const File* source = FindFile(prepared_->source);
  std::string dir, name;
  // Without a source, a target directory or a valid name nothing is copied, yet the status
  // returned is the same.
  if (source == nullptr || !Locate(prepared_->target, &dir, &name) ||
      dirs_.count(dir) == 0 || !IsValidDosName(name))
    return status;
  File copy = *source;
  copy.name = name;
  // Protection belongs to the source alone, so Delete can remove the copy.
  copy.protect = false;
  if (cut_short) copy.size /= 2;
  // With 300 bytes free, a target holding 500 and a source of 1000, 800 are written, the disk is
  // left at 0 and the status does not change.
  if (disk) {
    // Written over in place, a file gives its bytes to the copy.
    if (const File* target = FindFile(prepared_->target))
      *disk += target->allocated;
    copy.size = std::min(copy.size, *disk);
    // What is taken from the disk here is what Delete later gives back.
    copy.allocated = copy.size;
    *disk -= copy.size;
  }
  // A file written over keeps its name and its place in the search order; a new one goes last.
  if (File* target = FindFile(prepared_->target)) {
    copy.name = target->name;
    *target = copy;
  } else {
    dirs_[dir].files.push_back(copy);
  }
  return status;
}

void FakeDosServices::Print(std::string_view text) { screen_ += text; }

// Remembers how much of the screen's text has been flushed, for the check in RunCommandProcessor.
void FakeDosServices::Flush() { flushed_ = screen_.size(); }

}  // namespace tovrel
