// DOS paths: resolution to host paths, the mask split, the copy plan and
// the command line, on arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "command/copy_file.h"
#include "dos_rules/command_line.h"
#include "dos_rules/dos_path.h"
#include "fuzz/fuzz_tree.h"
#include "hosts/dos_view.h"

using namespace tovrel;

namespace {

const std::string& Root() {
  static const std::string root = MakeFuzzTree();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::array<std::string, 26> drives;
  drives[3] = Root();
  drives[4] = Root() + "/mail";
  DosView view(drives, Root() + "/mail/in");
  // Kept from input to input, so that its last directory comes from
  // another path.
  static DosView warm = view;

  for (auto last : {DosView::Last::kMustExist, DosView::Last::kMayBeMissing}) {
    std::string host, from_warm;
    bool ok = view.Resolve(input, last, &host);
    // What the view kept of an earlier path changes nothing.
    if (warm.Resolve(input, last, &from_warm) != ok ||
        (ok && from_warm != host))
      std::abort();
    if (!ok) continue;
    // "..", separators and case never lead out of a drive's directory.
    if (!host.starts_with(Root())) std::abort();
  }

  std::string_view dir, pattern;
  SplitSearchMask(input, &dir, &pattern);
  if (std::string(dir) + std::string(pattern) != input) std::abort();

  size_t nul = input.find('\0');
  std::string source = input.substr(0, nul);
  std::string destination =
      nul == std::string::npos ? "" : input.substr(nul + 1);
  PlanCopy(view, source, destination);

  // What is handed to the bundled command processor reads back as the two
  // paths themselves.
  std::string handed;
  std::string_view subject;
  static constexpr QuoteRule kRule = {"\"", false, false};
  CopyCommand copy;
  copy.source = source;
  copy.destination = destination;
  if (PrepareCopyCommand(copy, kRule, &handed, &subject) == Refusal::kNone) {
    std::vector<std::string> words = SplitCommandLine(handed);
    if (words.size() != 3 || words[1] != source || words[2] != destination)
      std::abort();
  }
  return 0;
}
