// Top-level windows across processes on the same machine root and host user.
//
// Each process that has top-level windows lists them (HWND value, class, caption) in
// run/windows/<pid>.txt under the machine root and listens on run/sockets/<pid>.sock. A
// message posted to a proxy HWND travels as one fixed 32-byte record; the receiver checks
// the sender's uid with SO_PEERCRED and delivers it with a local PostMessage. Only messages
// that carry plain values are accepted: WM_USER and above, and WM_NULL, WM_CLOSE,
// WM_SYSCOMMAND, WM_COMMAND with lParam 0 (a pointer from another process means nothing
// here and must not be dereferenced).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/WinUser.h"

namespace plat::wm {

class RemoteWindows {
 public:
  static RemoteWindows& get();

  // Rewrites this process's list (and starts the listener on first use).
  void publish();
  bool startListener();
  void stopListener();

  HWND find(LPCSTR className, LPCSTR windowName);
  bool isProxy(HWND hwnd);
  bool alive(HWND hwnd);
  bool post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool text(HWND hwnd, std::string* out);
  bool postTo(DWORD pid, DWORD hwndValue, UINT msg, WPARAM wParam, LPARAM lParam);

  std::vector<std::string> refusals();
  void clearRefusals();

  ~RemoteWindows();

 private:
  struct Entry {
    DWORD pid = 0;
    DWORD hwnd = 0;
    std::string className;
    std::string caption;
  };
  struct Proxy {
    DWORD pid;
    DWORD hwnd;
  };

  RemoteWindows() = default;
  std::vector<Entry> peers();
  std::vector<Entry> readList(DWORD pid);
  void listen();
  void serve(int fd);
  void refuse(const std::string& line);
  HWND proxyFor(DWORD pid, DWORD hwnd);

  std::mutex mutex_;
  std::map<ULONG_PTR, Proxy> proxies_;
  std::vector<std::string> refusals_;
  std::thread listener_;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  std::string socketPath_;
  std::string listPath_;
  std::atomic<bool> publishing_{false};
};

}  // namespace plat::wm
