// The peer process of the cross-process window tests.
//   post <caption> <msg> <wparam>              FindWindow by caption, PostMessage; exit 0 if sent
//   post-direct <pid> <hwnd> <msg> <wparam>    post through the process's socket
//   hold <pid> <count>                         open count connections to the process's socket,
//                                              send nothing, print "held", keep them open
//                                              until stdin closes
//   serve <caption>                            show a window, print "ready", print "got <msg>
//                                              <wparam>" for the first message >= WM_APP, exit
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/user/User.h"
#include "sim/core/MachineRoot.h"

namespace {

LRESULT CALLBACK ServeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= WM_APP && msg < 0xC000) {
    std::printf("got %u %lu\n", msg, static_cast<unsigned long>(wParam));
    std::fflush(stdout);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

UINT Number(const char* s) { return static_cast<UINT>(std::strtoul(s, nullptr, 0)); }

// Connections that never say anything: what a hostile local user can do to the listener.
int Hold(const char* pid, int count) {
  const std::filesystem::path path =
      sim::MachineRoot::path() / "run" / "sockets" / (std::string(pid) + ".sock");
  // Long machine roots are reached through the folder's descriptor, as the platform does.
  const int dir = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY);
  const std::string name =
      "/proc/self/fd/" + std::to_string(dir) + "/" + path.filename().string();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (dir < 0 || name.size() >= sizeof addr.sun_path) return 5;
  std::strcpy(addr.sun_path, name.c_str());
  std::vector<int> held;
  for (int i = 0; i < count; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 6;
    held.push_back(fd);
  }
  std::printf("held\n");
  std::fflush(stdout);
  char c;
  while (::read(0, &c, 1) > 0) {
  }
  for (const int fd : held) ::close(fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "post") == 0) {
    HWND h = FindWindowA(nullptr, argv[2]);
    if (!h) return 2;
    return PostMessageA(h, Number(argv[3]), Number(argv[4]), 0) ? 0 : 3;
  }
  if (argc == 6 && std::strcmp(argv[1], "post-direct") == 0) {
    return plat::PostToProcess(Number(argv[2]), Number(argv[3]), Number(argv[4]), Number(argv[5]), 0) ? 0 : 3;
  }
  if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return Hold(argv[2], std::atoi(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "serve") == 0) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ServeProc;
    wc.lpszClassName = "UserPeerWindow";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "UserPeerWindow", argv[2], WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    if (!h || !plat::StartRemoteListener()) return 4;
    std::printf("ready %lu\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(h)));
    std::fflush(stdout);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    return 0;
  }
  return 1;
}
