// DOS paths as the Windows host names them: the translation to UTF-16
// host paths, the current directories, and how cmd.exe would read a path.
#ifndef TOVREL_HOSTS_HOST_PATH_WIN32_H_
#define TOVREL_HOSTS_HOST_PATH_WIN32_H_

#include <string>
#include <string_view>

#include "dos_rules/copy_facts.h"

namespace tovrel {

// A full path in the host's own terms: "D:\" in front, or a UNC name or
// a device path ("\\server\share", "\\?\C:\"), with either slash.
bool IsFullHostPath(std::wstring_view path);

// A full path from the host (GetFullPathNameW).
bool FullHostPath(const std::wstring& path, std::wstring* full);

// The current directory of `drive` (0 for the current drive) as "D:\PATH".
bool CurrentHostDirectory(char drive, std::string* out);

enum class HostPathError { kNone, kNoCurrentDirectory, kNoHostName };

// The host's name for a DOS path. A path completed by a current directory
// that has no DOS name names nothing, like one whose bytes have no exact
// UTF-16 form: the host would find something else by it.
HostPathError ToHostPath(std::string_view path, std::wstring* wide);

// A path that the copy names, as the host reads it: how cmd.exe would
// read it otherwise than the search and the purge did, or not at all.
PathFacts::Passage HostPassage(std::string_view path, std::wstring* host_path);

// What is at `host`. A file is readable when it opens for reading with
// every sharing allowed: a source that another program holds without
// sharing, or that this user may not read, would fail the copy after the
// purge.
void HostFileFacts(const std::wstring& host, PathFacts* facts);

// An environment variable, false when it is unset or empty.
bool GetEnvironment(const wchar_t* name, std::wstring* value);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_HOST_PATH_WIN32_H_
