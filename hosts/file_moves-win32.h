// What the Windows host does to files and directories beyond reading them:
// delete (a link as itself), move aside and back, make and remove the
// directories that hold what a run moves aside, and claim one for a run.
#ifndef TOVREL_HOSTS_FILE_MOVES_WIN32_H_
#define TOVREL_HOSTS_FILE_MOVES_WIN32_H_

#include <memory>
#include <string_view>

#include "dos_rules/dos_services.h"

namespace tovrel {

bool DeleteHostFile(std::string_view path);
bool RenameHostFile(std::string_view from, std::string_view to);
bool MakeHostDirectory(std::string_view path);
bool RemoveHostDirectory(std::string_view path);
std::unique_ptr<Claim> ClaimHostDirectory(std::string_view path);

}  // namespace tovrel

#endif  // TOVREL_HOSTS_FILE_MOVES_WIN32_H_
