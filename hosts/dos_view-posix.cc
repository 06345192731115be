#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "dos_rules/dos_name.h"
#include "dos_rules/dos_path.h"
#include "hosts/case_spellings.h"
#include "hosts/dos_view.h"

namespace tovrel {

namespace {

std::string JoinHost(const std::string& root,
                     const std::vector<std::string>& parts) {
  std::string path = root;
  for (const std::string& part : parts) {
    if (path.empty() || path.back() != '/') path += '/';
    path += part;
  }
  return path;
}

std::string Below(const std::string& dir, const std::string& name) {
  std::string path = dir;
  if (path.back() != '/') path += '/';
  return path += name;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `dir` that `name` names: exact bytes first, else the first
// case-blind match in byte order, found by trying its other spellings where
// that is cheaper than reading the directory. A name in small letters is
// the last spelling, so every one of them is counted as tried.
bool LookUp(const std::string& dir, const DirCache::Mark& mark,
            const std::string& name, std::string* found, bool* exact) {
  struct stat st;
  *exact = lstat(Below(dir, name).c_str(), &st) == 0;
  if (*exact) {
    *found = name;
    return true;
  }
  if (!mark.valid) return false;
  uint64_t spellings = SpellingCount(name);
  if (spellings > 0 && LookupsCheaperThanRead(spellings - 1, mark.size)) {
    bool any = false;
    ForEachSpelling(name, [&](const std::string& spelling) {
      any = spelling != name && lstat(Below(dir, spelling).c_str(), &st) == 0;
      if (any) *found = spelling;
      return !any;
    });
    return any;
  }
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool any = false;
  while (struct dirent* entry = readdir(d)) {
    std::string_view candidate = entry->d_name;
    if (DosEqualNoCase(candidate, name) && (!any || candidate < *found)) {
      *found = std::string(candidate);
      any = true;
    }
  }
  closedir(d);
  return any;
}

// The names of a path as DOS takes its text, before anything is looked
// up: "." goes, ".." takes the name before it away (or one of the `base`
// names in front of the path, and stops at the root), trailing dots and
// blanks go. False for wildcards, or a name of dots and blanks alone.
bool TidyNames(std::string_view path, size_t* base,
               std::vector<std::string>* names) {
  while (!path.empty()) {
    size_t end = 0;
    while (end < path.size() && !IsDosSeparator(path[end])) ++end;
    std::string_view part = path.substr(0, end);
    while (end < path.size() && IsDosSeparator(path[end])) ++end;
    path.remove_prefix(end);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!names->empty())
        names->pop_back();
      else if (*base > 0)
        --*base;
      continue;
    }
    if (part.find_first_of("*?") != std::string_view::npos) return false;
    size_t keep = part.find_last_not_of(". ");
    if (keep == std::string_view::npos) return false;
    names->emplace_back(part.substr(0, keep + 1));
  }
  return true;
}

// A name that reads back as this one component of a DOS path.
bool NamesOneComponent(std::string_view name) {
  return name.find_first_of("\\*?") == std::string_view::npos;
}

}  // namespace

DosView::DosView(std::array<std::string, 26> drives, std::string_view cwd)
    : drives_(std::move(drives)) {
  size_t best = 0;
  bool on_drive = false;
  for (int i = 0; i < 26; ++i) {
    std::string& root = drives_[i];
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root.empty()) continue;
    bool inside = root == "/" ? cwd.starts_with('/')
                              : cwd == root || (cwd.starts_with(root) &&
                                                cwd[root.size()] == '/');
    if (inside && (!on_drive || root.size() > best)) {
      best = root.size();
      current_drive_ = i;
      on_drive = true;
    }
  }
  // Outside every drive, or unknown: the current drive is C: and has no
  // current directory, so that a relative path names nothing rather than
  // the drive's root.
  has_current_dir_ = on_drive;
  if (!on_drive) return;
  std::string_view rest = cwd.substr(best);
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (!NamesOneComponent(part)) {
      has_current_dir_ = false;
      current_dir_.clear();
      return;
    }
    if (!part.empty()) current_dir_.emplace_back(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
}

