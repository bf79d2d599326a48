// Timer ids, window messages and commands of the controller.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

// Controller timers.
enum : UINT_PTR {
  IDT_STATUS = 1,
  IDT_LINK_CHECK = 3,
  IDT_WPS_VERIFY = 4,
  IDT_WPS_START = 5,
  IDT_WPS_STATUS = 6,
  IDT_RESCAN = 8,
  IDT_REAPPLY = 9,
  IDT_MAINDLG_SYNC = 11,
};

inline constexpr UINT kStatusTickMs = 2000;
inline constexpr UINT kLinkCheckMs = 10000;
inline constexpr UINT kWpsVerifyMs = 10000;
inline constexpr UINT kWpsStartMs = 1000;
inline constexpr UINT kWpsStatusMs = 200;
inline constexpr UINT kRescanMs = 4000;
inline constexpr UINT kReapplyMs = 3000;
inline constexpr UINT kMainDlgSyncMs = 200;

// Notifications posted to the controller.
enum : UINT {
  WMU_WLAN_CONNECTION_COMPLETE = WM_USER + 1,
  WMU_WLAN_ROAMING_END = WM_USER + 2,
  WMU_WLAN_INTERFACE_ARRIVAL = WM_USER + 3,
  WMU_SCAN_COMPLETE = WM_USER + 4,
  WMU_WLAN_DISCONNECTED = WM_USER + 5,
  WMU_SCAN_FAILED = WM_USER + 6,
  WMU_PROFILE_EDIT_STATE = WM_USER + 7,
  WMU_RADIO_ON = WM_USER + 8,
  WMU_RADIO_OFF = WM_USER + 9,
  WMU_CONNECT_FAILED = WM_USER + 10,
  WMU_WLAN_CONNECTION_ATTEMPT_FAIL = WM_USER + 11,
  WMU_TRAY_NOTIFY = WM_USER + 100,
  WMU_VENDOR_WLAN_EVENT = WM_APP + 1,
  WMU_MEDIA_CONNECT_EVENT = WM_APP + 3,
};

// The tray restarting broadcasts one of these (fixed numbers; nothing registers them here).
inline constexpr UINT kTrayRestartMessageA = 0xC050;
inline constexpr UINT kTrayRestartMessageB = 0xC088;

// Commands (the tray menus' own ids, ID_TRAY_OPEN, ID_TRAY_EXIT, ID_TRAY_HIDE and the two
// utility choices, are the resource script's).
enum : UINT {
  ID_SWITCH_TO_AP = 32773,
  ID_TRAY_PROFILE_FIRST = 10010,
};

// The pictures of the controller's icon in the notification area, one per state it shows.
enum TrayIconId : UINT {
  IDI_TRAY_GOOD = 131,
  IDI_TRAY_DISCONNECTED = 132,
  IDI_TRAY_NORMAL = 159,
  IDI_TRAY_WEAK = 160,
  IDI_TRAY_NO_ADAPTER = 161,
  IDI_TRAY_WEP_ERROR = 162,
};

// Resources the controller uses.
enum : UINT {
  IDD_HIDE_DLG = 130,
  IDD_MAIN_DLG = 102,
  IDB_TRAY_CONNECTED = 311,
  IDI_MORE = 301,
  IDI_LESS = 300,
  IDS_NIC_NOT_READY = 176,
  IDS_MORE = 408,
  IDS_LESS = 409,
};

// The main window's More/Less command.
inline constexpr UINT ID_MAIN_MORE_LESS = 1329;
