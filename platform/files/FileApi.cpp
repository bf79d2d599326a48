// CreateFileA and the calls on open file handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

#include "platform/files/DeviceOpenFlags.h"
#include "platform/files/FileObject.h"
#include "platform/files/Files.h"
#include "platform/files/HostError.h"
#include "platform/files/HostResolver.h"
#include "platform/files/ProcessPaths.h"

namespace plat {

namespace {
// Guards g_deviceHook, which may be replaced while other threads open devices.
std::mutex g_hookMutex;
DeviceOpenHook g_deviceHook;

bool wantsRead(DWORD access) {
  return (access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
}
bool wantsWriteData(DWORD access) {
  return (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA)) != 0;
}

// Per thread, so that device opens running at the same time do not see each other's flags.
thread_local DWORD t_deviceOpenFlags = 0;

HANDLE openDevice(LPCSTR name, DWORD access, DWORD flags) {
  // The hook is copied under the lock and called outside it, so a hook may take its time or call
  // SetDeviceOpenHook without a deadlock.
  DeviceOpenHook hook;
  {
    std::lock_guard lock(g_hookMutex);
    hook = g_deviceHook;
  }
  if (!hook) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Set just around the call: the hook's signature has no room for the flags, so it reads them
  // through DeviceOpenFlags on this same thread.
  t_deviceOpenFlags = flags;
  HANDLE handle = hook(name, access);
  t_deviceOpenFlags = 0;
  return handle;
}

HANDLE fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

// Sets the last error itself, so callers only return their failure value. The shared pointer keeps
// the object alive for the length of the call.
std::shared_ptr<FileObject> fileOf(HANDLE h) {
  std::shared_ptr<FileObject> file = LookupHandleAs<FileObject>(h);
  if (!file) SetLastError(ERROR_INVALID_HANDLE);
  return file;
}
}  // namespace

DWORD DeviceOpenFlags() { return t_deviceOpenFlags; }

void SetDeviceOpenHook(DeviceOpenHook hook) {
  std::lock_guard lock(g_hookMutex);
  g_deviceHook = std::move(hook);
}

}  // namespace plat

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  using namespace plat;
  if (!lpFileName) return fail(ERROR_INVALID_PARAMETER);
  // Device paths leave before the disposition is checked and before the name is resolved to a host
  // file.
  if (WindowsPath::isDevicePath(lpFileName)) return openDevice(lpFileName, dwDesiredAccess, dwFlagsAndAttributes);
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  bool canRead = wantsRead(dwDesiredAccess);
  bool writeData = wantsWriteData(dwDesiredAccess);
  // Append access counts only without write access. O_APPEND then makes the host put each write at
  // the end of the file, wherever SetFilePointer left the position.
  bool appendOnly = !writeData && (dwDesiredAccess & FILE_APPEND_DATA) != 0;
  bool canWrite = writeData || appendOnly;
  if (dwCreationDisposition == TRUNCATE_EXISTING && !writeData) {
    return fail(ERROR_INVALID_PARAMETER);
  }

  std::optional<WindowsPath> path = ProcessPaths::get().resolve(lpFileName);
  // A path that does not resolve is not found, while a drive's root exists but is a directory and
  // so is denied.
  if (!path || path->isRoot()) return fail(path ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
  if (path->trailingSeparator()) return fail(ERROR_INVALID_NAME);
  std::optional<std::filesystem::path> host = HostResolver::mapWithSystemFolders(*path);
  if (!host) return fail(ERROR_PATH_NOT_FOUND);
  std::error_code ec;
  // Checked apart from the file so that a missing folder gives ERROR_PATH_NOT_FOUND and a missing
  // file in it ERROR_FILE_NOT_FOUND.
  if (!std::filesystem::is_directory(host->parent_path(), ec)) return fail(ERROR_PATH_NOT_FOUND);
  if (std::filesystem::is_directory(*host, ec)) return fail(ERROR_ACCESS_DENIED);
  // Must be asked before the open: once O_CREAT has run, a new file can no longer be told from an
  // old one.
  bool existed = std::filesystem::exists(*host, ec);

  int flags = O_CLOEXEC;
  // A call with neither read nor write access still gets a read-only descriptor; ReadFile then
  // refuses by canRead, not by the descriptor's mode.
  flags |= canWrite ? (canRead ? O_RDWR : O_WRONLY) : O_RDONLY;
  if (appendOnly) flags |= O_APPEND;
  switch (dwCreationDisposition) {
    case CREATE_NEW:
      // With O_EXCL the host itself refuses an existing file, even one that appeared after the
      // check above.
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT;
      break;
    case OPEN_EXISTING:
      if (!existed) return fail(ERROR_FILE_NOT_FOUND);
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!existed) return fail(ERROR_FILE_NOT_FOUND);
      flags |= O_TRUNC;
      break;
  }
  // A new file of the machine's drives is its user's own, as everything under the root is.
  // CREATE_ALWAYS truncates even through a handle that may not write; the host refuses
  // O_TRUNC on a read-only descriptor, so truncate by path.
  int fd = ::open(host->c_str(), flags, 0600);
  if (fd < 0) return fail(ErrorFromErrno(errno));
  if (dwCreationDisposition == CREATE_ALWAYS && existed && ::ftruncate(fd, 0) != 0 &&
      ::truncate(host->c_str(), 0) != 0) {
    // Saved because close may change errno.
    int saved = errno;
    ::close(fd);
    return fail(ErrorFromErrno(saved));
  }
  bool deleteOnClose = (dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
  HANDLE h = NewHandle(std::make_shared<FileObject>(fd, canRead, canWrite, *host, deleteOnClose));
  bool reportsExisting = existed && (dwCreationDisposition == CREATE_ALWAYS ||
                                     dwCreationDisposition == OPEN_ALWAYS);
  // Opening an existing file with these two dispositions succeeds and still reports
  // ERROR_ALREADY_EXISTS, so callers must judge success by the handle. It is set last so that no
  // earlier step overwrites it.
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) {
  // Zeroed first, so each failure below leaves a count of 0.
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  std::shared_ptr<plat::FileObject> file = plat::fileOf(hFile);
  if (!file) return FALSE;
  if (!file->canRead()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A null buffer is accepted when no bytes are asked for.
  if (!lpBuffer && nNumberOfBytesToRead) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  size_t done = 0;
  auto* out = static_cast<char*>(lpBuffer);
  // One host read may return fewer bytes than asked, so this goes on until the buffer is full or
  // the file ends. With 10 bytes left and 100 asked for, the call succeeds with a count of 10.
  while (done < nNumberOfBytesToRead) {
    ssize_t n = ::read(file->fd(), out + done, nNumberOfBytesToRead - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(plat::ErrorFromErrno(errno));
      return FALSE;
    }
    if (n == 0) break;  // end of file: success with fewer bytes
    done += static_cast<size_t>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = static_cast<DWORD>(done);
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  std::shared_ptr<plat::FileObject> file = plat::fileOf(hFile);
  if (!file) return FALSE;
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!lpBuffer && nNumberOfBytesToWrite) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  size_t done = 0;
  const auto* in = static_cast<const char*>(lpBuffer);
  while (done < nNumberOfBytesToWrite) {
    ssize_t n = ::write(file->fd(), in + done, nNumberOfBytesToWrite - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes written before the error are in the file, so the count tells the caller how far it
      // got.
      if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = static_cast<DWORD>(done);
      SetLastError(plat::ErrorFromErrno(errno));
      return FALSE;
    }
    done += static_cast<size_t>(n);
  }
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = static_cast<DWORD>(done);
  return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh,
                     DWORD dwMoveMethod) {
  std::shared_ptr<plat::FileObject> file = plat::fileOf(hFile);
  if (!file) return INVALID_SET_FILE_POINTER;
  // Without the high part the distance is a signed 32-bit value; with it, a signed 64-bit
  // one made of both halves.
  std::int64_t distance = lDistanceToMove;
  if (lpDistanceToMoveHigh) {
    // The low half goes through an unsigned type, as sign extension would overwrite the high half.
    // High 1 and low 0x10 give 0x100000010; high -1 and low -16 give -16.
    distance = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*lpDistanceToMoveHigh)) << 32) |
        static_cast<std::uint32_t>(lDistanceToMove));
  }
  int whence;
  switch (dwMoveMethod) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
  }
  off_t base = 0;
  // The start is worked out here rather than left to lseek, so that a bad target is refused before
  // the position moves.
  if (whence == SEEK_CUR) base = ::lseek(file->fd(), 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat st {};
    base = ::fstat(file->fd(), &st) == 0 ? st.st_size : -1;
  }
  // From position 10 a distance of -20 gives ERROR_NEGATIVE_SEEK. A negative base means that lseek
  // or fstat failed, and errno still holds its reason.
  if (base < 0 || base + distance < 0) {
    SetLastError(base < 0 ? plat::ErrorFromErrno(errno) : ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  std::int64_t target = base + distance;
  if (!lpDistanceToMoveHigh && target > 0xFFFFFFFELL) {
    // A position that the 32-bit result cannot tell from the failure value.
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t pos = ::lseek(file->fd(), static_cast<off_t>(target), SEEK_SET);
  if (pos < 0) {
    SetLastError(plat::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  // Position 0x100000010 gives 1 here and 0x10 as the result.
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(pos >> 32);
  // With a high part the low half can be 0xFFFFFFFF on success too; a cleared last error lets the
  // caller tell this from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(pos & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  std::shared_ptr<plat::FileObject> file = plat::fileOf(hFile);
  if (!file) return INVALID_FILE_SIZE;
  struct stat st {};
  if (::fstat(file->fd(), &st) != 0) {
    SetLastError(plat::ErrorFromErrno(errno));
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<std::uint64_t>(st.st_size);
  // Without this pointer the caller gets only the low 32 bits: a file of 0x100000010 bytes reads
  // as 0x10.
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so here too the last error decides.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

BOOL FlushFileBuffers(HANDLE hFile) {
  std::shared_ptr<plat::FileObject> file = plat::fileOf(hFile);
  if (!file) return FALSE;
  // Needs a handle opened for writing or appending; a read-only one is refused before the host is
  // asked.
  if (!file->canWrite()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::fsync(file->fd()) != 0) {
    SetLastError(plat::ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
