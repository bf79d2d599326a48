/*
 * Reports a secret that could not be read, once per distinct owner and key for the life of the
 * process. Null names count as empty text.
 */
#include "profiles/UnreadableSecret.h"

#include <mutex>
#include <set>
#include <string>

#include "app/ProgramIni.h"
#include "controller/ControllerTrace.h"
#include "platform/kernel/ErrorOutput.h"

void ReportUnreadableSecret(LPCSTR owner, LPCSTR key) {
  const std::string line = std::string("the stored \"") + (key ? key : "") + "\" of " + (owner ? owner : "") +
                           " cannot be read (its protected text is damaged, or it was protected "
                           "under another key); it is left as it is and not used";
  static std::mutex mutex;
  static std::set<std::string> told;
  {
    // The lock covers only the set, so output does not hold up other threads. A repeated line
    // returns before the trace switch is checked, so turning tracing on later does not bring it
    // back.
    std::lock_guard lock(mutex);
    // The re-apply reads the same values every few seconds: once is enough.
    if (!told.insert(line).second) return;
  }
  plat::WriteErrorLine(line);
  if (IsProgramIniSwitchOn("Advance", "OpenFile")) ControllerTrace((line + "\n").c_str());
}
