// The entry point on Windows. The arguments are taken in UTF-16 and
// converted exactly, as every name is: the narrow arguments that the C
// runtime offers come through Windows' best-fit mapping, which would make
// a typed "D:\<fullwidth n>ODE" the look-alike "D:\NODE".
#include <memory>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "hosts/host_text-win32.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i)
    arguments.push_back(tovrel::ToDosArgument(argv[i]));
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments)
    pointers.push_back(argument.c_str());
  pointers.push_back(nullptr);
  std::unique_ptr<tovrel::DosServices> dos = tovrel::MakeHostServices();
  return tovrel::RunTovrel(argc, pointers.data(), dos.get());
}
