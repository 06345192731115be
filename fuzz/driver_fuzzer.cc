// The whole driver in-process, on argument vectors made of the input (NUL
// separates arguments), twice: on a DOS machine held in memory, which
// really deletes and copies, so that the run can be checked against what
// it did; and over a small scratch tree seen through the host's real
// directory search, where deleting and the command processor are only
// pretended, so that the tree stays the same from run to run.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fuzz/fuzz_tree.h"
#include "test_support/fake_dos_services.h"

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
  bool DeleteFound(const FindRecord&, std::string_view path) override {
    return Delete(path);
  }
  // Nothing is moved aside before the copy is known to be handed over; the
  // move, as the deletion, is only pretended.
  bool Rename(std::string_view, std::string_view) override {
    if (!prepared_) std::abort();
    return false;
  }
  bool MakeDirectory(std::string_view) override { return false; }
  bool RemoveDirectory(std::string_view) override { return false; }
  std::unique_ptr<Claim> ClaimDirectory(std::string_view) override {
    return nullptr;
  }
  bool CurrentDirectory(char drive, std::string* text) override {
    return host_->CurrentDirectory(drive, text);
  }
  void Examine(std::string_view path, PathFacts* facts) override {
    host_->Examine(path, facts);
  }
  void Room(std::string_view path, DriveFacts* facts) override {
    host_->Room(path, facts);
  }
  // A command processor that is there, so that the rest is reached, and
  // whose status is taken as it stands: the copy is only pretended.
  void FindCommandProcessor(ProcessorFacts* facts) override {
    *facts = {};
    facts->state = ProcessorFacts::State::kReady;
    facts->name = facts->program = "cmd";
    facts->checks_own_copy = true;
  }
  void Pause(int64_t) override {}
  // Status -2 stands for a command that cannot be handed over.
  Refusal PrepareCommandProcessor(const CopyCommand& command,
                                  PreparedCommand* prepared,
                                  std::string_view* subject) override {
    if (command.text != "copy " + command.source + " " + command.destination)
      std::abort();
    prepared_ = status_ != -2;
    prepared->line = command.text;
    *subject = command.destination;
    return prepared_ ? Refusal::kNone : Refusal::kCannotBePassed;
  }
  int RunCommandProcessor(const ProcessorFacts& processor,
                          const PreparedCommand& prepared) override {
    if (!prepared_ || processor.program != "cmd" || prepared.line.empty())
      std::abort();
    return status_;
  }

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

// The machine of the first run: an inbox with a tie and a name full of
// command syntax, a destination with a file the purge cannot delete, a
// directory that may not be listed.
void MakeTree(FakeDosServices* dos) {
  const struct {
    const char* path;
    PackedTime stamp;
  } files[] = {
      {"D:\\MAIL\\IN\\NODELIST.275", DosStamp(2024, 1, 1, 10)},
      {"D:\\MAIL\\IN\\NODELIST.282", DosStamp(2024, 1, 8, 10)},
      {"D:\\MAIL\\IN\\A&B^!.%'`", DosStamp(2024, 1, 9, 10)},
      {"D:\\MAIL\\IN\\NODELIST.999", DosStamp(2024, 1, 8, 10, 0, 1)},
      {"D:\\NODE\\NODELIST.275", DosStamp(2024, 1, 1, 10)},
      {"D:\\NODE\\NODELIST.282", DosStamp(2024, 1, 8, 9, 59, 58)},
      {"D:\\NODE\\README", DosStamp(2024, 1, 1, 10)},
      {"D:\\NODE\\SUB\\NODELIST.1", DosStamp(2024, 1, 1, 10)},
      {"D:\\LOCKED\\NODELIST.282", DosStamp(2020, 1, 1)},
      {"D:\\ROOT.TXT", DosStamp(2023, 1, 1)},
      {"C:\\NODELIST.1", DosStamp(2023, 1, 1)},
  };
  for (const auto& file : files) dos->AddFile(file.path, file.stamp);
  dos->Protect("D:\\NODE\\README");
  dos->Deny("D:\\LOCKED");
  dos->SetCurrentDirectory("D:\\MAIL\\IN");
}

