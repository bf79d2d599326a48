// kernel_mutex_probe <machine root> <mutex name>
// Prints "first", "exists" or "error <code>", then keeps the mutex until stdin closes.
#include <cstdio>
#include <unistd.h>

#include "platform/kernel/Kernel.h"
#include "sim/core/MachineRoot.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  sim::MachineRoot::set(argv[1]);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, argv[2]);
  DWORD error = GetLastError();
  if (!mutex) {
    std::printf("error %u\n", error);
  } else {
    std::printf(error == ERROR_ALREADY_EXISTS ? "exists\n" : "first\n");
  }
  std::fflush(stdout);
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  if (mutex) CloseHandle(mutex);
  return 0;
}
