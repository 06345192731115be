// The last directory that the DOS view resolved, name by name: a run names
// the same directory for each file it checks and deletes, and a name typed
// in another case than the host's costs a look through the directory that
// holds it. The cache checks itself against the host on every use.
#ifndef TOVREL_HOSTS_DIR_CACHE_H_
#define TOVREL_HOSTS_DIR_CACHE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace tovrel {

class DirCache {
 public:
  // A directory as it was just before a name was looked up in it.
  struct Mark {
    bool valid = false;
    uint64_t dev = 0, ino = 0;
    int64_t ctime_sec = 0, ctime_nsec = 0;
  };
  static Mark Take(const std::string& dir);

  // How many of the leading `typed` names, looked up from the host
  // directory `start`, still resolve as they did; their host names are
  // appended to `host_names`.
  size_t Recall(const std::string& start, const std::vector<std::string>& typed,
                std::vector<std::string>* host_names) const;

  // Name `index` of a path from `start`, typed as `typed`, was looked up in
  // `dir` (as `mark` shows it) and found as `host_name`, a directory;
  // `exact` when by the bytes typed. What the cache held from `index` on
  // goes; a name whose predecessor is not held is not kept.
  void Keep(const std::string& start, size_t index, const Mark& mark,
            const std::string& dir, const std::string& typed,
            const std::string& host_name, bool exact);

 private:
  struct Step {
    std::string dir;        // host path of the directory looked in
    Mark mark;              // that directory before the lookup
    std::string typed;      // the name as typed
    std::string host_name;  // the entry it found
    bool exact = false;     // found by its exact bytes
  };
  bool StillHolds(const Step& step) const;

  std::string start_;
  std::vector<Step> steps_;
};

}  // namespace tovrel

#endif  // TOVREL_HOSTS_DIR_CACHE_H_