DosView DosView::FromEnvironment() {
  std::array<std::string, 26> drives;
  drives[2] = "/";
  std::string name = "DOSDRIVE_X";
  for (int i = 0; i < 26; ++i) {
    name.back() = char('A' + i);
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') continue;
    // Only an existing directory maps a drive: a copy to the root of one
    // that named a file would write over the file, or create one in place
    // of a missing path. Resolved like the working directory it is
    // compared with.
    char* real = realpath(value, nullptr);
    drives[i] = real != nullptr && IsDirectory(real) ? real : "";
    std::free(real);
  }
  // A working directory that was removed or cannot be read back is not
  // known.
  char* cwd = getcwd(nullptr, 0);
  DosView view(std::move(drives),
               cwd != nullptr && cwd[0] == '/' ? cwd : std::string_view());
  std::free(cwd);
  return view;
}

bool DosView::CurrentDirectory(char drive, std::string* out) const {
  int index = drive == 0 ? current_drive_ : DosUpper(drive) - 'A';
  if (index < 0 || index >= 26 || drives_[index].empty()) return false;
  if (index == current_drive_ && !has_current_dir_) return false;
  *out = {char('A' + index), ':', '\\'};
  if (index != current_drive_) return true;
  for (size_t i = 0; i < current_dir_.size(); ++i) {
    if (i > 0) *out += '\\';
    *out += current_dir_[i];
  }
  return true;
}

int DosView::DriveOf(std::string_view* path) const {
  if (HasDrivePrefix(*path)) {
    char letter = DosUpper((*path)[0]);
    if (letter < 'A' || letter > 'Z') return -1;
    path->remove_prefix(2);
    return letter - 'A';
  }
  return current_drive_;
}

bool DosView::DriveMapped(std::string_view dos_path) const {
  int drive = DriveOf(&dos_path);
  return drive >= 0 && !drives_[drive].empty();
}

bool DosView::LacksCurrentDirectory(std::string_view dos_path) const {
  int drive = DriveOf(&dos_path);
  return drive == current_drive_ && !has_current_dir_ &&
         (dos_path.empty() || !IsDosSeparator(dos_path[0]));
}

bool DosView::Resolve(std::string_view dos_path, Last last,
                      std::string* host) const {
  int drive = DriveOf(&dos_path);
  if (drive < 0 || drives_[drive].empty()) return false;
  const std::string& root = drives_[drive];
  bool relative = drive == current_drive_ &&
                  (dos_path.empty() || !IsDosSeparator(dos_path[0]));
  if (relative && !has_current_dir_) return false;

  size_t base = relative ? current_dir_.size() : 0;
  std::vector<std::string> typed;
  if (!TidyNames(dos_path, &base, &typed)) return false;

  std::vector<std::string> parts(current_dir_.begin(),
                                 current_dir_.begin() + base);
  const std::string start = JoinHost(root, parts);
  // The directory that the next name is looked up in, as it was just
  // before: taken before the directory is read, so that a change while it
  // is read shows.
  DirCache::Mark mark;
  for (size_t i = cache_.Recall(start, typed, &parts, &mark); i < typed.size();
       ++i) {
    const std::string& name = typed[i];
    bool is_last = i + 1 == typed.size();
    std::string dir = JoinHost(root, parts);
    if (!mark.valid) mark = DirCache::Take(dir);
    std::string found;
    bool exact;
    bool there;
    if (!is_last ||
        !cache_.RecallLast(mark, dir, name, &there, &found, &exact)) {
      there = LookUp(dir, mark, name, &found, &exact);
      if (is_last) cache_.KeepLast(mark, dir, name, there, found, exact);
    }
    if (there) {
      parts.push_back(std::move(found));
    } else if (is_last && last == Last::kMayBeMissing) {
      parts.push_back(name);
      break;
    } else {
      return false;
    }
    DirCache::Mark next = DirCache::Take(JoinHost(root, parts));
    // Only directories go into the cache.
    if (!is_last || next.directory)
      cache_.Keep(start, i, mark, dir, name, parts.back(), exact);
    mark = next;
  }
  // The root or the current directory itself, which may have gone.
  if (typed.empty() && !IsDirectory(JoinHost(root, parts))) return false;
  *host = JoinHost(root, parts);
  return true;
}

void DosView::NoteMissing(const DirCache::Mark& mark,
                          const std::string& host_dir,
                          const std::string& name) const {
  cache_.KeepLast(mark, host_dir, name, false, "", false);
}

}  // namespace tovrel
