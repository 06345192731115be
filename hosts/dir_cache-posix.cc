#include <sys/stat.h>

#include "hosts/dir_cache.h"

namespace tovrel {

namespace {

std::string Below(const std::string& dir, const std::string& name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  return path += name;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

DirCache::Mark DirCache::Take(const std::string& dir) {
  Mark mark;
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return mark;
  mark.valid = true;
  mark.dev = uint64_t(st.st_dev);
  mark.ino = uint64_t(st.st_ino);
  mark.ctime_sec = int64_t(st.st_ctim.tv_sec);
  mark.ctime_nsec = int64_t(st.st_ctim.tv_nsec);
  return mark;
}

// A changed directory has a new change time, a replaced one a new inode, a
// removed one fails. A name found without regard to case is checked for an
// entry of the exact bytes typed, which would now win. What goes unseen is
// a new twin earlier in byte order made within the same tick of the file
// system's clock as an earlier change of that directory; the next miss sees
// it.
bool DirCache::StillHolds(const Step& step) const {
  Mark now = Take(step.dir);
  if (!now.valid || now.dev != step.mark.dev || now.ino != step.mark.ino ||
      now.ctime_sec != step.mark.ctime_sec ||
      now.ctime_nsec != step.mark.ctime_nsec)
    return false;
  struct stat st;
  return step.exact || lstat(Below(step.dir, step.typed).c_str(), &st) != 0;
}

size_t DirCache::Recall(const std::string& start,
                        const std::vector<std::string>& typed,
                        std::vector<std::string>* host_names) const {
  if (start != start_) return 0;
  size_t k = 0;
  while (k < typed.size() && k < steps_.size() && typed[k] == steps_[k].typed &&
         StillHolds(steps_[k]))
    ++k;
  if (k == 0) return 0;
  // The last directory itself may have gone, or been replaced by a file.
  const Step& last = steps_[k - 1];
  if (!IsDirectory(Below(last.dir, last.host_name))) return 0;
  for (size_t i = 0; i < k; ++i) host_names->push_back(steps_[i].host_name);
  return k;
}

void DirCache::Keep(const std::string& start, size_t index, const Mark& mark,
                    const std::string& dir, const std::string& typed,
                    const std::string& host_name, bool exact) {
  if (index == 0) start_ = start;
  if (start != start_ || index > steps_.size()) return;
  steps_.resize(index);
  if (!mark.valid) return;
  steps_.push_back({dir, mark, typed, host_name, exact});
}

}  // namespace tovrel
