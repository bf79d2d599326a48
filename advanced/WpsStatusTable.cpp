/*
 * Turns the driver's status word into the line the user reads and, through the table entry, into
 * progress and follow-up work. WpsStatusText takes the run's prefix from the word and looks up the
 * code with FindWpsStatus; a caller that needs progress or work looks up the entry itself. The
 * table is constant, and the work flags are only data here: nothing in this code acts on them.
 */
#include "advanced/WpsStatusTable.h"

#include <iterator>

namespace {

constexpr unsigned kRetry = kWpsWorkPinRetry;

// The search goes by code, so row order is free, but a code may stand only once: a second row for
// it would never be found. The 0x01x and 0x02x rows give the same step equal progress, such as M1
// at 40 in both 0x012 and 0x022. 0x205 has no text yet still carries work, which an absent code
// cannot.
const WpsStatusEntry kWpsStatusTable[] = {
    {0x000, "WPS status is not used", 0, kWpsWorkStopPoll | kWpsWorkStopRun | kRetry},
    {0x001, "WPS status is idled", kWpsProgressKeep, kRetry},
    {0x002, "Scanning AP", 10, kWpsWorkNone},
    {0x003, "Begin associating to WPS AP", 15, kWpsWorkNone},
    {0x004, "Associated to WPS AP", 20, kWpsWorkNone},
    {0x005, "Sending EAPOL-Start", 25, kWpsWorkNone},
    {0x006, "Sending EAP-Rsp(ID)", 30, kWpsWorkNone},
    {0x007, "Sending EAP Response (ACK)", kWpsProgressKeep, kWpsWorkNone},
    {0x009, "Receive EAP-Req (NACK)", kWpsProgressKeep, kWpsWorkNone},
    {0x00F, "Configured", 95, kWpsWorkConfigured},
    {0x011, "Receive EAPReq WPS_Start", 35, kWpsWorkNone},
    {0x012, "Sending M1", 40, kWpsWorkNone},
    {0x013, "Received M2", 45, kWpsWorkNone},
    {0x014, "Received M2D", 50, kWpsWorkNone},
    {0x015, "Sending M3", 60, kWpsWorkNone},
    {0x016, "Received M4", 65, kWpsWorkNone},
    {0x017, "Sending M5", 70, kWpsWorkNone},
    {0x018, "Received M6", 75, kWpsWorkNone},
    {0x019, "Sending M7", 80, kWpsWorkNone},
    {0x01A, "Received M8", 85, kWpsWorkNone},
    {0x01B, "Sending EAP Response (Done)", 90, kWpsWorkNone},
    {0x022, "Received M1", 40, kWpsWorkNone},
    {0x023, "Sending M2", 45, kWpsWorkNone},
    {0x024, "Sending M2D", 50, kWpsWorkNone},
    {0x025, "Sending M3", 60, kWpsWorkNone},
    {0x026, "Sending M4", 65, kWpsWorkNone},
    {0x027, "Received M5", 70, kWpsWorkNone},
    {0x028, "Sending M6", 75, kWpsWorkNone},
    {0x029, "Received M7", 80, kWpsWorkNone},
    {0x02A, "Sending M8", 85, kWpsWorkNone},
    {0x02B, "Received EAP Response (Done)", 90, kWpsWorkNone},
    {0x101, "Too many PBC AP available", kWpsProgressKeep, kWpsWorkNone},
    {0x102, "No PBC AP available", kWpsProgressKeep, kWpsWorkNone},
    {0x103, "Received EAP-FAIL", kWpsProgressKeep, kRetry},
    {0x104, "Receive EAP with wrong NONCE", kWpsProgressKeep, kRetry | kWpsWorkRetryAnyRow},
    {0x105, "Receive EAP without integrity (Hmac mismatch)", kWpsProgressKeep, kRetry},
    {0x106, "Error PIN Code (R-Hash mismatch)", kWpsProgressKeep, kRetry},
    {0x201, "Invalid SSID in PIN mode", 0, kWpsWorkStopRun | kRetry},
    {0x202, "Receive EAP-Req with wrong WPS SMI Vendor Id", 0, kWpsWorkStopRun | kRetry},
    {0x203, "Receive EAP-Req with wrong WPS Vendor Type", 0, kWpsWorkStopRun | kRetry},
    {0x204, "WPS Eap process failed", 0, kWpsWorkStopRun | kWpsWorkDisconnect | kRetry},
    {0x205, NULL, kWpsProgressKeep, kWpsWorkStopRun | kRetry},
};

}  // namespace

// The result points into the static table: it stays valid for the whole run and is not the
// caller's to free.
const WpsStatusEntry* FindWpsStatus(DWORD code) {
  for (const WpsStatusEntry& e : kWpsStatusTable) {
    if (e.code == code) return &e;
  }
  return NULL;
}

// Word 0x10000106 gives "PIN - Error PIN Code (R-Hash mismatch)"; word 0x205 gives just "PBC - ",
// as an unlisted code without the PIN bit does.
CString WpsStatusText(WpsStatusCode status) {
  CString text = status.PinRun() ? "PIN - " : "PBC - ";
  const WpsStatusEntry* entry = FindWpsStatus(status.Code());
  if (entry != NULL && entry->text != NULL) text += entry->text;
  return text;
}
