#include "command/copy_plan.h"

#include <sys/stat.h>

#include "dos_rules/dos_path.h"

namespace tovrel {

namespace {

bool IsDirectory(const std::string& host_path) {
  struct stat st;
  return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The source, a regular file; false with the line in `plan` otherwise.
bool TakeSource(const std::string& host, const std::string& typed,
                struct stat* src, CopyPlan* plan) {
  if (stat(host.c_str(), src) != 0 || !S_ISREG(src->st_mode)) {
    plan->error = "File not found - " + typed;
    return false;
  }
  plan->source = host;
  return true;
}

// What is at the target already: never the source itself, and only a
// regular file that may be written.
void CheckTarget(const struct stat& src, CopyPlan* plan) {
  struct stat dst;
  if (stat(plan->target.c_str(), &dst) != 0) return;
  if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
    plan->error = "File cannot be copied onto itself";
  } else if (!S_ISREG(dst.st_mode) || (dst.st_mode & 0222) == 0) {
    plan->error = "Access denied";
  }
}

constexpr char kNoPath[] = "The system cannot find the path specified.";

}  // namespace

std::string HostDirectoryOf(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  if (slash == 0) return "/";
  return host_path.substr(0, slash);
}

CopyPlan PlanCopy(const DosView& view, const std::string& source,
                  const std::string& destination) {
  CopyPlan plan;
  struct stat src;
  if (!view.DriveMapped(source) || !view.DriveMapped(destination)) {
    plan.error = "Invalid drive specification";
    return plan;
  }
  std::string host;
  // A trailing separator names a directory, never the file before it.
  if ((!source.empty() && IsDosSeparator(source.back())) ||
      EndsInDotName(source) ||
      !view.Resolve(source, DosView::Last::kMustExist, &host)) {
    plan.error = "File not found - " + source;
    return plan;
  }
  if (!TakeSource(host, source, &src, &plan)) return plan;
  std::string name = plan.source.substr(plan.source.rfind('/') + 1);

  if (!view.Resolve(destination, DosView::Last::kMayBeMissing, &host)) {
    plan.error = kNoPath;
    return plan;
  }
  if (IsDirectory(host)) {
    // Into the directory under the source's own name.
    std::string inside = JoinInDirectory(destination, name);
    if (!view.Resolve(inside, DosView::Last::kMayBeMissing, &plan.target)) {
      plan.error = kNoPath;
      return plan;
    }
  } else if (!destination.empty() && IsDosSeparator(destination.back())) {
    // Typed as a directory: never a file of that name.
    plan.error = "Invalid directory";
    return plan;
  } else if (EndsInDotName(destination) ||
             !IsDirectory(HostDirectoryOf(host))) {
    plan.error = kNoPath;
    return plan;
  } else {
    plan.target = host;
  }
  CheckTarget(src, &plan);
  return plan;
}

CopyPlan PlanResolvedCopy(const std::string& source_host,
                          const std::string& target_host,
                          const std::string& source) {
  CopyPlan plan;
  struct stat src;
  if (!TakeSource(source_host, source, &src, &plan)) return plan;
  if (!IsDirectory(HostDirectoryOf(target_host))) {
    plan.error = kNoPath;
    return plan;
  }
  plan.target = target_host;
  CheckTarget(src, &plan);
  return plan;
}

}  // namespace tovrel
