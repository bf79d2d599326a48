/*
 * Translates a host errno into a platform error code by scanning a small table. Callers pass errno
 * straight after the failed call, before another call can change it.
 */
#include "platform/files/HostError.h"

#include <cerrno>

#include "platform/base/WinError.h"

namespace plat {

namespace {
struct ErrnoRow {
  int host;
  DWORD platform;
};
// Several host codes may share one platform code, so the mapping cannot be reversed.
constexpr ErrnoRow kErrnoTable[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},     {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},      {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},      {EROFS, ERROR_ACCESS_DENIED},
    {EEXIST, ERROR_FILE_EXISTS},        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE}, {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENOSPC, ERROR_DISK_FULL},
    {EINVAL, ERROR_INVALID_PARAMETER},  {EBUSY, ERROR_BUSY},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
};
}  // namespace

DWORD ErrorFromErrno(int error) {
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.host == error) return row.platform;
  }
  // Reached by codes without a row, 0 included.
  return ERROR_GEN_FAILURE;
}

}  // namespace plat
