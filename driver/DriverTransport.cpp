/*
 * Sends OID requests to the adapter and retries failed sets from a queue. QueryOid and SetOid open
 * the device, pass one request through SendRequest and close it. When a set fails with attempts
 * left, SetOid stores a copy in g_arrSetInformation with its own timer, and SetOidRetryTimerProc
 * re-sends it until it succeeds or its count runs out. The queue has no lock, so SetOid and the
 * timer procedure belong on one thread, and that thread must run a message loop for the timers to
 * fire.
 */
#include "driver/DriverTransport.h"

#include <algorithm>
#include <span>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "driver/OidCatalog.h"

CArray<_SET_INFORMATION_DATA, _SET_INFORMATION_DATA&> g_arrSetInformation;
char g_szDevicePath[MAX_PATH] = {0};
WORD g_wDriverVersion = 0;

namespace {

HANDLE OpenAdapterDevice() {
  return CreateFileA(g_szDevicePath, 0, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
}

BOOL SendRequest(HANDLE device, ULONG oid, void* buffer, ULONG length, ULONG* bytesReturned) {
  DWORD returned = 0;
  // The OID is the input and the data takes the output slot for queries and sets alike; the marker
  // inside the OID tells them apart.
  BOOL ok = DeviceIoControl(device, IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof oid, buffer,
                            length, &returned, NULL);
  *bytesReturned = returned;
  return ok;
}

void FreeEntry(_SET_INFORMATION_DATA& entry) {
  // Only the locked pointer is stored, so the handle is recovered from it before freeing.
  if (entry.Data) GlobalFree(GlobalHandle(entry.Data));
  entry.Data = NULL;
}

int FindEntryByTimer(UINT_PTR timerId) {
  for (INT_PTR i = 0; i < g_arrSetInformation.GetSize(); ++i) {
    if (g_arrSetInformation[i].TimerId == timerId) return static_cast<int>(i);
  }
  return -1;
}

const OidSetTarget* SetTargetOf(ULONG markedOid) {
  for (const OidSetTarget& t : kOidSetTargets) {
    // Adding the marker lets the table hold either form: 0xFF0C0008 becomes 0xFF8C0008, and a set
    // form is unchanged.
    if ((t.oid | kOidSetMarker) == markedOid) return &t;
  }
  return nullptr;
}

// The bytes of a record that name its target; as many of them as the record holds.
std::span<const BYTE> TargetBytes(const OidSetTarget& target, const void* data, ULONG length) {
  if (data == NULL || length <= target.offset) return {};
  // With offset 4 and length 4, a 6-byte record yields just its bytes 4 and 5.
  return std::span<const BYTE>(static_cast<const BYTE*>(data) + target.offset,
                               std::min(target.length, length - target.offset));
}

bool SameTarget(const _SET_INFORMATION_DATA& entry, const void* data, ULONG length) {
  const OidSetTarget* target = SetTargetOf(entry.Oid);
  if (target == nullptr) return true;  // the OID holds one value
  const std::span<const BYTE> queued = TargetBytes(*target, entry.Data, entry.Length);
  const std::span<const BYTE> newer = TargetBytes(*target, data, length);
  return std::ranges::equal(queued, newer);
}

// A newer set of an OID supersedes any retry of older data for the same target, whether it
// got through or is queued itself, so a late retry can never overwrite what the user set since.
void DropRetriesOf(ULONG markedOid, const void* data, ULONG length) {
  // Walking backwards keeps the remaining indexes valid when RemoveAt shifts later entries down.
  for (INT_PTR i = g_arrSetInformation.GetSize() - 1; i >= 0; --i) {
    _SET_INFORMATION_DATA& entry = g_arrSetInformation[i];
    if (entry.Oid != markedOid || !SameTarget(entry, data, length)) continue;
    KillTimer(NULL, entry.TimerId);
    FreeEntry(entry);
    g_arrSetInformation.RemoveAt(i);
  }
}

}  // namespace

BOOL CHideDlg::IsAdapterDeviceReady() {
  HANDLE device = OpenAdapterDevice();
  if (device == INVALID_HANDLE_VALUE) return FALSE;
  CloseHandle(device);
  return TRUE;
}

BOOL QueryOid(ULONG oid, void* buffer, ULONG length, ULONG* bytesReturned) {
  HANDLE device = OpenAdapterDevice();
  if (device == INVALID_HANDLE_VALUE) return FALSE;
  *bytesReturned = 0;
  BOOL ok = SendRequest(device, oid, buffer, length, bytesReturned);
  CloseHandle(device);
  return ok ? TRUE : FALSE;
}

BOOL SetOid(ULONG oid, void* buffer, ULONG length, ULONG* bytesReturned, int retries) {
  HANDLE device = OpenAdapterDevice();
  // Nothing is queued and *bytesReturned is left untouched when the device cannot be opened.
  if (device == INVALID_HANDLE_VALUE) return FALSE;
  oid |= kOidSetMarker;
  // The count includes the attempt made now: 3 allows this send and two timed retries, while 1
  // allows no retry.
  retries -= 1;
  *bytesReturned = 0;
  BOOL ok;
  if (g_nOsVersionCode == 10) {
    // XP x64 wants the data in a buffer of its own.
    std::vector<BYTE> copy(static_cast<const BYTE*>(buffer),
                           static_cast<const BYTE*>(buffer) + (buffer ? length : 0));
    ok = SendRequest(device, oid, copy.empty() ? NULL : copy.data(), length, bytesReturned);
  } else {
    ok = SendRequest(device, oid, buffer, length, bytesReturned);
  }
  CloseHandle(device);
  if (ok) {
    DropRetriesOf(oid, buffer, length);
    return TRUE;
  }
  if (retries > 0) {
    // Older entries go before the new one is added, otherwise it would match and be dropped as
    // well.
    DropRetriesOf(oid, buffer, length);
    _SET_INFORMATION_DATA entry = {};
    entry.Oid = oid;
    entry.Length = length;
    if (length > 0 && buffer != NULL) {
      // The retry runs after this call has returned, when the caller's buffer may be gone, so the
      // entry needs its own copy.
      HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length);
      entry.Data = memory ? GlobalLock(memory) : NULL;
      if (entry.Data) memcpy(entry.Data, buffer, length);
    }
    entry.BytesReturned = *bytesReturned;
    entry.RetriesLeft = retries;
    // With no window the system picks the timer ID, which is how the timer procedure finds its
    // entry.
    entry.TimerId = SetTimer(NULL, 0, kSetRetryPeriodMs, SetOidRetryTimerProc);
    g_arrSetInformation.Add(entry);
  }
  return FALSE;
}

