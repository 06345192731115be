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

std::wstring FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()),
                                      FILE_NAME_NORMALIZED);
  if (n >= path.size()) {
    path.resize(n + 1);
    n = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()),
                                  FILE_NAME_NORMALIZED);
  }
  path.resize(n < path.size() ? n : 0);
  return path;
}

// Whether `file`, opened at `host`, is that entry itself and not a file
// that a link there names: the directory's final path and the entry's own
// name. Windows opens the link itself; Wine opens the file a Unix link
// names, even on FILE_FLAG_OPEN_REPARSE_POINT, and would delete that.
bool IsEntryItself(HANDLE file, const std::wstring& host) {
  size_t cut = host.find_last_of(L"\\/");
  std::wstring dir = cut == std::wstring::npos ? L"." : host.substr(0, cut + 1);
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(host.c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  HANDLE parent =
      CreateFileW(dir.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (parent == INVALID_HANDLE_VALUE) return false;
  std::wstring expected = FinalPath(parent);
  CloseHandle(parent);
  if (!expected.empty() && expected.back() != L'\\') expected += L'\\';
  expected += entry.cFileName;
  std::wstring final_path = FinalPath(file);
  return !final_path.empty() &&
         CompareStringOrdinal(final_path.c_str(), int(final_path.size()),
                              expected.c_str(), int(expected.size()),
                              TRUE) == CSTR_EQUAL;
}

}  // namespace

// Opened on the link itself, not on the file it names, and deleted through
// that handle: DeleteFileW would follow a link. A directory is not opened.
// Where the handle reached another file all the same, nothing goes.
bool DeleteHostFile(std::string_view path) {
  std::wstring host;
  if (!Host(path, &host)) return false;
  HANDLE file = CreateFileW(host.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                            kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  bool deleted = IsEntryItself(file, host) &&
                 SetFileInformationByHandle(file, FileDispositionInfo,
                                            &disposition, sizeof disposition);
  CloseHandle(file);
  return deleted;
}

// Without MOVEFILE_REPLACE_EXISTING: nothing in the way is taken. The entry
// itself moves: Wine's MoveFileExW moves the file that a Unix link names,
// out of its own directory, so where the entry is not itself nothing moves.
bool RenameHostFile(std::string_view from, std::string_view to) {
  std::wstring host_from, host_to;
  if (!Host(from, &host_from) || !Host(to, &host_to)) return false;
  HANDLE file = CreateFileW(
      host_from.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
      nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool itself = IsEntryItself(file, host_from);
  CloseHandle(file);
  return itself && MoveFileExW(host_from.c_str(), host_to.c_str(), 0) != 0;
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
