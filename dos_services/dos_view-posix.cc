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

// The entry of `dir` that `name` names: exact bytes first, else the first
// case-blind match in byte order.
bool LookUp(const std::string& dir, const std::string& name,
            std::string* found) {
  struct stat st;
  std::string exact = dir;
  if (exact.back() != '/') exact += '/';
  exact += name;
  if (lstat(exact.c_str(), &st) == 0) {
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
  if (!on_drive) return;
  std::string_view rest = cwd.substr(best);
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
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
    // Compared with the resolved working directory, so resolved alike.
    char* real = realpath(value, nullptr);
    drives[i] = real != nullptr ? real : value;
    std::free(real);
  }
  char* cwd = getcwd(nullptr, 0);
  DosView view(std::move(drives), cwd != nullptr ? cwd : "");
  std::free(cwd);
  return view;
}

bool DosView::CurrentDirectory(char drive, std::string* out) const {
  int index = drive == 0 ? current_drive_ : DosUpper(drive) - 'A';
  if (index < 0 || index >= 26 || drives_[index].empty()) return false;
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

bool DosView::Resolve(std::string_view dos_path, Last last,
                      std::string* host) const {
  int drive = DriveOf(&dos_path);
  if (drive < 0 || drives_[drive].empty()) return false;
  const std::string& root = drives_[drive];
  std::vector<std::string> parts;
  if (dos_path.empty() || !IsSeparator(dos_path[0])) {
    if (drive == current_drive_) parts = current_dir_;
  }
  while (!dos_path.empty()) {
    size_t end = 0;
    while (end < dos_path.size() && !IsSeparator(dos_path[end])) ++end;
    std::string_view part = dos_path.substr(0, end);
    while (end < dos_path.size() && IsSeparator(dos_path[end])) ++end;
    dos_path.remove_prefix(end);
    bool is_last = dos_path.empty();

    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    if (part.find_first_of("*?") != std::string_view::npos) return false;
    std::string name(part), found;
    if (LookUp(JoinHost(root, parts), name, &found)) {
      parts.push_back(std::move(found));
    } else if (is_last && last == Last::kMayBeMissing) {
      parts.push_back(std::move(name));
    } else {
      return false;
    }
  }
  *host = JoinHost(root, parts);
  return true;
}

}  // namespace tovrel
