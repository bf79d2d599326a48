// The program's entry on this machine: the simulated machine booted, then the framework runs
// the application object with the command line as the platform would pass it.
#include <string>

#include "app/CSkylet2007.h"
#include "platform/machine/Machine.h"

int main(int argc, char** argv) {
  // The application object lives in the program's library; naming it keeps it linked.
  (void)&theApp;
  std::string arguments;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) arguments += ' ';
    arguments += argv[i];
  }
  plat::StartMachine();
  return plat::AppMain(arguments);
}
