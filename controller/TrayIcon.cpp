// The controller's icon in the notification area: its picture and tooltip follow the adapter.
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "controller/TrayIconTable.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CSkylet2007Dlg.h"

namespace {

// WM_SETICON's small-icon slot.
constexpr WPARAM kSmallIcon = 0;

HICON LoadTrayIcon(TrayIconId iconId) {
  return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId));
}

// The record for our one icon, sized as the newest shell expects.
NOTIFYICONDATAA TrayRecord(HWND owner, TrayIconId iconId) {
  NOTIFYICONDATAA data;
  memset(&data, 0, sizeof data);
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = kTrayIconUid;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WMU_TRAY_NOTIFY;
  data.hIcon = LoadTrayIcon(iconId);
  CString tip = BuildTrayTooltip(iconId, g_CurrentSsid.Ssid, g_CurrentSsid.SsidLength);
  strncpy(data.szTip, tip, kTrayTipMax);
  data.szTip[kTrayTipMax] = '\0';
  return data;
}

// One antenna's signal in dBm; FALSE when the query fails. A query that leaves nothing
// reads as 0.
BOOL QueryAntennaSignal(ULONG oid, int* dbm) {
  LONG value = 0;
  ULONG returned = 0;
  BOOL ok = QueryOid(oid, &value, sizeof value, &returned);
  *dbm = (ok && returned >= sizeof value) ? static_cast<int>(value) : 0;
  return ok;
}

}  // namespace

BOOL CHideDlg::AddTrayIcon() {
  const TrayIconId iconId = m_bAdapterPresent ? IDI_TRAY_DISCONNECTED : IDI_TRAY_NO_ADAPTER;
  NOTIFYICONDATAA data = TrayRecord(m_hWnd, iconId);
  return Shell_NotifyIconA(NIM_ADD, &data);
}

BOOL CHideDlg::RemoveTrayIcon() {
  NOTIFYICONDATAA data;
  memset(&data, 0, sizeof data);
  data.cbSize = sizeof data;
  data.hWnd = m_hWnd;
  data.uID = kTrayIconUid;
  return Shell_NotifyIconA(NIM_DELETE, &data);
}

BOOL CHideDlg::UpdateTrayIcon(TrayIconId iconId) {
  NOTIFYICONDATAA data = TrayRecord(m_hWnd, iconId);
  BOOL shown = Shell_NotifyIconA(NIM_MODIFY, &data);
  if (!shown) {
    // The icon is gone (the notification area restarted without telling us): put it back.
    Shell_NotifyIconA(NIM_DELETE, &data);
    shown = Shell_NotifyIconA(NIM_ADD, &data);
  }
  if (IsMainDlgOpen()) {
    m_pMainDlg->SendMessage(WM_SETICON, kSmallIcon, reinterpret_cast<LPARAM>(data.hIcon));
  }
  return shown;
}

BOOL CHideDlg::UpdateSignalIcon() {
  int signal = 0;
  QueryAntennaSignal(OID_VENDOR_RSSI_0, &signal);
  int second = 0;
  if (QueryAntennaSignal(OID_VENDOR_RSSI_1, &second) && second > signal) signal = second;
  return UpdateTrayIcon(SignalTrayIcon(RssiToPercent(signal), g_bWepError));
}

void CHideDlg::ResetTrayIcon() {
  RemoveTrayIcon();
  AddTrayIcon();
}
