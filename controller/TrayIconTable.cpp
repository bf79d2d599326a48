/*
 * Maps tray states to icons and tooltips: a signal percentage picks an icon id, and that id finds
 * the table row whose string becomes the tooltip.
 */
#include "controller/TrayIconTable.h"

#include "controller/ControllerIds.h"

namespace {

const TrayIconState kTrayIconStates[] = {
    {IDI_TRAY_GOOD, 2199},
    {IDI_TRAY_NORMAL, 2201},
    {IDI_TRAY_WEAK, 203},
    {IDI_TRAY_WEP_ERROR, 313},
    {IDI_TRAY_DISCONNECTED, 2200},
    {IDI_TRAY_NO_ADAPTER, 202},
};

// Percent above which a signal counts as good, and as normal.
constexpr int kGoodAbove = 70;
// Both limits are exclusive: 71 is good, 70 is normal and 40 is already weak.
constexpr int kNormalAbove = 40;
constexpr ULONG kMaxSsid = 32;

}  // namespace

const TrayIconState* FindTrayIconState(UINT iconId) {
  for (const TrayIconState& state : kTrayIconStates) {
    if (state.iconId == iconId) return &state;
  }
  return NULL;
}

CString BuildTrayTooltip(UINT iconId, const BYTE* ssid, ULONG ssidLength) {
  CString text;
  const TrayIconState* state = FindTrayIconState(iconId);
  if (state == NULL || !text.LoadString(state->tooltipStringId)) return CString();
  int at = text.Find("%s");
  if (at >= 0) {
    CString name;
    const ULONG length = ssid == NULL ? 0 : (ssidLength < kMaxSsid ? ssidLength : kMaxSsid);
    // Copying ends at 32 bytes or at the first zero byte, whichever comes first.
    for (ULONG i = 0; i < length && ssid[i] != 0; ++i) name += static_cast<char>(ssid[i]);
    // Only the first "%s" is replaced; the 2 skips its two characters.
    text = text.Left(at) + name + text.Mid(at + 2);
  }
  if (text.GetLength() > kTrayTipMax) text = text.Left(kTrayTipMax);
  return text;
}

TrayIconId SignalTrayIcon(int percent, BOOL wepError) {
  if (wepError) return IDI_TRAY_WEP_ERROR;
  if (percent > kGoodAbove) return IDI_TRAY_GOOD;
  if (percent > kNormalAbove) return IDI_TRAY_NORMAL;
  return IDI_TRAY_WEAK;
}