void CALLBACK SetOidRetryTimerProc(HWND, UINT, UINT_PTR timerId, DWORD) {
  if (g_arrSetInformation.GetSize() == 0) {
    KillTimer(NULL, timerId);
    return;
  }
  int index = FindEntryByTimer(timerId);
  // KillTimer does not remove a WM_TIMER already posted, so a tick may arrive after its entry has
  // gone.
  if (index < 0) {
    KillTimer(NULL, timerId);
    return;
  }
  if (g_arrSetInformation[index].RetriesLeft <= 0) {
    FreeEntry(g_arrSetInformation[index]);
    g_arrSetInformation.RemoveAt(index);
    KillTimer(NULL, timerId);
    return;
  }
  HANDLE device = OpenAdapterDevice();
  if (device == INVALID_HANDLE_VALUE) {
    // A device that no longer opens ends every waiting retry, not just this one.
    FreeRetryQueue();
    return;
  }
  _SET_INFORMATION_DATA entry = g_arrSetInformation[index];
  ULONG returned = 0;
  BOOL ok = SendRequest(device, entry.Oid, entry.Data, entry.Length, &returned);
  CloseHandle(device);
  if (!ok) {
    entry.RetriesLeft -= 1;
    entry.BytesReturned = returned;
    if (entry.RetriesLeft != 0) {
      // The work was done on a copy, so the lowered count must be written back; the timer keeps
      // running for the next try.
      g_arrSetInformation[index] = entry;
      return;
    }
  }
  // Reached on success or when the last retry has failed.
  FreeEntry(g_arrSetInformation[index]);
  g_arrSetInformation.RemoveAt(index);
  KillTimer(NULL, timerId);
}

void FreeRetryQueue() {
  while (g_arrSetInformation.GetSize() > 0) {
    _SET_INFORMATION_DATA& entry = g_arrSetInformation[0];
    FreeEntry(entry);
    KillTimer(NULL, entry.TimerId);
    g_arrSetInformation.RemoveAt(0);
  }
}

BOOL QueryDriverVersion() {
  // Cleared first, so a device that cannot be opened leaves 0 instead of an earlier version.
  g_wDriverVersion = 0;
  ULONG returned = 0;
  return QueryOid(OID_GEN_DRIVER_VERSION_CODE, &g_wDriverVersion, sizeof g_wDriverVersion, &returned);
}
