#include "platform/user/RemoteWindows.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"
#include "sim/core/MachineRoot.h"

namespace plat::wm {

namespace {

constexpr std::uint32_t kMagic = 0x4D594B53;  // "SKYM"
constexpr std::uint16_t kVersion = 1;
constexpr size_t kRecordSize = 32;
constexpr size_t kMaxListBytes = 1 << 20;

struct Record {
  DWORD hwnd;
  UINT msg;
  std::uint64_t wParam;
  std::uint64_t lParam;
};

void PutLE(std::span<unsigned char> out, size_t at, std::uint64_t v, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint64_t GetLE(std::span<const unsigned char> in, size_t at, size_t bytes) {
  std::uint64_t v = 0;
  for (size_t i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
  return v;
}

void Encode(const Record& r, std::span<unsigned char, kRecordSize> out) {
  PutLE(out, 0, kMagic, 4);
  PutLE(out, 4, kVersion, 2);
  PutLE(out, 6, 0, 2);
  PutLE(out, 8, r.hwnd, 4);
  PutLE(out, 12, r.msg, 4);
  PutLE(out, 16, r.wParam, 8);
  PutLE(out, 24, r.lParam, 8);
}

bool Decode(std::span<const unsigned char> in, Record* r) {
  if (in.size() != kRecordSize) return false;
  if (GetLE(in, 0, 4) != kMagic || GetLE(in, 4, 2) != kVersion) return false;
  r->hwnd = static_cast<DWORD>(GetLE(in, 8, 4));
  r->msg = static_cast<UINT>(GetLE(in, 12, 4));
  r->wParam = GetLE(in, 16, 8);
  r->lParam = GetLE(in, 24, 8);
  return true;
}

// Messages whose parameters are plain values, safe to take from another process.
bool ValueOnly(UINT msg, std::uint64_t lParam) {
  if (msg >= WM_USER && msg <= 0xFFFF) return true;
  switch (msg) {
    case WM_NULL:
    case WM_CLOSE:
    case WM_SYSCOMMAND: return true;
    case WM_COMMAND: return lParam == 0;
    default: return false;
  }
}

std::filesystem::path Folder(const char* name) {
  std::filesystem::path p = sim::MachineRoot::folder(name);
  ::chmod(sim::MachineRoot::folder("run").c_str(), 0755);
  ::chmod(p.c_str(), 0755);
  return p;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool ParseNumber(std::string_view s, DWORD* out) {
  if (s.empty() || s.size() > 10) return false;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > 0xFFFFFFFFull) return false;
  *out = static_cast<DWORD>(v);
  return true;
}

bool ProcessAlive(DWORD pid) {
  if (pid == 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// When the process of that pid started (clock ticks since boot, /proc/<pid>/stat field 22),
// or empty when there is no such process. A pid is reused once its process is gone; the start
// time tells the process that wrote a record from a later one that merely has its number.
std::string StartTimeOf(const std::string& pid) {
  auto stat = sim::ReadWholeFile("/proc/" + pid + "/stat");
  if (!stat) return {};
  const size_t close = stat->rfind(')');
  if (close == std::string::npos) return {};
  std::string_view rest = std::string_view(*stat).substr(close + 1);
  // Fields from the third (the state) on, separated by single blanks.
  for (int field = 2; field < 22; ++field) {
    const size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) return {};
    rest.remove_prefix(blank + 1);
  }
  return std::string(rest.substr(0, rest.find(' ')));
}

constexpr std::string_view kStartLine = "#start ";

// A sockaddr for path; long paths go through the folder's descriptor (/proc/self/fd/N/...).
bool MakeAddress(const std::filesystem::path& path, sockaddr_un* addr, int* dirFd) {
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  std::string s = path.string();
  *dirFd = -1;
  if (s.size() >= sizeof(addr->sun_path)) {
    *dirFd = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (*dirFd < 0) return false;
    s = "/proc/self/fd/" + std::to_string(*dirFd) + "/" + path.filename().string();
    if (s.size() >= sizeof(addr->sun_path)) return false;
  }
  std::memcpy(addr->sun_path, s.c_str(), s.size() + 1);
  return true;
}

}  // namespace

RemoteWindows& RemoteWindows::get() {
  static RemoteWindows instance;
  return instance;
}

RemoteWindows::~RemoteWindows() {
  stopListener();
  if (!listPath_.empty()) ::unlink(listPath_.c_str());
}

void RemoteWindows::publish() {
  // Re-entrant calls (a caption set while publishing) fold into the running one.
  if (publishing_.exchange(true)) return;
  static const std::string start = StartTimeOf(std::to_string(::getpid()));
  std::string body = std::string(kStartLine) + start + "\n";
  {
    auto lock = LockTable();
    for (auto& w : WindowTable::get().desktop().children) {
      body += std::to_string(reinterpret_cast<ULONG_PTR>(w->hwnd)) + "\t" + Escape(w->cls->name) +
              "\t" + Escape(w->text) + "\n";
    }
  }
  startListener();
  std::filesystem::path file = Folder("run/windows") / (std::to_string(::getpid()) + ".txt");
  {
    std::lock_guard lock(mutex_);
    listPath_ = file.string();
  }
  // Replaced whole, so a reader never sees half a list; not flushed to the disk, since the
  // list describes this run only and a crash leaves it stale whatever was flushed.
  // Most changes of a top-level window (shown, hidden, moved) leave the list as it was.
  bool same;
  {
    std::lock_guard lock(mutex_);
    same = body == published_ && file.string() == publishedPath_;
  }
  std::error_code ec;
  if (!same || !std::filesystem::exists(file, ec)) {
    const bool written = sim::ReplaceFileUnsynced(file, body, 0644);
    std::lock_guard lock(mutex_);
    published_ = written ? body : std::string();
    publishedPath_ = file.string();
  }
  publishing_ = false;
}

bool RemoteWindows::startListener() {
  std::lock_guard lock(mutex_);
  if (listenFd_ >= 0) return true;
  std::filesystem::path path = Folder("run/sockets") / (std::to_string(::getpid()) + ".sock");
  ::unlink(path.c_str());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr;
  int dirFd;
  // Only our own user may connect; the uid check on each connection stays behind that. The
  // mode is set before the socket listens, so no connection comes in under another.
  bool ok = MakeAddress(path, &addr, &dirFd) &&
            ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
            ::chmod(path.c_str(), 0600) == 0 && ::listen(fd, 16) == 0;
  if (dirFd >= 0) ::close(dirFd);
  if (!ok || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  socketPath_ = path.string();
  listener_ = std::thread([this] { listen(); });
  return true;
}

void RemoteWindows::stopListener() {
  std::thread t;
  {
    std::lock_guard lock(mutex_);
    if (listenFd_ < 0) return;
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFds_[1], &b, 1);
    t = std::move(listener_);
  }
  if (t.joinable()) t.join();
  std::lock_guard lock(mutex_);
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
  listenFd_ = -1;
  wakeFds_[0] = wakeFds_[1] = -1;
  if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
  socketPath_.clear();
}

namespace {

// A connection of our own user whose record has not all come yet. Each has its own deadline,
// and the listener reads them all at once, so a client that connects and says nothing holds
// up no one but itself.
struct PendingConnection {
  int fd = -1;
  ucred cred{};
  unsigned char record[kRecordSize] = {};
  size_t got = 0;
  std::chrono::steady_clock::time_point deadline;
};

constexpr auto kRecordDeadline = std::chrono::seconds(1);
// So many connections wait for their record at once; a further one closes the one that has
// waited longest, which a client sending at once never is.
constexpr size_t kMaxPendingConnections = 16;

// Reads what has come; true when the connection is done with (the record is whole, or the
// peer closed or failed).
bool ReadMore(PendingConnection& c) {
  while (c.got < kRecordSize) {
    const ssize_t n = ::read(c.fd, c.record + c.got, kRecordSize - c.got);
    if (n > 0) {
      c.got += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
  }
  return true;
}

}  // namespace

void RemoteWindows::listen() {
  int listenFd;
  int wakeFd;
  {
    std::lock_guard lock(mutex_);
    listenFd = listenFd_;
    wakeFd = wakeFds_[0];
  }
  std::vector<PendingConnection> pending;
  auto finish = [&](PendingConnection& c) {
    serve(std::span<const unsigned char>(c.record, c.got), c.cred);
    ::close(c.fd);
  };
  for (;;) {
    std::vector<pollfd> fds = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    auto now = std::chrono::steady_clock::now();
    int timeout = -1;
    for (const PendingConnection& c : pending) {
      fds.push_back({c.fd, POLLIN, 0});
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(c.deadline - now).count();
      const int ms = left < 0 ? 0 : static_cast<int>(left);
      timeout = timeout < 0 ? ms : std::min(timeout, ms);
    }
    if (::poll(fds.data(), fds.size(), timeout) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents) break;
    // Records that have come, then connections whose time is up.
    for (size_t i = pending.size(); i-- > 0;) {
      if (fds[2 + i].revents == 0) continue;
      if (ReadMore(pending[i])) {
        finish(pending[i]);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    now = std::chrono::steady_clock::now();
    for (size_t i = pending.size(); i-- > 0;) {
      if (pending[i].deadline > now) continue;
      finish(pending[i]);
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!(fds[0].revents & POLLIN)) continue;
    int c = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c < 0) continue;
    // The peer's uid is known the moment it connects: another user's connection is closed
    // before a byte is read, so it can never hold the listener while our own posts wait.
    ucred cred{};
    socklen_t len = sizeof(cred);
    const bool known =
        ::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof(cred);
    if (!known || cred.uid != ::geteuid()) {
      char line[96];
      std::snprintf(line, sizeof line, "uid %u pid %d: another user", known ? cred.uid : ~0u,
                    known ? cred.pid : 0);
      refuse(line);
      ::close(c);
      continue;
    }
    PendingConnection fresh;
    fresh.fd = c;
    fresh.cred = cred;
    fresh.deadline = std::chrono::steady_clock::now() + kRecordDeadline;
    // A client that sent its record before we took the connection is served at once.
    if (ReadMore(fresh)) {
      finish(fresh);
      continue;
    }
    if (pending.size() == kMaxPendingConnections) {
      finish(pending.front());
      pending.erase(pending.begin());
    }
    pending.push_back(fresh);
  }
  for (PendingConnection& c : pending) ::close(c.fd);
}

void RemoteWindows::serve(std::span<const unsigned char> bytes, const ucred& cred) {
  Record r{};
  bool decoded = Decode(bytes, &r);
  char line[160];
  if (!decoded) {
    std::snprintf(line, sizeof line, "uid %u pid %d: malformed record (%zu bytes)", cred.uid,
                  cred.pid, bytes.size());
    refuse(line);
    return;
  }
  if (!ValueOnly(r.msg, r.lParam)) {
    std::snprintf(line, sizeof line, "uid %u pid %d msg 0x%x: carries a pointer", cred.uid,
                  cred.pid, r.msg);
    refuse(line);
    return;
  }
  HWND target = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(r.hwnd));
  auto w = LookupQuiet(target);
  bool topLevel = false;
  if (w) {
    auto lock = LockTable();
    topLevel = w->parent && w->parent->isDesktop;
  }
  if (!topLevel) {
    std::snprintf(line, sizeof line, "uid %u pid %d msg 0x%x: no such window 0x%x", cred.uid,
                  cred.pid, r.msg, r.hwnd);
    refuse(line);
    return;
  }
  PostMessageA(target, r.msg, static_cast<WPARAM>(r.wParam), static_cast<LPARAM>(r.lParam));
}

void RemoteWindows::refuse(const std::string& line) {
  std::lock_guard lock(mutex_);
  // Every refusal is counted; only the first few are kept in words, so a peer that connects
  // without end costs a counter, not memory.
  ++refusalCount_;
  if (refusals_.size() < kMaxRefusalLines) refusals_.push_back(line);
}

std::uint64_t RemoteWindows::refusalCount() {
  std::lock_guard lock(mutex_);
  return refusalCount_;
}

std::vector<std::string> RemoteWindows::refusals() {
  std::lock_guard lock(mutex_);
  return refusals_;
}

void RemoteWindows::clearRefusals() {
  std::lock_guard lock(mutex_);
  refusals_.clear();
  refusalCount_ = 0;
}

std::vector<RemoteWindows::Entry> RemoteWindows::readList(DWORD pid, bool* stale) {
  std::vector<Entry> out;
  if (stale) *stale = false;
  std::filesystem::path file = Folder("run/windows") / (std::to_string(pid) + ".txt");
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return out;
  if (static_cast<size_t>(st.st_size) > kMaxListBytes) return out;
  auto bytes = sim::ReadWholeFile(file);
  if (!bytes || bytes->size() > kMaxListBytes) return out;
  std::string_view rest(*bytes);
  // The list is its writer's only while that very process lives: a killed program leaves
  // its list behind, and a later process may carry the same pid.
  const size_t firstEnd = rest.find('\n');
  const std::string_view first = rest.substr(0, firstEnd);
  const std::string start = StartTimeOf(std::to_string(pid));
  if (first.rfind(kStartLine, 0) != 0 || start.empty() ||
      first.substr(kStartLine.size()) != start) {
    if (stale) *stale = true;
    return out;
  }
  rest = firstEnd == std::string_view::npos ? std::string_view() : rest.substr(firstEnd + 1);
  while (!rest.empty()) {
    size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    size_t t1 = line.find('\t');
    if (t1 == std::string_view::npos) continue;
    size_t t2 = line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) continue;
    Entry e;
    e.pid = pid;
    if (!ParseNumber(line.substr(0, t1), &e.hwnd)) continue;
    e.className = Unescape(line.substr(t1 + 1, t2 - t1 - 1));
    e.caption = Unescape(line.substr(t2 + 1));
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<RemoteWindows::Entry> RemoteWindows::peers() {
  std::vector<Entry> out;
  std::error_code ec;
  std::filesystem::path dir = Folder("run/windows");
  const DWORD self = static_cast<DWORD>(::getpid());
  for (auto it = std::filesystem::directory_iterator(dir, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() < 5 || name.substr(name.size() - 4) != ".txt") continue;
    DWORD pid;
    if (!ParseNumber(std::string_view(name).substr(0, name.size() - 4), &pid) || pid == self) continue;
    bool stale = !ProcessAlive(pid);
    std::vector<Entry> list;
    if (!stale) list = readList(pid, &stale);
    if (stale) {
      // A process that died without cleaning up: its entries and its socket are stale.
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
      std::filesystem::remove(Folder("run/sockets") / (std::to_string(pid) + ".sock"), ignored);
      continue;
    }
    out.insert(out.end(), list.begin(), list.end());
  }
  return out;
}

HWND RemoteWindows::proxyFor(DWORD pid, DWORD hwnd) {
  std::lock_guard lock(mutex_);
  for (auto& [local, p] : proxies_) {
    if (p.pid == pid && p.hwnd == hwnd) return reinterpret_cast<HWND>(local);
  }
  HWND local = WindowTable::get().allocate();
  proxies_[reinterpret_cast<ULONG_PTR>(local)] = Proxy{pid, hwnd};
  anyProxy_.store(true, std::memory_order_release);
  return local;
}

HWND RemoteWindows::find(LPCSTR className, LPCSTR windowName) {
  std::string cls = className ? ClassArgument(className) : std::string();
  for (const Entry& e : peers()) {
    if (className && !EqualNoCase(e.className, cls)) continue;
    if (windowName && !EqualNoCase(e.caption, windowName)) continue;
    return proxyFor(e.pid, e.hwnd);
  }
  return nullptr;
}

bool RemoteWindows::isProxy(HWND hwnd) {
  // A proxy's HWND is handed out only after the flag is set.
  if (!anyProxy_.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(mutex_);
  return proxies_.count(reinterpret_cast<ULONG_PTR>(hwnd)) != 0;
}

bool RemoteWindows::alive(HWND hwnd) {
  Proxy p;
  {
    std::lock_guard lock(mutex_);
    auto it = proxies_.find(reinterpret_cast<ULONG_PTR>(hwnd));
    if (it == proxies_.end()) return false;
    p = it->second;
  }
  if (!ProcessAlive(p.pid)) return false;
  for (const Entry& e : readList(p.pid)) {
    if (e.hwnd == p.hwnd) return true;
  }
  return false;
}

bool RemoteWindows::text(HWND hwnd, std::string* out) {
  Proxy p;
  {
    std::lock_guard lock(mutex_);
    auto it = proxies_.find(reinterpret_cast<ULONG_PTR>(hwnd));
    if (it == proxies_.end()) return false;
    p = it->second;
  }
  if (ProcessAlive(p.pid)) {
    for (const Entry& e : readList(p.pid)) {
      if (e.hwnd == p.hwnd) {
        *out = e.caption;
        return true;
      }
    }
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

bool RemoteWindows::post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Proxy p;
  {
    std::lock_guard lock(mutex_);
    auto it = proxies_.find(reinterpret_cast<ULONG_PTR>(hwnd));
    if (it == proxies_.end()) return false;
    p = it->second;
  }
  if (!alive(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return postTo(p.pid, p.hwnd, msg, wParam, lParam);
}

bool RemoteWindows::postTo(DWORD pid, DWORD hwndValue, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::filesystem::path path = Folder("run/sockets") / (std::to_string(pid) + ".sock");
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr;
  int dirFd;
  bool ok = MakeAddress(path, &addr, &dirFd) &&
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  if (dirFd >= 0) ::close(dirFd);
  if (ok) {
    unsigned char buf[kRecordSize];
    Encode(Record{hwndValue, msg, static_cast<std::uint64_t>(wParam),
                  static_cast<std::uint64_t>(lParam)},
           std::span<unsigned char, kRecordSize>(buf));
    ok = ::send(fd, buf, sizeof buf, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof buf);
  }
  ::close(fd);
  if (!ok) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return ok;
}

void TopLevelWindowsChanged() { RemoteWindows::get().changed(); }
void PublishTopLevelWindows() { RemoteWindows::get().publishIfChanged(); }
bool IsRemoteProxy(HWND hwnd) { return hwnd && RemoteWindows::get().isProxy(hwnd); }
bool RemoteIsWindow(HWND hwnd) { return RemoteWindows::get().alive(hwnd); }
bool RemotePost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RemoteWindows::get().post(hwnd, msg, wParam, lParam);
}
int RemoteGetText(HWND hwnd, std::string* text) { return RemoteWindows::get().text(hwnd, text) ? 1 : 0; }
HWND RemoteFind(LPCSTR className, LPCSTR windowName) {
  return RemoteWindows::get().find(className, windowName);
}

}  // namespace plat::wm

namespace plat {

bool StartRemoteListener() {
  wm::RemoteWindows& remote = wm::RemoteWindows::get();
  remote.publishIfChanged();
  return remote.startListener();
}
void StopRemoteListener() { wm::RemoteWindows::get().stopListener(); }
bool PostToProcess(DWORD pid, DWORD hwndValue, UINT msg, WPARAM wParam, LPARAM lParam) {
  return wm::RemoteWindows::get().postTo(pid, hwndValue, msg, wParam, lParam);
}
std::vector<std::string> RemoteRefusalLog() { return wm::RemoteWindows::get().refusals(); }
void ClearRemoteRefusalLog() { wm::RemoteWindows::get().clearRefusals(); }

}  // namespace plat
