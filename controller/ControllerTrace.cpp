/*
 * Appends one null-terminated text to the trace file, creating the file when absent; a failed open
 * drops the text silently.
 */
#include "controller/ControllerTrace.h"

void ControllerTrace(LPCSTR text) {
  HANDLE file = CreateFileA(kTraceFilePath, FILE_APPEND_DATA, FILE_SHARE_READ, NULL,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, NULL);
  CloseHandle(file);
}
