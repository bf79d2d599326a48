// Path names: the process's paths, full names, the temporary folder, and host mapping.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/Files.h"
#include "platform/files/HostResolver.h"
#include "platform/files/ProcessPaths.h"
#include "platform/files/SystemFolders.h"

namespace {
// The platform's convention for a path copied to a caller's buffer: the length without the
// terminator when it fits, else the size needed with it (nothing copied).
DWORD copyOut(const std::string& text, DWORD size, LPSTR buffer) {
  if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}
}  // namespace

namespace plat {

std::string ExecutablePath() { return ProcessPaths::get().executable(); }
void SetExecutablePath(const std::string& windowsPath) {
  ProcessPaths::get().setExecutable(windowsPath);
}

std::optional<std::filesystem::path> HostPath(const char* windowsPath) {
  return HostResolver::fromProgram(windowsPath);
}

}  // namespace plat

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
  using namespace plat;
  if (lpFilePart) *lpFilePart = nullptr;
  if (!lpFileName || !*lpFileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string full;
  if (WindowsPath::isDevicePath(lpFileName)) {
    full = lpFileName;
  } else {
    std::optional<WindowsPath> path = ProcessPaths::get().resolve(lpFileName);
    if (!path) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return 0;
    }
    full = path->str();
    if (path->trailingSeparator() && !path->isRoot()) full += '\\';
  }
  DWORD n = copyOut(full, nBufferLength, lpBuffer);
  if (n == full.size() && lpFilePart) {
    size_t cut = full.find_last_of('\\');
    if (cut != std::string::npos && cut + 1 < full.size()) *lpFilePart = lpBuffer + cut + 1;
  }
  return n;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  return copyOut(plat::ProcessPaths::get().currentDirectory().str(), nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
  using namespace plat;
  std::optional<WindowsPath> path = ProcessPaths::get().resolve(lpPathName);
  if (!path) {
    SetLastError(lpPathName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::optional<std::filesystem::path> host = HostResolver::mapWithSystemFolders(*path);
  std::error_code ec;
  if (!host || !std::filesystem::exists(*host, ec)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (!std::filesystem::is_directory(*host, ec)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  ProcessPaths::get().setCurrentDirectory(*path);
  return TRUE;
}

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  plat::SystemFolders::ensureExist();
  return copyOut(plat::SystemFolders::tempFolder() + "\\", nBufferLength, lpBuffer);
}

FILE* plat_fopen(const char* windowsPath, const char* mode) {
  if (!mode) {
    errno = EINVAL;
    return nullptr;
  }
  std::optional<std::filesystem::path> host = plat::HostPath(windowsPath);
  if (!host) {
    errno = ENOENT;
    return nullptr;
  }
  // Keep only what the host's fopen means the same way; "t" and "b" make no difference here.
  std::string hostMode;
  for (const char* c = mode; *c; ++c) {
    if (*c == 'r' || *c == 'w' || *c == 'a' || *c == '+' || *c == 'x') hostMode += *c;
  }
  if (hostMode.empty() || hostMode.find_first_of("rwa") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  hostMode += 'e';  // not inherited by the simulated machine's helper processes
  return std::fopen(host->c_str(), hostMode.c_str());
}
