/*
 * Turns a failed save into one line of text for stderr, and for the controller trace when an ini
 * switch is on.
 */
#include "controller/StoreWriteFailure.h"

#include <string>

#include "app/ProgramIni.h"
#include "controller/ControllerTrace.h"
#include "platform/kernel/ErrorOutput.h"

void ReportStoreWriteFailure(LPCSTR what, LPCSTR file, DWORD error) {
  char cause[256] = {};
  // Inserts are ignored because no arguments are passed to fill them.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0, cause,
                                sizeof cause, NULL);
  // The system's text ends with a line break; the report is one line.
  while (length > 0 && (cause[length - 1] == '\n' || cause[length - 1] == '\r')) cause[--length] = '\0';
  // A code without system text still gets a cause: 99999 would read "error 99999".
  if (length == 0) snprintf(cause, sizeof cause, "error %lu", static_cast<unsigned long>(error));
  const std::string line = std::string(what ? what : "") + " could not be saved to " + (file ? file : "") + " (" +
                           cause + "); the file keeps what it held";
  plat::WriteErrorLine(line);
  if (IsProgramIniSwitchOn("Advance", "OpenFile")) ControllerTrace((line + "\n").c_str());
}
