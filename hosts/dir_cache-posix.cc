#include <sys/stat.h>
#include <time.h>

#include <utility>

#include "hosts/dir_cache.h"

namespace tovrel {

namespace {

std::string Below(const std::string& dir, const std::string& name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  return path += name;
}

}  // namespace

namespace {

// Longer than any file system's clock step (FAT's is two seconds), and
// than the drift between such a clock and this one.
constexpr int64_t kSettledSeconds = 5;

DirCache::Mark MarkOf(const struct stat& st) {
  DirCache::Mark mark;
  mark.valid = true;
  mark.dev = uint64_t(st.st_dev);
  mark.ino = uint64_t(st.st_ino);
  mark.ctime_sec = int64_t(st.st_ctim.tv_sec);
  mark.ctime_nsec = int64_t(st.st_ctim.tv_nsec);
  mark.size = int64_t(st.st_size);
  mark.directory = S_ISDIR(st.st_mode);
  struct timespec now;
  mark.settled = clock_gettime(CLOCK_REALTIME, &now) == 0 &&
                 int64_t(now.tv_sec) - mark.ctime_sec > kSettledSeconds;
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
// removed one fails. Only a change made within the same tick of the file
// system's clock as the change the mark shows keeps the time: where the
// directory had changed shortly before its mark was taken, a name found
// without regard to case is checked for an entry of the exact bytes typed,
// which would now win. What goes unseen is a new twin earlier in byte order
// made within that tick; the next miss sees it.
bool DirCache::Holds(const Step& step, const Mark& now) const {
  if (!now.valid || now.dev != step.mark.dev || now.ino != step.mark.ino ||
      now.ctime_sec != step.mark.ctime_sec ||
      now.ctime_nsec != step.mark.ctime_nsec)
    return false;
  struct stat st;
  return step.exact || step.mark.settled ||
         lstat(Below(step.dir, step.typed).c_str(), &st) != 0;
}

size_t DirCache::Recall(const std::string& start,
                        const std::vector<std::string>& typed,
                        std::vector<std::string>* host_names, Mark* last) {
  // How many names of the path each chain holds by their text alone: only
  // the chain that holds most is checked against the host, and the other
  // only where it could hold more than that check left.
  size_t held[kChains];
  for (size_t c = 0; c < kChains; ++c) {
    const Chain& chain = chains_[c];
    size_t k = 0;
    if (chain.start == start)
      while (k < typed.size() && k < chain.steps.size() &&
             typed[k] == chain.steps[k].typed)
        ++k;
    held[c] = k;
  }
  // The path goes on in the chain that holds most of its names; a new one
  // takes the place of the one used least lately.
  size_t best = 0;
  *last = Mark();
  current_ = chains_[0].used <= chains_[1].used ? 0 : 1;
  size_t order[kChains] = {0, 1};
  if (held[1] > held[0]) std::swap(order[0], order[1]);
  for (size_t c : order) {
    if (held[c] <= best) break;
    const std::vector<Step>& steps = chains_[c].steps;
    size_t k = 0;
    while (k < held[c] && Holds(steps[k], Take(steps[k].dir))) ++k;
    if (k <= best) continue;
    // The last directory itself may have gone, or been replaced by a file.
    Mark end = Take(Below(steps[k - 1].dir, steps[k - 1].host_name));
    if (!end.directory) continue;
    best = k;
    current_ = c;
    *last = end;
  }
  previous_use_ = chains_[current_].used;
  chains_[current_].used = ++clock_;
  for (size_t i = 0; i < best; ++i)
    host_names->push_back(chains_[current_].steps[i].host_name);
  return best;
}

void DirCache::Keep(const std::string& start, size_t index, const Mark& mark,
                    const std::string& dir, const std::string& typed,
                    const std::string& host_name, bool exact) {
  Chain* chain = &chains_[current_];
  Chain& other = chains_[1 - current_];
  // A path that leaves the chain part of the way goes on in a copy of the
  // part they share, in place of the chain used less lately, so that the
  // path it leaves stays too: the source's and the destination's paths
  // often share their first names.
  if (index > 0 && index < chain->steps.size() && start == chain->start &&
      chain->steps[index].typed != typed && other.used < previous_use_) {
    other.start = start;
    other.steps.assign(chain->steps.begin(), chain->steps.begin() + index);
    other.used = chain->used;
    chain->used = previous_use_;
    current_ = 1 - current_;
    chain = &other;
  }
  if (index == 0) chain->start = start;
  if (start != chain->start || index > chain->steps.size()) return;
  chain->steps.resize(index);
  if (!mark.valid) return;
  chain->steps.push_back({dir, mark, typed, host_name, exact});
}

void DirCache::KeepLast(const Mark& mark, const std::string& dir,
                        const std::string& typed, bool found,
                        const std::string& host_name, bool exact) {
  // The source's and the target's names, in turn: a name takes its own
  // place again, else the place used least lately.
  Last* last = &lasts_[0];
  for (Last& held : lasts_) {
    if (held.step.dir == dir && held.step.typed == typed) {
      last = &held;
      break;
    }
    if (held.used < last->used) last = &held;
  }
  last->step = {dir, mark, typed, found ? host_name : std::string(), exact};
  last->found = found;
  last->used = ++clock_;
}

bool DirCache::RecallLast(const Mark& mark, const std::string& dir,
                          const std::string& typed, bool* found,
                          std::string* host_name, bool* exact) {
  for (Last& last : lasts_) {
    const Step& step = last.step;
    // A name that was not there is still missing in an unchanged directory;
    // an exact entry of it now would resolve to the same path.
    if (!step.mark.valid || step.dir != dir || step.typed != typed ||
        !Holds({dir, step.mark, typed, "", !last.found || step.exact}, mark))
      continue;
    *found = last.found;
    *host_name = step.host_name;
    *exact = step.exact;
    last.used = ++clock_;
    return true;
  }
  return false;
}

}  // namespace tovrel
