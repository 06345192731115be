// What the DOS view of a POSIX host does to files and directories beyond
// reading them: delete, move aside and back, make and remove the
// directories that hold what a run moves aside, and claim one for a run.
#ifndef TOVREL_HOSTS_FILE_MOVES_POSIX_H_
#define TOVREL_HOSTS_FILE_MOVES_POSIX_H_

#include <memory>
#include <string_view>

#include "dos_rules/dos_services.h"
#include "hosts/dos_view.h"

namespace tovrel {

bool DeleteFile(const DosView& view, std::string_view path);
bool RenameFile(const DosView& view, std::string_view from,
                std::string_view to);
bool MakeDir(const DosView& view, std::string_view path);
bool RemoveDir(const DosView& view, std::string_view path);
std::unique_ptr<Claim> ClaimDir(const DosView& view, std::string_view path);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_FILE_MOVES_POSIX_H_
