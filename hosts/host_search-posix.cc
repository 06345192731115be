#include "hosts/host_search-posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dos_rules/dos_path.h"
#include "hosts/case_spellings.h"

namespace tovrel {

PosixSearch::~PosixSearch() {
  if (dir_ != nullptr)
    closedir(dir_);
  else if (fd_ >= 0)
    close(fd_);
}

Found PosixSearch::Open(const std::string& host_dir,
                        std::string_view pattern_text,
                        const DosTemplate& pattern, bool newest_only,
                        bool any_order) {
  fd_ = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return errno == EACCES ? Found::kDenied : Found::kNone;
  stamped_ = newest_only;
  matches_ = MatchList(newest_only);
  // A name without wildcards matches only its own spellings.
  if (IsValidDosName(pattern_text)) {
    typed_ = pattern_text;
    host_dir_ = host_dir;
    mark_ = DirCache::TakeOpen(fd_);
    struct stat st;
    pattern_ = pattern;
    // Lookups of the spellings the search is still to try, against one
    // read.
    uint64_t spellings = SpellingCount(typed_);
    bool cheaper =
        spellings > 0 &&
        LookupsCheaperThanRead(spellings - (newest_only ? 0 : 1), mark_.size);
    if (newest_only) {
      // A scan takes every spelling in byte order, since of equal
      // stamps the last one wins.
      if (cheaper && LookUpSpellings()) {
        matches_.Sort();
        return Found::kMatch;
      }
      matches_ = MatchList(newest_only);
    } else {
      // The destination check and the purge get the spelling typed first,
      // the other spellings or the directory's other twins only when they
      // ask for more: a check that finds the copy as new already stops.
      if (LookUpFile(typed_.c_str(), &st)) {
        if (!OneFileTwoSpellings(st)) {
          typed_found_ = true;
          typed_stat_ = st;
        } else {
          cheaper = false;
        }
      }
      // Host names are mostly in small letters. Only where the typed
      // spelling found nothing: a directory that ignores case has no
      // twin then, and the name found is the entry's own.
      if (any_order && !any_entry_ && spellings > 0) {
        likely_ = Spelling(typed_, spellings - 1);
        if (likely_ == typed_) likely_.clear();
      }
      spellings_ = cheaper ? spellings : 0;
      lazy_ = true;
      return Found::kMatch;
    }
  }
  return Read(pattern, newest_only) ? Found::kMatch : Found::kNone;
}

bool PosixSearch::Next(FindRecord* record) {
  struct stat st = {};
  if (lazy_ && !NextTyped(&st)) lazy_ = false;
  if (!lazy_) {
    if (!NextListed(&st)) return false;
  }
  PackedTime stamp = stamped_ ? last_stamp_ : PackUtc(st.st_mtim.tv_sec);
  // What the stat of the match tells (a scan's list holds only stamps):
  // no write bit at all is DOS's read-only attribute.
  record->read_only = !stamped_ && (st.st_mode & 0222) == 0;
  record->device = stamped_ ? 0 : uint64_t(st.st_dev);
  record->inode = stamped_ ? 0 : uint64_t(st.st_ino);
  record->date = stamp.date;
  record->time = stamp.time;
  static_assert(sizeof record->name > kMaxDosName);
  std::fill(std::begin(record->name), std::end(record->name), '\0');
  std::copy(last_name_.begin(), last_name_.end(), record->name);
  return true;
}

bool PosixSearch::Delete(std::string_view name) const {
  std::string text(name);
  return unlinkat(fd_, text.c_str(), 0) == 0;
}

bool PosixSearch::Read(const DosTemplate& pattern, bool newest_only) {
  dir_ = fdopendir(fd_);
  if (dir_ == nullptr) return false;
  struct stat st;
  while (struct dirent* entry = readdir(dir_)) {
    if (!typed_.empty() && !any_entry_ && DosEqualNoCase(entry->d_name, typed_))
      any_entry_ = true;
    // Directories, FIFOs, sockets and devices never match; leaving them
    // out here also spares them a stat.
    switch (entry->d_type) {
      case DT_REG:
      case DT_LNK:
      case DT_UNKNOWN:
        break;
      default:
        continue;
    }
    // The template first: it turns away most names of a large directory
    // soonest. Names beginning with a dot, hidden, are no 8.3 names.
    std::string_view name = entry->d_name;
    if (!pattern.Matches(name) || !IsValidDosName(name)) continue;
    if (typed_found_ && name == typed_) continue;
    if (likely_given_ && name == likely_) continue;
    if (!newest_only) {
      matches_.Add(name);
    } else if (fstatat(fd_, entry->d_name, &st, 0) == 0 &&
               S_ISREG(st.st_mode)) {
      matches_.Add(name, PackUtc(st.st_mtim.tv_sec));
    }
  }
  matches_.Sort();
  return true;
}

bool PosixSearch::NextTyped(struct stat* st) {
  if (typed_found_ && !typed_given_) {
    typed_given_ = true;
    *st = typed_stat_;
    return Hand(typed_);
  }
  if (!likely_.empty() && !likely_tried_) {
    likely_tried_ = true;
    likely_given_ = LookUpFile(likely_.c_str(), st);
    if (likely_given_) return Hand(likely_);
  }
  if (spellings_ == 0) {
    if (Read(pattern_, false)) NoteWhetherMissing();
    return false;
  }
  while (next_spelling_ < spellings_) {
    std::string spelling = Spelling(typed_, next_spelling_++);
    if (spelling != typed_ && !(likely_tried_ && spelling == likely_) &&
        LookUpFile(spelling.c_str(), st))
      return Hand(spelling);
  }
  NoteWhetherMissing();
  return false;
}

bool PosixSearch::LookUpFile(const char* name, struct stat* st) {
  if (fstatat(fd_, name, st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  any_entry_ = true;
  if (S_ISLNK(st->st_mode) && fstatat(fd_, name, st, 0) != 0) return false;
  return S_ISREG(st->st_mode);
}

void PosixSearch::NoteWhetherMissing() {
  if (!any_entry_) view_->NoteMissing(mark_, host_dir_, typed_);
}

bool PosixSearch::NextListed(struct stat* st) {
  while (const MatchEntry* entry = matches_.Next()) {
    last_stamp_ = entry->stamp;
    if (!stamped_ &&
        (fstatat(fd_, entry->name, st, 0) != 0 || !S_ISREG(st->st_mode)))
      continue;
    return Hand(entry->name);
  }
  has_last_ = false;
  return false;
}

bool PosixSearch::Hand(std::string_view name) {
  last_name_ = name;
  has_last_ = true;
  return true;
}

bool PosixSearch::OneFileTwoSpellings(const struct stat& found) {
  std::string other = typed_;
  auto letter = std::find_if(other.rbegin(), other.rend(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (letter == other.rend()) return false;
  *letter ^= 0x20;
  struct stat st;
  return fstatat(fd_, other.c_str(), &st, 0) == 0 &&
         st.st_dev == found.st_dev && st.st_ino == found.st_ino;
}

bool PosixSearch::LookUpSpellings() {
  bool one_file = true;
  uint64_t dev = 0, ino = 0;
  bool any = false;
  ForEachSpelling(typed_, [&](const std::string& spelling) {
    struct stat st;
    if (fstatat(fd_, spelling.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
      return true;
    if (any && uint64_t(st.st_dev) == dev && uint64_t(st.st_ino) == ino) {
      one_file = false;
      return false;
    }
    any = true;
    dev = uint64_t(st.st_dev);
    ino = uint64_t(st.st_ino);
    matches_.Add(spelling, PackUtc(st.st_mtim.tv_sec));
    return true;
  });
  return one_file;
}

}  // namespace tovrel
