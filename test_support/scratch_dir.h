// A scratch directory tree for tests, removed when the test ends.
#ifndef TOVREL_TEST_SUPPORT_SCRATCH_DIR_H_
#define TOVREL_TEST_SUPPORT_SCRATCH_DIR_H_

#include <cstdint>
#include <string>

namespace tovrel {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& relative) const {
    return path_ + "/" + relative;
  }

  // Paths are relative to the scratch directory; parents are made as needed.
  void MakeDir(const std::string& relative) const;
  // Writes `contents` and sets the last-write time (seconds since the epoch,
  // UTC).
  void WriteFile(const std::string& relative, const std::string& contents,
                 int64_t mtime = 1704103200) const;
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  int64_t MTime(const std::string& relative) const;

 private:
  std::string path_;
};

// Seconds since the epoch of a UTC date and time.
int64_t UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0,
                   int second = 0);

}  // namespace tovrel

#endif  // TOVREL_TEST_SUPPORT_SCRATCH_DIR_H_
