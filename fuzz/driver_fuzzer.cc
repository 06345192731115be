// The whole driver in-process, on argument vectors made of the input (NUL
// separates arguments), over a small scratch tree seen through the host's
// real directory search. Deleting and the command processor are only
// pretended, so that the tree stays the same from run to run.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fuzz/fuzz_tree.h"

using namespace tovrel;

namespace {

class Harness : public DosServices {
 public:
  Harness(DosServices* host, int status) : host_(host), status_(status) {}
  Found FindFirst(std::string_view mask, int attributes,
                  FindRecord* record) override {
    return host_->FindFirst(mask, attributes, record);
  }
  bool FindNext(FindRecord* record) override { return host_->FindNext(record); }
  bool Delete(std::string_view path) override {
    // Nothing may go before the copy is known to be handed over.
    if (!prepared_) std::abort();
    return path.size() % 2 == 0;
  }
  bool CurrentDirectory(char drive, std::string* text) override {
    return host_->CurrentDirectory(drive, text);
  }
  // Status -2 stands for a command that cannot be handed over.
  bool PrepareCommandProcessor(const CopyCommand& command,
                               std::string* why) override {
    if (command.text != "copy " + command.source + " " + command.destination)
      std::abort();
    prepared_ = status_ != -2;
    if (!prepared_) *why = "\nrefused";
    return prepared_;
  }
  int RunCommandProcessor() override {
    if (!prepared_) std::abort();
    return status_;
  }
  bool CopyArrived() override { return true; }

  void Print(std::string_view text) override { out += text; }
  void Flush() override {}
  std::string out;

 private:
  DosServices* host_;
  int status_;
  bool prepared_ = false;
};

DosServices* Host() {
  static std::unique_ptr<DosServices> host = [] {
    std::string d = MakeFuzzTree();
    setenv("DOSDRIVE_D", d.c_str(), 1);
    if (chdir((d + "/mail/in").c_str()) != 0) std::abort();
    return MakeHostServices();
  }();
  return host.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = {"tovrel"};
  size_t start = 0;
  while (args.size() < 6) {
    size_t nul = input.find('\0', start);
    args.push_back(input.substr(start, nul - start));
    if (nul == std::string::npos) break;
    start = nul + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  Harness dos(Host(), int(size % 4) - 2);
  int errorlevel = RunTovrel(int(args.size()), argv.data(), &dos);
  if (errorlevel < 0 || errorlevel > 4) std::abort();
  if (!dos.out.starts_with("\nTovrel v1.00 [DOS] - ")) std::abort();
  return 0;
}
