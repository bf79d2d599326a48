/*
 * Finds a system error code in a fixed table and copies its text into the caller's buffer. The
 * flags and buffer pointer are checked first, then the id, then the size. Each failure sets its
 * own last error and returns 0 before anything is written to the buffer, so a caller never sees
 * half a message.
 */
#include "platform/kernel/SystemMessage.h"

#include <cstring>
#include <string>

#include "platform/kernel/KernelObject.h"

namespace {

struct SystemMessage {
  DWORD id;
  const char* text;
};

// The system's texts for the codes the stand-in reports for a failed file or folder call.
constexpr SystemMessage kSystemMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BUSY, "The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
};

// With the allocate bit set, lpBuffer holds the address of a pointer to fill in, not room for
// text, so copying a message there would overwrite that pointer. The other two bits name a text
// source other than the table.
constexpr DWORD kUnsupported = 0x00000100u /* FORMAT_MESSAGE_ALLOCATE_BUFFER */ | FORMAT_MESSAGE_FROM_STRING |
                               FORMAT_MESSAGE_FROM_HMODULE;

}  // namespace

DWORD FormatMessageA(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPSTR lpBuffer, DWORD nSize, void*) {
  if ((dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (dwFlags & kUnsupported) != 0 || lpBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const SystemMessage* found = nullptr;
  // The scan does not stop at a match, so if an id were entered twice the later row would win.
  for (const SystemMessage& m : kSystemMessages) {
    if (m.id == dwMessageId) found = &m;
  }
  if (found == nullptr) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  const std::string text = std::string(found->text) + "\r\n";
  // The 1 is for the terminating null. "Access is denied." has 17 characters and the line break
  // adds 2, so nSize must be at least 20 and the call returns 19.
  if (text.size() + 1 > nSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpBuffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}
