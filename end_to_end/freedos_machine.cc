/*
 * Builds a FreeDOS hard disk image, writes its startup files and boots it in QEMU. The disk from
 * MakeFreeDosDisk goes through PutStartup before StartFreeDos runs it; the caller then waits for
 * the returned pid and hands the raw wait status to EndedByOff.
 */
#include "end_to_end/freedos_machine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "test_support/file_text.h"
#include "test_support/run_program.h"

namespace tovrel {

namespace fs = std::filesystem;

Fat MakeFreeDosDisk(const fs::path& image, uint32_t sectors,
                    const std::vector<std::string>& tools) {
  const fs::path freedos = RequiredEnv("TOVREL_FREEDOS_DIR");
  const fs::path dir = RequiredEnv("TOVREL_DOS_TOOLS");
  Fat c = MakeHardDisk(image, sectors, RequiredEnv("TOVREL_MBR"),
                       freedos / "BOOTSECT.IMG");
  for (const char* file : {"KERNEL.SYS", "COMMAND.COM"})
    FatTool({"mcopy", "-i", c.At(), freedos / file, "::"});
  FatTool({"mcopy", "-i", c.At(), RequiredEnv("TOVREL_COM"), "::TOVREL.COM"});
  for (const std::string& tool : tools)
    FatTool({"mcopy", "-i", c.At(), dir / tool, "::"});
  return c;
}

// Each line in config must end with CRLF, because SHELL= is appended directly after it.
void PutStartup(const Fat& c, const fs::path& scratch,
                const std::string& autoexec, const std::string& config) {
  WriteFileText(scratch / "AUTOEXEC.BAT", autoexec);
  // Without an AUTOEXEC.BAT the kernel would ask for the date.
  WriteFileText(scratch / "CONFIG.SYS",
                "LASTDRIVE=Z\r\nFILES=20\r\nBUFFERS=20\r\n" + config +
                    "SHELL=C:\\COMMAND.COM C:\\ /E:1024 /P\r\n");
  // With -o, mcopy replaces existing files without asking, so the startup files can be rewritten
  // on the same disk.
  FatTool({"mcopy", "-o", "-i", c.At(), scratch / "CONFIG.SYS",
           scratch / "AUTOEXEC.BAT", "::"});
}

pid_t StartFreeDos(const Fat& c, const Fat& d, const Fat& b,
                   const std::string& monitor, const std::string& log) {
  std::vector<std::string> argv = {
      RequiredEnv("TOVREL_QEMU"),
      "-accel",
      "tcg",
      "-cpu",
      "486",
      "-m",
      "4",
      "-display",
      "none",
      "-serial",
      "none",
      "-parallel",
      "none",
      "-net",
      "none",
      "-boot",
      "c",
      "-drive",
      "file=" + c.image + ",format=raw,if=ide,index=0",
      "-drive",
      "file=" + d.image + ",format=raw,if=ide,index=1",
      "-drive",
      "if=floppy,index=0",
      "-drive",
      "file=" + b.image + ",format=raw,if=floppy,index=1,readonly=on",
      "-device",
      "isa-debug-exit,iobase=0xf4,iosize=0x04",
      "-monitor",
      "unix:" + monitor + ",server=on,wait=off"};
  // These pointers refer to the strings in argv, which must stay unchanged until execv.
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  // A failed fork returns -1 to the caller; the child never returns from here.
  pid_t pid = fork();
  if (pid == 0) {
    FILE* out = std::freopen(log.c_str(), "w", stdout);
    // Sends stderr to the same log, so QEMU's error messages are kept too.
    if (out != nullptr) dup2(fileno(out), 2);
    execv(args[0], args.data());
    // Reached only if execv fails; _exit skips the parent's inherited exit handlers, and
    // EndedByOff rejects 127.
    _exit(127);
  }
  return pid;
}

bool EndedByOff(int status) {
  // OFF.COM writes 0 to the exit port: qemu ends with 0 * 2 + 1.
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

}  // namespace tovrel
