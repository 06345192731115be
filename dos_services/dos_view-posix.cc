#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "dos_services/dos_name.h"
#include "dos_services/dos_view.h"

namespace tovrel {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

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
// case-blind match in byte order.
bool LookUp(const std::string& dir, const std::string& name, std::string* found,
            bool* exact) {
  struct stat st;
  *exact = lstat(Below(dir, name).c_str(), &st) == 0;
  if (*exact) {
    *found = name;
    return true;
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
  if (path->size() >= 2 && (*path)[1] == ':') {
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

// A hit stats each directory looked in and the directory itself: a changed
// directory has a new change time, a replaced one a new inode, a removed
// one fails. A name found by a case-blind read is checked for an entry of
// the exact bytes typed, which would now win. What goes unseen is a new
// case-blind twin earlier in byte order made within the same tick of the
// file system's clock as an earlier change of that directory; the next
// miss sees it.
bool DosView::StepStillHolds(const Step& step) const {
  struct stat st;
  if (stat(step.dir.c_str(), &st) != 0 || uint64_t(st.st_dev) != step.dev ||
      uint64_t(st.st_ino) != step.ino ||
      int64_t(st.st_ctim.tv_sec) != step.ctime_sec ||
      int64_t(st.st_ctim.tv_nsec) != step.ctime_nsec)
    return false;
  return step.exact || lstat(Below(step.dir, step.typed).c_str(), &st) != 0;
}

size_t DosView::FromCache(int drive, bool relative, const std::string& root,
                          const std::vector<std::string_view>& typed,
                          std::vector<std::string>* parts) const {
  if (cache_.drive != drive || cache_.relative != relative) return 0;
  size_t k = 0;
  while (k < typed.size() && k < cache_.steps.size() &&
         typed[k] == cache_.steps[k].typed && StepStillHolds(cache_.steps[k]))
    ++k;
  if (k == 0) return 0;
  std::vector<std::string> found = *parts;
  found.insert(found.end(), cache_.parts.begin(), cache_.parts.begin() + k);
  if (!IsDirectory(JoinHost(root, found))) return 0;
  *parts = std::move(found);
  return k;
}

bool DosView::Resolve(std::string_view dos_path, Last last,
                      std::string* host) const {
  int drive = DriveOf(&dos_path);
  if (drive < 0 || drives_[drive].empty()) return false;
  const std::string& root = drives_[drive];
  bool relative = drive == current_drive_ &&
                  (dos_path.empty() || !IsSeparator(dos_path[0]));
  if (relative && !has_current_dir_) return false;

  std::vector<std::string_view> typed;
  bool plain = true;  // no "." or ".."
  while (!dos_path.empty()) {
    size_t end = 0;
    while (end < dos_path.size() && !IsSeparator(dos_path[end])) ++end;
    std::string_view part = dos_path.substr(0, end);
    while (end < dos_path.size() && IsSeparator(dos_path[end])) ++end;
    dos_path.remove_prefix(end);
    if (part.empty()) continue;
    if (part.find_first_of("*?") != std::string_view::npos) return false;
    if (part == "." || part == "..") plain = false;
    typed.push_back(part);
  }

  std::vector<std::string> parts;
  if (relative) parts = current_dir_;
  // The directories that plain components name can come from the cache,
  // as far as they agree with it, and go into it.
  size_t next = plain ? FromCache(drive, relative, root, typed, &parts) : 0;
  bool record = plain;
  for (size_t i = next; i < typed.size(); ++i) {
    std::string_view part = typed[i];
    bool is_last = i + 1 == typed.size();
    std::string dir = JoinHost(root, parts);
    if (part == "." || part == "..") {
      // Only a directory holds these entries.
      if (!IsDirectory(dir)) return false;
      if (part == ".." && !parts.empty()) parts.pop_back();
      continue;
    }
    Step step;
    struct stat st;
    // Taken before the directory is read, so that a change while it is
    // read shows.
    record = record && stat(dir.c_str(), &st) == 0;
    if (record) {
      step.dev = uint64_t(st.st_dev);
      step.ino = uint64_t(st.st_ino);
      step.ctime_sec = int64_t(st.st_ctim.tv_sec);
      step.ctime_nsec = int64_t(st.st_ctim.tv_nsec);
    }
    std::string name(part), found;
    if (LookUp(dir, name, &found, &step.exact)) {
      parts.push_back(std::move(found));
    } else if (is_last && last == Last::kMayBeMissing) {
      parts.push_back(std::move(name));
      break;
    } else {
      return false;
    }
    // Only directories go into the cache.
    record = record && (!is_last || IsDirectory(JoinHost(root, parts)));
    if (!record) continue;
    if (i == next) {
      cache_.drive = drive;
      cache_.relative = relative;
      cache_.parts.resize(next);
      cache_.steps.resize(next);
    }
    step.dir = std::move(dir);
    step.typed = std::move(name);
    cache_.parts.push_back(parts.back());
    cache_.steps.push_back(std::move(step));
  }
  // The root or the current directory itself, which may have gone.
  if (typed.empty() && !IsDirectory(JoinHost(root, parts))) return false;
  *host = JoinHost(root, parts);
  return true;
}

}  // namespace tovrel