// The run on the machine in memory, against what it did there.
void RunInMemory(const std::vector<const char*>& argv, size_t size) {
  FakeDosServices dos;
  MakeTree(&dos);
  const std::vector<std::string> before = dos.Files();
  int status = int(size % 4) - 2;  // -2 stands for a refused copy
  if (status == -2)
    dos.refusal = Refusal::kCannotBePassed;
  else
    dos.status = status;
  dos.copy_arrives = size / 4 % 2 == 0;

  int argc = int(argv.size() - 1);
  int errorlevel = RunTovrel(argc, argv.data(), &dos);
  if (errorlevel < 0 || errorlevel > 4) std::abort();
  if (!dos.screen().starts_with("\nTovrel v1.00 [DOS] - ")) std::abort();
  if (!dos.misuse().empty()) std::abort();
  const std::vector<std::string>& log = dos.log();
  if (errorlevel == 1 && !log.empty()) std::abort();
  // A run that did not copy leaves every file as it found it: what it
  // deleted or moved aside for a copy that failed is back.
  if (errorlevel != 0) {
    std::vector<std::string> now = dos.Files(), then = before;
    std::sort(now.begin(), now.end());
    std::sort(then.begin(), then.end());
    if (now != then) std::abort();
  }

  // Nothing is deleted but under -r, and only once the copy is vetted;
  // without -r only what a copy left of the target, or the old target that
  // waited aside for it.
  bool purge = argc == 4 && DosEqualNoCase(argv[3], "-r");
  bool vetted = false;
  for (const std::string& call : log) {
    if (call.starts_with("Prepare ")) vetted = dos.refusal == Refusal::kNone;
    if (!call.starts_with("Delete ")) continue;
    // The place as a whole name: after a separator, a drive, or first, as
    // beside a destination named relative to the current directory.
    size_t at = call.find("~~~~~~~~.~~~\\");
    bool aside = at != std::string::npos &&
                 (at == 7 || call[at - 1] == '\\' || call[at - 1] == ':');
    bool target = dos.prepared() && call == "Delete " + dos.prepared()->target;
    if (!vetted || (!purge && !aside && !target)) std::abort();
  }
  if (errorlevel != 0 && errorlevel != 4 && dos.Files() != before) std::abort();

  const std::optional<CopyCommand>& copy = dos.prepared();
  if (!copy) return;
  if (copy->text != "copy " + copy->source + " " + copy->destination)
    std::abort();
  // The destination check looked where the copy goes: in the destination,
  // or at the destination itself where that is the file the copy replaces.
  if (copy->target != copy->destination &&
      std::find(log.begin(), log.end(), "FindFirst " + copy->target) ==
          log.end())
    std::abort();
  if (errorlevel == 0) {
    // Done means there, with the source's stamp.
    std::optional<PackedTime> source = dos.StampOf(copy->source);
    std::optional<PackedTime> target = dos.StampOf(copy->target);
    if (!source || !target || source->date != target->date ||
        source->time != target->time)
      std::abort();
    // After the copy, only the purge's deletions and the old target's
    // that waited aside.
    auto run = std::find(log.begin(), log.end(), "Run");
    if (run == log.end()) std::abort();
    for (auto call = run + 1; call != log.end(); ++call)
      if (!call->starts_with("Delete ") &&
          !call->starts_with("RemoveDirectory "))
        std::abort();
  }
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

  RunInMemory(argv, size);

  Harness dos(Host(), int(size % 4) - 2);
  int errorlevel = RunTovrel(int(args.size()), argv.data(), &dos);
  if (errorlevel < 0 || errorlevel > 4) std::abort();
  if (!dos.out.starts_with("\nTovrel v1.00 [DOS] - ")) std::abort();
  return 0;
}
