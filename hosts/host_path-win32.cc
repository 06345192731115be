#include "hosts/host_path-win32.h"

#include <windows.h>

#include <algorithm>

#include "dos_rules/dos_name.h"
#include "dos_rules/dos_path.h"
#include "hosts/freed_room-win32.h"
#include "hosts/host_search-win32.h"
#include "hosts/host_text-win32.h"
#include "hosts/open_writers-win32.h"

namespace tovrel {

bool IsFullHostPath(std::wstring_view path) {
  // Windows reads "/" as "\" here too: "//server/share", "//?/C:/".
  auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  return IsFullPath(path) ||
         (path.size() >= 2 && separator(path[0]) && separator(path[1]));
}

namespace {

// True when `path` is completed by the current directory of a drive (0 for
// the current drive): "NAME", "D:NAME", "D:" and "" are, "\NAME" and
// "D:\NAME" are not.
bool LeansOnCurrentDirectory(std::string_view path, char* drive) {
  if (path.size() >= 2 && IsDosSeparator(path[0]) && IsDosSeparator(path[1]))
    return false;
  bool has_drive = HasDrivePrefix(path);
  *drive = has_drive ? path[0] : 0;
  std::string_view rest = path.substr(has_drive ? 2 : 0);
  return rest.empty() || !IsDosSeparator(rest[0]);
}

// A full path from the host, in a buffer of the size that it asks for
// (Wine fills one of exactly 32,768 characters with garbage). `fill` is
// GetCurrentDirectoryW or GetFullPathNameW in the form of a lambda.
template <typename Fill>
bool AskHost(Fill fill, std::wstring* out) {
  for (int tries = 0; tries < 3; ++tries) {
    DWORD size = fill(0, nullptr);
    if (size == 0) return false;
    out->assign(size, L'\0');
    DWORD n = fill(size, out->data());
    if (n == 0) return false;
    // The answer may have grown in between; ask again.
    if (n < size) {
      out->resize(n);
      return true;
    }
  }
  return false;
}

}  // namespace

bool FullHostPath(const std::wstring& path, std::wstring* full) {
  return AskHost(
      [&](DWORD size, wchar_t* buffer) {
        return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
      },
      full);
}

bool CurrentHostDirectory(char drive, std::string* out) {
  std::wstring buffer;
  if (drive == 0) {
    if (!AskHost(GetCurrentDirectoryW, &buffer)) return false;
  } else {
    wchar_t root[] = {wchar_t(drive), L':', L'\\', L'\0'};
    if (GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) return false;
    if (!FullHostPath(std::wstring{wchar_t(drive), L':', L'.'}, &buffer))
      return false;
  }
  // A UNC working directory has no drive letter to give.
  if (buffer.size() < 3 || buffer[1] != L':') return false;
  if (!ToDosText(buffer, out)) return false;
  (*out)[0] = DosUpper((*out)[0]);
  return true;
}

namespace {

// "\\?\" and "\\.\" (either separator) hand a path to the host unread:
// no "." or ".." taken away, names that are no file's, devices. "\??\"
// is the same in the host's own tongue. DOS knows none of them.
bool IsHostOnlyPath(std::string_view path) {
  return path.size() >= 4 && IsDosSeparator(path[0]) &&
         IsDosSeparator(path[3]) &&
         ((IsDosSeparator(path[1]) && (path[2] == '?' || path[2] == '.')) ||
          (path[1] == '?' && path[2] == '?'));
}

}  // namespace

HostPathError ToHostPath(std::string_view path, std::wstring* wide) {
  if (IsHostOnlyPath(path)) return HostPathError::kNoHostName;
  char drive;
  std::string current;
  if (LeansOnCurrentDirectory(path, &drive) &&
      !CurrentHostDirectory(drive, &current))
    return HostPathError::kNoCurrentDirectory;
  if (!ToHostText(path, wide)) return HostPathError::kNoHostName;
  // Wine takes a path that begins with "/" for one of its host's own (Z:),
  // in some calls and not in others; with backslashes every call reads it
  // as Windows does, on the current drive.
  std::replace(wide->begin(), wide->end(), L'/', L'\\');
  return HostPathError::kNone;
}

bool GetEnvironment(const wchar_t* name, std::wstring* value) {
  DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return false;
  value->assign(n, L'\0');
  n = GetEnvironmentVariableW(name, value->data(), n);
  if (n == 0 || n >= value->size()) return false;
  value->resize(n);
  return true;
}

// A path that the copy names, as the host reads it: how cmd.exe would
// read it otherwise than the search and the purge did, or not at all.
PathFacts::Passage HostPassage(std::string_view path, std::wstring* host_path) {
  using Passage = PathFacts::Passage;
  switch (ToHostPath(path, host_path)) {
    case HostPathError::kNone:
      break;
    case HostPathError::kNoCurrentDirectory:
      return Passage::kNoCurrentDirectory;
    case HostPathError::kNoHostName:
      return Passage::kCannotBePassed;
  }
  // cmd.exe's copy reads a word that begins with "/" as a switch.
  if (path.starts_with('/')) return Passage::kCannotBePassed;
  std::string_view rest = path;
  if (HasDrivePrefix(rest)) rest.remove_prefix(2);
  // Behind the drive, a colon names a stream of a file ("D:\NODE:X"),
  // which no search shows.
  if (rest.find(':') != rest.npos) return Passage::kCannotBePassed;
  // Windows drops dots and blanks from the end of a path's last name
  // only: "D:\OUT." is D:\OUT to the copy, while the search looks in
  // "D:\OUT.\" for the name it checks. "." and ".." are read alike
  // everywhere.
  while (!rest.empty()) {
    size_t cut = rest.find_first_of("\\/");
    std::string_view name = rest.substr(0, cut);
    rest = cut == rest.npos ? std::string_view() : rest.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") continue;
    if (name.back() == '.' || name.back() == ' ')
      return Passage::kCannotBePassed;
  }
  return Passage::kFine;
}

namespace {

// Nanoseconds since 1970 from Windows' 100 ns ticks since 1601, whose count
// in nanoseconds would not fit 64 bits; 0 for a time not given.
int64_t Nanoseconds(int64_t ticks) {
  constexpr int64_t kTicksTo1970 = 116444736000000000;
  return ticks == 0 ? 0 : (ticks - kTicksTo1970) * 100;
}

int64_t Nanoseconds(const FILETIME& ft) {
  return Nanoseconds(
      int64_t(uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime));
}

}  // namespace

void HostFileFacts(const std::wstring& host, PathFacts* facts) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(host.c_str(), GetFileExInfoStandard, &data)) return;
  DWORD attributes = data.dwFileAttributes;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    facts->kind = PathFacts::Kind::kDirectory;
    return;
  }
  facts->kind = PathFacts::Kind::kFile;
  facts->hidden =
      (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  facts->read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  facts->size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  facts->stamp = PackFileTime(data.ftLastWriteTime);
  facts->written_ns = Nanoseconds(data.ftLastWriteTime);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  facts->seen_ns = Nanoseconds(now);
  constexpr DWORD kShareAll =
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = CreateFileW(host.c_str(), GENERIC_READ, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    facts->unreadable = true;
    // What may be known without reading.
    file = CreateFileW(host.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  }
  if (file == INVALID_HANDLE_VALUE) {
    // Nothing said of its blocks or links: nothing counts as freed.
    facts->allocated = 0;
    facts->links = 2;
    return;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info)) {
    facts->links = info.nNumberOfLinks;
    facts->device = info.dwVolumeSerialNumber;
    facts->inode = uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  } else {
    facts->links = 2;
  }
  facts->allocated = FreedByDeletingName(file, host, attributes);
  FILE_BASIC_INFO basic;
  if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
    facts->changed_ns = Nanoseconds(basic.ChangeTime.QuadPart);
  CloseHandle(file);
  facts->writing = OpenForWriting(host);
}

}  // namespace tovrel
