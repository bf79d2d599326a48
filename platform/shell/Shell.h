// The shell as the program uses it: its icon in the notification area, and opening a
// document or a web address. The notification area is a model (ShellSeams.h) that tests
// read and a display backend shows; opening never runs anything on the host, it is recorded.
#pragma once

#include <cstddef>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

// Shell_NotifyIcon messages.
#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIM_SETFOCUS 0x00000003
#define NIM_SETVERSION 0x00000004

// Which members of NOTIFYICONDATAA a call carries.
#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004
#define NIF_STATE 0x00000008
#define NIF_INFO 0x00000010
#define NIF_SHOWTIP 0x00000080

#define NIS_HIDDEN 0x00000001
#define NIS_SHAREDICON 0x00000002

// Balloon icons.
#define NIIF_NONE 0x00000000
#define NIIF_INFO 0x00000001
#define NIIF_WARNING 0x00000002
#define NIIF_ERROR 0x00000003
#define NIIF_USER 0x00000004
#define NIIF_NOSOUND 0x00000010

// NIM_SETVERSION: 0 and 3 send the mouse message itself as lParam, 4 packs it with the id.
#define NOTIFYICON_VERSION 3
#define NOTIFYICON_VERSION_4 4

struct NOTIFYICONDATAA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  CHAR szInfo[256];
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  CHAR szInfoTitle[64];
  DWORD dwInfoFlags;
  GUID guidItem;
  HICON hBalloonIcon;
};
using PNOTIFYICONDATAA = NOTIFYICONDATAA*;
using NOTIFYICONDATA = NOTIFYICONDATAA;
using PNOTIFYICONDATA = NOTIFYICONDATAA*;

// The record's older sizes, as cbSize announces them: the first holds a 64-character tip and
// nothing after it; the second adds state, balloon and version (and the 128-character tip).
#define NOTIFYICONDATAA_V1_SIZE (offsetof(NOTIFYICONDATAA, szTip) + 64)
#define NOTIFYICONDATAA_V2_SIZE (offsetof(NOTIFYICONDATAA, guidItem))
#define NOTIFYICONDATAA_V3_SIZE (offsetof(NOTIFYICONDATAA, hBalloonIcon))

// (hWnd, uID) names an icon. NIM_ADD fails for an icon already there; NIM_MODIFY,
// NIM_DELETE, NIM_SETFOCUS and NIM_SETVERSION fail for one that is not (for example after
// the notification area restarted). Tips are cut to what the record's size allows.
BOOL Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA lpData);
inline BOOL Shell_NotifyIcon(DWORD m, PNOTIFYICONDATAA d) { return Shell_NotifyIconA(m, d); }

// ShellExecute's failures, as its return value (anything above 32 is success).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_NOASSOC 31

// Opens a file (relative names against lpDirectory when given, else the current folder) or
// an http / https address: with verb NULL, "open" or "explore" (folders). The call is
// recorded (ShellSeams.h) and answers 42 (> 32) when the file exists or the address is a
// web address; SE_ERR_FNF / SE_ERR_PNF (last error ERROR_FILE_NOT_FOUND /
// ERROR_PATH_NOT_FOUND) when it does not; SE_ERR_NOASSOC for another verb or another kind of
// address. Nothing is started on the host.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd);
inline HINSTANCE ShellExecute(HWND h, LPCSTR o, LPCSTR f, LPCSTR p, LPCSTR d, INT s) {
  return ShellExecuteA(h, o, f, p, d, s);
}

#include "platform/shell/ShellSeams.h"
