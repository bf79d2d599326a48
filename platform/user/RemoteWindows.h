// Top-level windows across processes on the same machine root and host user.
//
// Each process that has top-level windows lists them (HWND value, class, caption) in
// run/windows/<pid>.txt under the machine root, after a first line with the process's start
// time (a list whose process is gone, or whose pid now names a later process, is stale and
// removed), and listens on run/sockets/<pid>.sock. A message posted to a proxy HWND travels
// as one fixed 32-byte record; the socket is the user's own (mode 0600), the receiver checks
// the sender's uid with SO_PEERCRED as soon as it connects, before reading, and delivers it
// with a local PostMessage. Connections are read side by side, each within its own second. Only messages
// that carry plain values are accepted: WM_USER and above, and WM_NULL, WM_CLOSE,
// WM_SYSCOMMAND, WM_COMMAND with lParam 0 (a pointer from another process means nothing
// here and must not be dereferenced).
#pragma once

#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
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
  // A top-level window came, went or changed: the list is rewritten once, the next time a
  // thread of this process waits for messages (or starts listening), not once per change -
  // a window full of controls creates dozens of popups while it is built.
  void changed() { dirty_.store(true, std::memory_order_release); }
  void publishIfChanged() {
    if (dirty_.load(std::memory_order_acquire) && dirty_.exchange(false)) publish();
  }
  bool startListener();
  void stopListener();

  HWND find(LPCSTR className, LPCSTR windowName);
  bool isProxy(HWND hwnd);
  bool alive(HWND hwnd);
  bool post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool text(HWND hwnd, std::string* out);
  bool postTo(DWORD pid, DWORD hwndValue, UINT msg, WPARAM wParam, LPARAM lParam);

  // The first kMaxRefusalLines refusals in words, and the count of all of them.
  static constexpr size_t kMaxRefusalLines = 64;
  std::vector<std::string> refusals();
  std::uint64_t refusalCount();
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
  // The live process's list; *stale set when the list was left by a process that is gone.
  std::vector<Entry> readList(DWORD pid, bool* stale = nullptr);
  void listen();
  // One connection's bytes: a whole record is delivered, anything else refused.
  void serve(std::span<const unsigned char> bytes, const ucred& cred);
  void refuse(const std::string& line);
  HWND proxyFor(DWORD pid, DWORD hwnd);

  std::mutex mutex_;
  std::map<ULONG_PTR, Proxy> proxies_;
  // Set with the first proxy (none is ever dropped): until then no HWND is one, which every
  // message to a window of this process asks first.
  std::atomic<bool> anyProxy_{false};
  std::vector<std::string> refusals_;
  std::uint64_t refusalCount_ = 0;
  std::thread listener_;
  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  std::string socketPath_;
  std::string listPath_;
  // The list as last written, and where: an unchanged list is not written again.
  std::string published_;
  std::string publishedPath_;
  std::atomic<bool> publishing_{false};
  std::atomic<bool> dirty_{false};
};

}  // namespace plat::wm
