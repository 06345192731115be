// Services with no host behind them: every search finds nothing, nothing
// can be deleted or run, and what is printed is kept. For code that only
// prints through the services.
#ifndef TOVREL_TESTING_PRINT_ONLY_SERVICES_H_
#define TOVREL_TESTING_PRINT_ONLY_SERVICES_H_

#include <string>
#include <string_view>

#include "dos_services/dos_services.h"

namespace tovrel {

class PrintOnlyServices : public DosServices {
 public:
  bool FindFirst(std::string_view, int, FindRecord*) override { return false; }
  bool FindNext(FindRecord*) override { return false; }
  bool Delete(std::string_view) override { return false; }
  bool CurrentDirectory(char, std::string*) override { return false; }
  int RunCommandProcessor(const CopyCommand&) override { return -1; }
  void Print(std::string_view text) override { printed += text; }
  void Flush() override {}

  std::string printed;
};

}  // namespace tovrel

#endif  // TOVREL_TESTING_PRINT_ONLY_SERVICES_H_
