/*
 * Hands the command line and the host's services to the driver.
 */
#include <memory>

#include "driver/driver.h"

int main(int argc, char** argv) {
  std::unique_ptr<tovrel::DosServices> dos = tovrel::MakeHostServices();
  int errorlevel = tovrel::RunTovrel(argc, argv, dos.get());
  return errorlevel;
}
