/*
 * Drives a machine through its monitor socket: the connection is opened once, then each command
 * goes out as one line and its answer is read up to the prompt. Connecting also drains the
 * greeting, so that the first command's answer starts in step. The screen is had by dumping text
 * memory as words and keeping their characters.
 */
#include "end_to_end/qemu_monitor.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <regex>
#include <sstream>

namespace tovrel {

bool QemuMonitor::Connect(const std::string& path) {
  fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address)) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  Read();
  return true;
}
QemuMonitor::~QemuMonitor() {
  if (fd_ >= 0) close(fd_);
}
std::string QemuMonitor::Command(const std::string& command) {
  if (fd_ < 0) return "";
  std::string line = command + "\n";
  if (send(fd_, line.data(), line.size(), MSG_NOSIGNAL) < 0) return "";
  return Read();
}
std::string QemuMonitor::Screen() {
  std::istringstream dump(Command("xp /2000hx 0xb8000"));
  static const std::regex word("0x([0-9a-f]{4})");
  std::string text;
  // Lines of "ADDRESS: 0x0741 0x0742 ...", character and colour.
  for (std::string line; std::getline(dump, line);) {
    size_t colon = line.find(": 0x");
    if (colon == std::string::npos) continue;
    std::string words = line.substr(colon);
    for (auto it = std::sregex_iterator(words.begin(), words.end(), word);
         it != std::sregex_iterator() && text.size() < 2000; ++it) {
      // From 0x0741 the mask keeps 0x41, "A", and drops the colour 0x07.
      char c = char(std::stoi((*it)[1], nullptr, 16) & 0xff);
      text += c >= ' ' && c < 127 ? c : ' ';
    }
  }
  std::string screen;
  for (size_t row = 0; row * 80 < text.size(); ++row) {
    std::string line = text.substr(row * 80, 80);
    // A row of blanks gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    screen += line + "\n";
  }
  return screen;
}

std::string QemuMonitor::Read() {
  std::string got;
  while (!got.ends_with("(qemu) ")) {
    pollfd p = {fd_, POLLIN, 0};
    // The wait starts anew for each piece; silence ends the answer with what has come.
    if (poll(&p, 1, 20000) <= 0) break;
    char buffer[65536];
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, size_t(n));
  }
  return got;
}

}  // namespace tovrel
