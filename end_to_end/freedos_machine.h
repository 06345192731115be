// The FreeDOS machine of the FreeDOS test and the DOS benchmark: qemu as a
// 486 with 4 MB, the boot disk C: (the FreeDOS kernel, FreeCOM and
// TOVREL.COM in its root), a hard disk D:, A: a floppy drive without a
// disk and B: a write-protected floppy. OFF.COM ends it.
#ifndef TOVREL_END_TO_END_FREEDOS_MACHINE_H_
#define TOVREL_END_TO_END_FREEDOS_MACHINE_H_

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "end_to_end/fat_disk.h"

namespace tovrel {

// Two cylinders of 255 heads, 15.7 MB.
inline constexpr uint32_t kBootDiskSectors = 2 * 255 * 63;

// A boot disk of `sectors` with syslinux-common's master boot record
// (TOVREL_MBR), the kernel and FreeCOM (TOVREL_FREEDOS_DIR), TOVREL.COM
// (TOVREL_COM) and `tools` (built in TOVREL_DOS_TOOLS) in its root.
Fat MakeFreeDosDisk(const std::filesystem::path& image, uint32_t sectors,
                    const std::vector<std::string>& tools);

// Writes CONFIG.SYS, with the lines `config` in it, and `autoexec` (lines
// ending in CR LF) to the disk.
void PutStartup(const Fat& c, const std::filesystem::path& scratch,
                const std::string& autoexec, const std::string& config = "");

// Starts qemu (TOVREL_QEMU) on the disks, its monitor on the Unix socket
// `monitor` and its output in `log`; gives its process id.
pid_t StartFreeDos(const Fat& c, const Fat& d, const Fat& b,
                   const std::string& monitor, const std::string& log);

// Whether qemu ended as OFF.COM ends it, by its wait status.
bool EndedByOff(int status);

}  // namespace tovrel

#endif  // TOVREL_END_TO_END_FREEDOS_MACHINE_H_
