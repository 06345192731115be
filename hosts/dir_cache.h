// The last two directories that the DOS view resolved, name by name, and
// the last name looked up in one: a run names the source's and the
// destination's in turn for each file it checks and deletes, and a name
// typed in another case than the host's costs a look through the directory
// that holds it. The cache checks itself against the host on every use.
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
    int64_t size = 0;  // its st_size, what a read of it costs
    bool directory = false;
    // Last changed well before the mark was taken: a change since shows in
    // its change time.
    bool settled = false;
  };
  static Mark Take(const std::string& dir);
  // The same of a directory open as `fd`.
  static Mark TakeOpen(int fd);

  // How many of the leading `typed` names, looked up from the host
  // directory `start`, still resolve as they did; their host names are
  // appended to `host_names`, and `last` is the mark of the directory they
  // lead to, taken just now (not valid when none resolve).
  size_t Recall(const std::string& start, const std::vector<std::string>& typed,
                std::vector<std::string>* host_names, Mark* last);

  // Name `index` of a path from `start`, typed as `typed`, was looked up in
  // `dir` (as `mark` shows it) and found as `host_name`, a directory;
  // `exact` when by the bytes typed. What the cache held from `index` on
  // goes; a name whose predecessor is not held is not kept.
  void Keep(const std::string& start, size_t index, const Mark& mark,
            const std::string& dir, const std::string& typed,
            const std::string& host_name, bool exact);

  // The last name of a path was looked up in `dir` (as `mark` shows it):
  // found as `host_name` (`exact` when by the bytes typed), or not there
  // when `found` is false. A file, or a name that is missing, is asked for
  // again by each use of one target; this keeps the answer, for the last
  // two such names.
  void KeepLast(const Mark& mark, const std::string& dir,
                const std::string& typed, bool found,
                const std::string& host_name, bool exact);

  // The answer kept for `typed` in `dir`, if `mark`, taken just now, shows
  // the directory unchanged since.
  bool RecallLast(const Mark& mark, const std::string& dir,
                  const std::string& typed, bool* found, std::string* host_name,
                  bool* exact);

 private:
  struct Step {
    std::string dir;        // host path of the directory looked in
    Mark mark;              // that directory before the lookup
    std::string typed;      // the name as typed
    std::string host_name;  // the entry it found
    bool exact = false;     // found by its exact bytes
  };
  bool Holds(const Step& step, const Mark& now) const;

  // The paths of the source and of the destination, which a run names in
  // turn.
  struct Chain {
    std::string start;
    std::vector<Step> steps;
    uint64_t used = 0;
  };
  static constexpr size_t kChains = 2;
  Chain chains_[kChains];
  size_t current_ = 0;  // the chain that Recall chose, which Keep goes on
  uint64_t clock_ = 0;
  uint64_t previous_use_ = 0;  // the current chain's use before Recall
  // The last names of the paths named lately, a file or missing.
  struct Last {
    Step step;
    bool found = false;
    uint64_t used = 0;
  };
  Last lasts_[kChains];
};

}  // namespace tovrel

#endif  // TOVREL_HOSTS_DIR_CACHE_H_
