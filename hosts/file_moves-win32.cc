#include "hosts/file_moves-win32.h"

#include <windows.h>

#include <string>

#include "hosts/host_path-win32.h"

namespace tovrel {

namespace {

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Host(std::string_view path, std::wstring* host) {
  return ToHostPath(path, host) == HostPathError::kNone;
}

// A file inside the directory, open with no sharing and deleted when it
// closes: a second run cannot open it while this one lives, and Windows
// closes it when the run ends, however it ends. Hidden, so that no search
// sees it. Not handed to the command processor.
class ClaimFile : public Claim {
 public:
  explicit ClaimFile(HANDLE file) : file_(file) {}
  ~ClaimFile() override { CloseHandle(file_); }

 private:
  HANDLE file_;
};

}  // namespace

// Opened on the link itself, not on the file it names, and deleted through
// that handle: DeleteFileW would follow a link. A directory is not opened.
bool DeleteHostFile(std::string_view path) {
  std::wstring host;
  if (!Host(path, &host)) return false;
  HANDLE file = CreateFileW(host.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                            kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  bool deleted = SetFileInformationByHandle(file, FileDispositionInfo,
                                            &disposition, sizeof disposition);
  CloseHandle(file);
  return deleted;
}

// Without MOVEFILE_REPLACE_EXISTING: nothing in the way is taken.
bool RenameHostFile(std::string_view from, std::string_view to) {
  std::wstring host_from, host_to;
  return Host(from, &host_from) && Host(to, &host_to) &&
         MoveFileExW(host_from.c_str(), host_to.c_str(), 0) != 0;
}

bool MakeHostDirectory(std::string_view path) {
  std::wstring host;
  return Host(path, &host) && CreateDirectoryW(host.c_str(), nullptr) != 0;
}

bool RemoveHostDirectory(std::string_view path) {
  std::wstring host;
  return Host(path, &host) && RemoveDirectoryW(host.c_str()) != 0;
}

std::unique_ptr<Claim> ClaimHostDirectory(std::string_view path) {
  std::wstring host;
  if (!Host(path, &host)) return nullptr;
  host += L"\\CLAIM";
  HANDLE file = CreateFileW(
      host.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<ClaimFile>(file);
}

}  // namespace tovrel
