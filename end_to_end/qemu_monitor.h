// The qemu monitor, on a Unix socket: one command at a time, its answer
// up to the next prompt.
#ifndef TOVREL_END_TO_END_QEMU_MONITOR_H_
#define TOVREL_END_TO_END_QEMU_MONITOR_H_

#include <string>

namespace tovrel {

class QemuMonitor {
 public:
  QemuMonitor() = default;
  QemuMonitor(const QemuMonitor&) = delete;
  QemuMonitor& operator=(const QemuMonitor&) = delete;
  ~QemuMonitor();

  bool Connect(const std::string& path);
  // "" when the machine is gone.
  std::string Command(const std::string& command);
  // The text screen, 25 lines of 80, blanks at their ends left out.
  std::string Screen();

 private:
  std::string Read();
  int fd_ = -1;
};

}  // namespace tovrel

#endif  // TOVREL_END_TO_END_QEMU_MONITOR_H_
