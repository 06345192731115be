// The room that deleting frees, on real file systems made for each row
// (loop-mounted images, as root): blocks a file shares with a clone, blocks
// stored compressed, a link among the matches, the blocks kept for root.
// Each row is a -r copy that fails after the purge if the weighing counts
// more than deleting frees, or one that fits only with what it does free.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "end_to_end/e2e_host.h"
#include "test_support/refusal_lines.h"
#include "test_support/run_program.h"
#include "test_support/scratch_dir.h"
#include "test_support/screen_lines.h"

namespace tovrel {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMiB = 1 << 20;

// Bytes that no file system compresses.
void WriteNoise(const fs::path& path, uint64_t size, unsigned seed) {
  std::mt19937_64 random(seed);
  std::ofstream out(path, std::ios::binary);
  for (uint64_t i = 0; i < size; i += 8) {
    uint64_t word = random();
    out.write(reinterpret_cast<const char*>(&word), 8);
  }
}

void Stamp(const fs::path& path, int64_t mtime) {
  struct timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void WriteZeros(const fs::path& path, uint64_t size) {
  std::ofstream out(path, std::ios::binary);
  std::string block(4096, '\0');
  for (uint64_t i = 0; i < size; i += block.size())
    out.write(block.data(), std::streamsize(block.size()));
}

bool RunOk(const std::vector<std::string>& argv) {
  ProgramResult run = RunProgram(argv, "/", {}, 120);
  EXPECT_EQ(run.exit_code, 0) << argv[0] << run.out << run.err;
  return run.exit_code == 0;
}

struct Drive {
  const char* type;  // "tmpfs", or the file system of an image
  const char* mkfs_options;
  const char* mount_options;
  uint64_t size;
};

const Drive kCompressedBtrfs = {"btrfs", "", "compress=zlib", 128 * kMiB};
const Drive kBtrfs = {"btrfs", "", "", 128 * kMiB};
const Drive kXfs = {"xfs", "-mreflink=1", "", 300 * kMiB};
const Drive kTmpfs = {"tmpfs", "", "size=16m", 0};
// Half of it kept for root.
const Drive kExt4 = {"ext4", "-m50 -b4096", "", 32 * kMiB};

struct Case {
  const char* name;
  const Drive* drive;
  void (*fill)(const fs::path& node);  // the matches, and what they share
  uint64_t source;                     // bytes of IN\X.5
  uint64_t free;                       // left for an ordinary user, by a filler
  bool copies_posix;
  bool copies_windows = false;  // under Wine nothing counts as freed
  bool unprivileged = false;    // run as an ordinary user (POSIX only)
};

const Case kCases[] = {
    {"compressed match", &kCompressedBtrfs,
     [](const fs::path& n) { WriteZeros(n / "X.4", 8 * kMiB); }, 4 * kMiB,
     1 * kMiB, false},
    {"match that did not compress", &kCompressedBtrfs,
     [](const fs::path& n) { WriteNoise(n / "X.4", 8 * kMiB, 4); }, 4 * kMiB,
     1 * kMiB, true},
    {"reflink clone on xfs", &kXfs,
     [](const fs::path& n) {
       WriteNoise(n / "KEEP.DAT", 8 * kMiB, 4);
       RunOk({"/bin/cp", "--reflink=always", n / "KEEP.DAT", n / "X.4"});
     },
     4 * kMiB, 1 * kMiB, false},
    {"reflink clone on btrfs", &kBtrfs,
     [](const fs::path& n) {
       WriteNoise(n / "KEEP.DAT", 8 * kMiB, 4);
       RunOk({"/bin/cp", "--reflink=always", n / "KEEP.DAT", n / "X.4"});
     },
     4 * kMiB, 1 * kMiB, false},
    {"file of its own on xfs", &kXfs,
     [](const fs::path& n) { WriteNoise(n / "X.4", 8 * kMiB, 4); }, 4 * kMiB,
     1 * kMiB, true},
    {"link to a file that the mask does not match", &kTmpfs,
     [](const fs::path& n) {
       WriteNoise(n / "KEEP.DAT", 8 * kMiB, 4);
       fs::create_symlink("KEEP.DAT", n / "X.4");
     },
     4 * kMiB, 1 * kMiB, false},
    // btrfs counts as free far more than any file may fill.
    {"as root, what btrfs calls free", &kBtrfs,
     [](const fs::path& n) { WriteNoise(n / "X.4", 4096, 4); }, 16 * kMiB,
     1 * kMiB, false},
    // The cost: root's copy would fit in the blocks kept for root.
    {"as root, the blocks kept for root", &kExt4,
     [](const fs::path& n) { WriteNoise(n / "X.4", 4096, 4); }, 8 * kMiB,
     1 * kMiB, false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// An ordinary user's runs, through setpriv: POSIX only.
const Case kUnprivilegedCases[] = {
    {"compressed match, as an ordinary user", &kCompressedBtrfs,
     [](const fs::path& n) { WriteZeros(n / "X.4", 8 * kMiB); }, 4 * kMiB,
     1 * kMiB, false, false, true},
    {"as an ordinary user, the blocks kept for root", &kExt4,
     [](const fs::path& n) { WriteNoise(n / "X.4", 4096, 4); }, 8 * kMiB,
     1 * kMiB, false, false, true},
};

class FreedRoomTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    host_ = MakeE2eHost();
    const Drive& drive = *GetParam().drive;
    if (GetParam().unprivileged && access("/usr/bin/setpriv", X_OK) != 0)
      GTEST_SKIP() << "needs setpriv to drop root";
    std::string mkfs = std::string("/sbin/mkfs.") + drive.type;
    if (drive.size != 0 && access(mkfs.c_str(), X_OK) != 0)
      GTEST_SKIP() << "needs " << mkfs;
    dir_.MakeDir("IN");
    dir_.MakeDir("NODE");
    node_ = dir_ / "NODE";
    if (drive.size == 0) {
      ASSERT_EQ(mount("tmpfs", node_.c_str(), "tmpfs", 0, drive.mount_options),
                0);
    } else {
      std::string image = dir_ / "drive.img";
      std::ofstream{image};
      fs::resize_file(image, drive.size);
      std::vector<std::string> argv = {mkfs, "-q"};
      std::string options = drive.mkfs_options;
      for (size_t at = 0; at < options.size();) {
        size_t end = options.find(' ', at);
        if (end == std::string::npos) end = options.size();
        argv.push_back(options.substr(at, end - at));
        at = end + 1;
      }
      argv.push_back(image);
      ASSERT_TRUE(RunOk(argv));
      std::string mount_options = std::string("loop") +
                                  (*drive.mount_options ? "," : "") +
                                  drive.mount_options;
      ASSERT_TRUE(RunOk({"/bin/mount", "-o", mount_options, image, node_}));
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(node_.c_str(), MNT_DETACH);
  }

  // Fills the drive up to `free` bytes left for an ordinary user.
  void LeaveFree(uint64_t free) {
    sync();
    struct statvfs st;
    ASSERT_EQ(statvfs(node_.c_str(), &st), 0);
    uint64_t now = uint64_t(st.f_bavail) * st.f_frsize;
    ASSERT_GT(now, free);
    ASSERT_TRUE(RunOk({"/usr/bin/fallocate", "-l", std::to_string(now - free),
                       node_ + "/FILLER"}));
    sync();
  }

  std::unique_ptr<E2eHost> host_;
  ScratchDir dir_;
  std::string node_;
  bool mounted_ = false;
};

TEST_P(FreedRoomTest, PurgeCountsOnlyWhatDeletingFrees) {
  const Case& c = GetParam();
  c.fill(node_);
  LeaveFree(c.free);
  std::vector<std::string> before;
  for (const auto& e : fs::directory_iterator(node_)) {
    before.push_back(e.path().filename());
    Stamp(e.path(), UtcSeconds(2024, 1, 1));
  }
  WriteNoise(dir_ / "IN/X.5", c.source, 5);
  Stamp(dir_ / "IN/X.5", UtcSeconds(2024, 2, 1));
  const std::vector<std::string> args = {"d:\\in\\x.*", "d:\\node", "-r"};
  ProgramResult run;
  if (c.unprivileged) {
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
      ASSERT_EQ(lchown(e.path().c_str(), kNobody, kNobody), 0) << e.path();
    run = RunTovrelAsNobody(dir_.path(), args);
  } else {
    run = host_->Run(dir_.path(), args, dir_.path(), {});
  }
  bool copies = host_->windows() ? c.copies_windows : c.copies_posix;
  if (copies) {
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(fs::file_size(node_ + "/X.5"), c.source);
    EXPECT_FALSE(fs::exists(node_ + "/X.4"));
  } else {
    EXPECT_EQ(run.exit_code, 4) << run.out;
    EXPECT_TRUE(run.out.ends_with(refused::NoRoom("D:\\NODE"))) << run.out;
    for (const std::string& name : before)
      EXPECT_TRUE(fs::exists(fs::symlink_status(node_ + "/" + name))) << name;
    EXPECT_FALSE(fs::exists(node_ + "/X.5"));
  }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& row) {
  std::string name = row.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Drives, FreedRoomTest, ::testing::ValuesIn(kCases),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Posix, FreedRoomTest,
                         ::testing::ValuesIn(kUnprivilegedCases), CaseName);

}  // namespace
}  // namespace tovrel
