// The driver's WPS status codes as the WPS page shows them: the text after the run's prefix,
// the progress, and the work each code starts.
#pragma once

#include "platform/Platform.h"

inline constexpr DWORD kWpsStatusCodeBits = 0x0FFFFFFF;
inline constexpr DWORD kWpsStatusPinRunBit = 0x10000000;
inline constexpr int kWpsProgressKeep = -1;

enum WpsStatusWork : unsigned {
  kWpsWorkNone = 0,
  kWpsWorkPinRetry = 1u << 0,          // the PIN retry rule
  kWpsWorkRetryAnyRow = 1u << 1,       // the retry also without automatic selection
  kWpsWorkStopRun = 1u << 2,           // stop the run (progress 0) before the retry
  kWpsWorkStopPoll = 1u << 3,          // the driver runs nothing: polling ends
  kWpsWorkDisconnect = 1u << 4,        // without automatic selection, also disconnect
  kWpsWorkConfigured = 1u << 5,        // the credentials are ready
};

// The driver's status word (query OID 0xFF0C002D): bit 28 marks a PIN run, bits 0-27 the code.
struct WpsStatusCode {
  DWORD Word = 0;
  DWORD Code() const { return Word & kWpsStatusCodeBits; }
  BOOL PinRun() const { return (Word & kWpsStatusPinRunBit) != 0; }
};
static_assert(sizeof(WpsStatusCode) == 4);

struct WpsStatusEntry {
  DWORD code;
  LPCSTR text;     // NULL: the prefix alone
  int progress;    // kWpsProgressKeep: unchanged
  unsigned work;
};

// The entry of a code, NULL for codes the table does not list (the prefix alone is shown).
const WpsStatusEntry* FindWpsStatus(DWORD code);
// "PIN - " or "PBC - " by the word's PIN bit, then the code's text.
CString WpsStatusText(WpsStatusCode status);
