// Calls on names: attributes, deleting, folders, copying and moving.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/files/HostError.h"
#include "platform/files/HostResolver.h"
#include "sim/core/MachineRoot.h"

namespace {

// The argument is evaluated before SetLastError runs, so callers can pass a code made from errno
// without it being disturbed.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The host path of a name the call works on, or the error to report: a name that maps to
// nothing, or whose folder is missing, is a missing path.
std::optional<std::filesystem::path> target(LPCSTR name, DWORD* error) {
  std::optional<std::filesystem::path> host = plat::HostResolver::fromProgram(name);
  std::error_code ec;
  // Only the parent folder must exist; the last component may be missing, which lets callers
  // create it or report its absence themselves. error is written only on failure.
  if (!host || !std::filesystem::is_directory(host->parent_path(), ec)) {
    *error = name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  return host;
}

// True for a path directly under "drives", such as drives/c for "C:\".
bool isDriveRoot(const std::filesystem::path& host) {
  return host.parent_path() == sim::MachineRoot::path() / "drives";
}

}  // namespace

// Failure is told by INVALID_FILE_ATTRIBUTES, with the reason in the last error. stat follows
// links, so a link reports the attributes of what it points to.
DWORD GetFileAttributesA(LPCSTR lpFileName) {
  DWORD error = 0;
  std::optional<std::filesystem::path> host = target(lpFileName, &error);
  if (!host) {
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat st {};
  if (::stat(host->c_str(), &st) != 0) {
    SetLastError(plat::ErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  // Files written on the platform carry the archive bit; a file the host will not let us
  // write shows as read-only.
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
  if (::access(host->c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
  DWORD error = 0;
  std::optional<std::filesystem::path> host = target(lpFileName, &error);
  if (!host) return fail(error);
  std::error_code ec;
  // Folders are refused here whatever their contents; they go through RemoveDirectoryA.
  if (std::filesystem::is_directory(*host, ec)) return fail(ERROR_ACCESS_DENIED);
  if (::unlink(host->c_str()) != 0) return fail(plat::ErrorFromErrno(errno));
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
  DWORD error = 0;
  std::optional<std::filesystem::path> host = target(lpPathName, &error);
  if (!host) return fail(error);
  if (isDriveRoot(*host)) return fail(ERROR_ALREADY_EXISTS);
  // Every folder of the machine's drives is its user's own, as the drives are.
  if (::mkdir(host->c_str(), 0700) != 0) {
    // The shared table turns EEXIST into ERROR_FILE_EXISTS, but creating a folder reports a taken
    // name as ERROR_ALREADY_EXISTS, so this case is chosen before the table is asked.
    return fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : plat::ErrorFromErrno(errno));
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR lpPathName) {
  DWORD error = 0;
  std::optional<std::filesystem::path> host = target(lpPathName, &error);
  if (!host) return fail(error);
  // A drive's root is its folder on the host; removing it would take the drive itself away.
  if (isDriveRoot(*host)) return fail(ERROR_ACCESS_DENIED);
  std::error_code ec;
  // Without this check rmdir on a file would fail with ENOTDIR, which the table reports as a
  // missing path. A name that does not exist passes through, and rmdir's ENOENT becomes
  // ERROR_FILE_NOT_FOUND.
  if (std::filesystem::exists(*host, ec) && !std::filesystem::is_directory(*host, ec)) {
    return fail(ERROR_DIRECTORY);
  }
  if (::rmdir(host->c_str()) != 0) return fail(plat::ErrorFromErrno(errno));
  return TRUE;
}

// The source is checked before the target, so when both are bad the caller sees the source's
// error.
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  DWORD error = 0;
  std::optional<std::filesystem::path> from = target(lpExistingFileName, &error);
  if (!from) return fail(error);
  std::error_code ec;
  if (!std::filesystem::exists(*from, ec)) return fail(ERROR_FILE_NOT_FOUND);
  if (std::filesystem::is_directory(*from, ec)) return fail(ERROR_ACCESS_DENIED);
  std::optional<std::filesystem::path> to = target(lpNewFileName, &error);
  if (!to) return fail(error);
  if (std::filesystem::is_directory(*to, ec)) return fail(ERROR_ACCESS_DENIED);
  if (bFailIfExists && std::filesystem::exists(*to, ec)) return fail(ERROR_FILE_EXISTS);
  // The whole source is in memory before the target is written, so a failed read leaves the target
  // as it was. Memory use grows with the size of the file.
  std::optional<std::string> bytes = sim::ReadWholeFile(*from);
  if (!bytes) return fail(ERROR_ACCESS_DENIED);
  // The copy appears whole or not at all.
  if (!sim::WriteFileAtomic(*to, *bytes)) return fail(plat::ErrorFromErrno(errno));
  return TRUE;
}

// Of the flags, only MOVEFILE_DELAY_UNTIL_REBOOT and MOVEFILE_REPLACE_EXISTING change the outcome.
// Files and folders take the same route, a single host rename.
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (!lpNewFileName || (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT)) {
    return fail(ERROR_INVALID_PARAMETER);  // there is no reboot to wait for
  }
  DWORD error = 0;
  std::optional<std::filesystem::path> from = target(lpExistingFileName, &error);
  if (!from) return fail(error);
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // existing and can be moved.
  if (!std::filesystem::exists(std::filesystem::symlink_status(*from, ec))) {
    return fail(ERROR_FILE_NOT_FOUND);
  }
  std::optional<std::filesystem::path> to = target(lpNewFileName, &error);
  if (!to) return fail(error);
  // Two names for one file, such as spellings that differ only in case, are not refused as an
  // existing target. For a missing target this is false.
  bool sameEntry = std::filesystem::equivalent(*from, *to, ec);
  if (std::filesystem::exists(*to, ec) && !sameEntry) {
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return fail(ERROR_ALREADY_EXISTS);
    // Even with the replace flag, an existing folder is not replaced.
    if (std::filesystem::is_directory(*to, ec)) return fail(ERROR_ACCESS_DENIED);
  }
  if (::rename(from->c_str(), to->c_str()) != 0) return fail(plat::ErrorFromErrno(errno));
  return TRUE;
}

BOOL ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                  DWORD, LPVOID lpExclude, LPVOID lpReserved) {
  // A backup name is refused, not ignored, so a caller is never told of success while lacking the
  // backup it asked for.
  if (!lpReplacedFileName || !lpReplacementFileName || lpBackupFileName || lpExclude || lpReserved) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  DWORD error = 0;
  std::optional<std::filesystem::path> replaced = target(lpReplacedFileName, &error);
  if (!replaced) return fail(error);
  std::optional<std::filesystem::path> replacement = target(lpReplacementFileName, &error);
  if (!replacement) return fail(error);
  struct stat old {};
  // Both files must exist and be regular before anything changes. The mode read here is applied to
  // the replacement below: 0100640 & 07777 leaves 0640.
  if (::stat(replaced->c_str(), &old) != 0) return fail(plat::ErrorFromErrno(errno));
  if (!S_ISREG(old.st_mode)) return fail(ERROR_ACCESS_DENIED);
  struct stat fresh {};
  if (::stat(replacement->c_str(), &fresh) != 0) return fail(plat::ErrorFromErrno(errno));
  if (!S_ISREG(fresh.st_mode)) return fail(ERROR_ACCESS_DENIED);
  // The replacement takes on the rights of the file it replaces before it becomes visible.
  if (::chmod(replacement->c_str(), old.st_mode & 07777) != 0) return fail(plat::ErrorFromErrno(errno));
  // The rename swaps the file in one step, so the replaced name never goes missing in between. If
  // it fails, the replacement keeps its own name but already has the new permission bits.
  if (::rename(replacement->c_str(), replaced->c_str()) != 0) return fail(plat::ErrorFromErrno(errno));
  return TRUE;
}

// Without flags an existing target makes the move fail with ERROR_ALREADY_EXISTS.
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  return MoveFileExA(lpExistingFileName, lpNewFileName, 0);
}
