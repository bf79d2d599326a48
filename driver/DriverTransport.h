// Every exchange with the adapter's driver: a query reads an OID into a buffer, a set writes
// one from a buffer. Each request opens the device and closes it again. A failed set is kept
// and re-sent by a 500 ms thread timer.
#pragma once

#include "platform/Platform.h"

inline constexpr ULONG kOidSetMarker = 0xFF800000;
inline constexpr UINT kSetRetryPeriodMs = 500;

// One failed set waiting for a retry.
struct _SET_INFORMATION_DATA {
  ULONG Oid;            // with the set marker
  void* Data;           // movable zero-filled global memory; NULL when Length is 0
  ULONG Length;
  ULONG BytesReturned;  // of the failed attempt
  LONG RetriesLeft;
  UINT_PTR TimerId;     // its own thread timer
};

extern CArray<_SET_INFORMATION_DATA, _SET_INFORMATION_DATA&> g_arrSetInformation;
extern char g_szDevicePath[MAX_PATH];
extern WORD g_wDriverVersion;

BOOL QueryOid(ULONG oid, void* buffer, ULONG length, ULONG* bytesReturned);
BOOL SetOid(ULONG oid, void* buffer, ULONG length, ULONG* bytesReturned, int retries);
BOOL QueryDriverVersion();
// Drops every queued retry with its data and timer.
void FreeRetryQueue();

void CALLBACK SetOidRetryTimerProc(HWND hwnd, UINT message, UINT_PTR timerId, DWORD time);
