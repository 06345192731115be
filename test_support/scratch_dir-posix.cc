/*
 * Gives a test a directory tree of its own on the host's file system: the constructor makes a
 * uniquely named directory, the methods resolve relative paths against it, and the destructor
 * removes the lot. UtcSeconds turns a date into the epoch seconds that WriteFile takes and MTime
 * returns.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "test_support/scratch_dir.h"

namespace tovrel {

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/tovrel-test.XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = templ;
}

ScratchDir::~ScratchDir() {
  // Tests leave read-only directories behind; open them up to remove them.
  std::error_code ec;
  // Each directory is opened up before ++it descends into it; the error_code overloads report
  // failures in ec instead of throwing from a destructor.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); ++it) {
    // chmod follows links, so a link could otherwise change a directory outside the tree.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      chmod(it->path().c_str(), 0755);
  }
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::MakeDir(const std::string& relative) const {
  std::filesystem::create_directories(*this / relative);
}

void ScratchDir::WriteFile(const std::string& relative,
                           const std::string& contents, int64_t mtime) const {
  std::filesystem::path full = *this / relative;
  std::filesystem::create_directories(full.parent_path());
  {
    // The stream closes with this block, before the stamp is set; a later flush would replace the
    // stamp with the current time.
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out) throw std::runtime_error("cannot write " + full.string());
  }
  struct timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
  utimensat(AT_FDCWD, full.c_str(), times, 0);
}

std::string ScratchDir::ReadFile(const std::string& relative) const {
  std::ifstream in(*this / relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ScratchDir::Exists(const std::string& relative) const {
  struct stat st;
  return lstat((*this / relative).c_str(), &st) == 0;
}

int64_t ScratchDir::MTime(const std::string& relative) const {
  struct stat st;
  if (stat((*this / relative).c_str(), &st) != 0) return -1;
  return st.st_mtim.tv_sec;
}

int64_t UtcSeconds(int year, int month, int day, int hour, int minute,
                   int second) {
  // Days from civil (proleptic Gregorian).
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Years run from March, which puts the leap day last. For 1970-01-01, y is 1969, era 4, yoe 369,
  // doy 306 and doe 135080, so days is 584388 + 135080 - 719468 = 0.
  int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace tovrel
