// What the tray icon shows for each state: the icon resource and the tooltip's string, and
// how the signal picks one of the connected icons.
#pragma once

#include "controller/ControllerIds.h"
#include "platform/Platform.h"

// The icon's id in the notification area; the first picture is the good-signal one.
inline constexpr UINT kTrayIconUid = IDI_TRAY_GOOD;
inline constexpr int kTrayTipMax = 127;

struct TrayIconState {
  TrayIconId iconId;
  UINT tooltipStringId;  // "%s" in the text stands for the current SSID
};

// The row of an icon id, or NULL for one the tray never shows.
const TrayIconState* FindTrayIconState(UINT iconId);

// The tooltip of an icon: its text with the SSID put in place of "%s" as it is (an SSID is
// never read as a format), cut to what the notification area keeps.
CString BuildTrayTooltip(UINT iconId, const BYTE* ssid, ULONG ssidLength);

// The connected icon for a signal in percent; a WEP key error wins over any signal.
TrayIconId SignalTrayIcon(int percent, BOOL wepError);
