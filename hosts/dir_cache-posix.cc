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

namespace {

DirCache::Mark MarkOf(const struct stat& st) {
  DirCache::Mark mark;
  mark.valid = true;
  mark.dev = uint64_t(st.st_dev);
  mark.ino = uint64_t(st.st_ino);
  mark.ctime_sec = int64_t(st.st_ctim.tv_sec);
  mark.ctime_nsec = int64_t(st.st_ctim.tv_nsec);
  mark.size = int64_t(st.st_size);
  return mark;
}

}  // namespace

DirCache::Mark DirCache::Take(const std::string& dir) {
  struct stat st;
  return stat(dir.c_str(), &st) == 0 ? MarkOf(st) : Mark();
}

DirCache::Mark DirCache::TakeOpen(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? MarkOf(st) : Mark();
}

// A changed directory has a new change time, a replaced one a new inode, a
// removed one fails. A name found without regard to case is checked for an
// entry of the exact bytes typed, which would now win. What goes unseen is
// a new twin earlier in byte order made within the same tick of the file
// system's clock as an earlier change of that directory; the next miss sees
// it.
bool DirCache::Holds(const Step& step, const Mark& now) const {
  if (!now.valid || now.dev != step.mark.dev || now.ino != step.mark.ino ||
      now.ctime_sec != step.mark.ctime_sec ||
      now.ctime_nsec != step.mark.ctime_nsec)
    return false;
  struct stat st;
  return step.exact || lstat(Below(step.dir, step.typed).c_str(), &st) != 0;
}

size_t DirCache::Recall(const std::string& start,
                        const std::vector<std::string>& typed,
                        std::vector<std::string>* host_names) {
  // The path goes on in the path that holds most of its names; a new one
  // takes the place of the one used least lately.
  size_t best = 0;
  current_ = chains_[0].used <= chains_[1].used ? 0 : 1;
  for (size_t c = 0; c < kChains; ++c) {
    const Chain& chain = chains_[c];
    if (chain.start != start) continue;
    const std::vector<Step>& steps = chain.steps;
    size_t k = 0;
    while (k < typed.size() && k < steps.size() && typed[k] == steps[k].typed &&
           Holds(steps[k], Take(steps[k].dir)))
      ++k;
    // The last directory itself may have gone, or been replaced by a file.
    if (k > best &&
        IsDirectory(Below(steps[k - 1].dir, steps[k - 1].host_name))) {
      best = k;
      current_ = c;
    }
  }
  chains_[current_].used = ++clock_;
  for (size_t i = 0; i < best; ++i)
    host_names->push_back(chains_[current_].steps[i].host_name);
  return best;
}

void DirCache::Keep(const std::string& start, size_t index, const Mark& mark,
                    const std::string& dir, const std::string& typed,
                    const std::string& host_name, bool exact) {
  Chain& chain = chains_[current_];
  if (index == 0) chain.start = start;
  if (start != chain.start || index > chain.steps.size()) return;
  chain.steps.resize(index);
  if (!mark.valid) return;
  chain.steps.push_back({dir, mark, typed, host_name, exact});
}

void DirCache::KeepLast(const Mark& mark, const std::string& dir,
                        const std::string& typed, bool found,
                        const std::string& host_name, bool exact) {
  last_ = {dir, mark, typed, found ? host_name : std::string(), exact};
  last_found_ = found;
}

bool DirCache::RecallLast(const Mark& mark, const std::string& dir,
                          const std::string& typed, bool* found,
                          std::string* host_name, bool* exact) const {
  // A name that was not there is still missing in an unchanged directory;
  // an exact entry of it now would resolve to the same path.
  if (!last_.mark.valid || last_.dir != dir || last_.typed != typed ||
      !Holds({dir, last_.mark, typed, "", !last_found_ || last_.exact}, mark))
    return false;
  *found = last_found_;
  *host_name = last_.host_name;
  *exact = last_.exact;
  return true;
}

}  // namespace tovrel
