#include "controller/CTrayProfileList.h"

#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

constexpr int kNameColumn = 1;
constexpr int kSsidColumn = 2;

CString ItemText(HWND list, int row, int column) {
  char text[260] = {0};
  LVITEMA item;
  memset(&item, 0, sizeof item);
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(sizeof text);
  ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  text[sizeof text - 1] = '\0';
  return CString(text);
}

}  // namespace

std::vector<TrayProfileRow> CTrayProfileList::ReadRows(CWnd* profilePage) {
  std::vector<TrayProfileRow> rows;
  if (profilePage == NULL || !::IsWindow(profilePage->GetSafeHwnd())) return rows;
  HWND list = ::GetDlgItem(profilePage->GetSafeHwnd(), kListControlId);
  if (list == NULL) return rows;
  const LRESULT count = ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    const int r = static_cast<int>(row);
    rows.push_back({ItemText(list, r, kNameColumn), ItemText(list, r, kSsidColumn)});
  }
  return rows;
}

void CTrayProfileList::ActivateThroughStore(const CString& name) {
  if (!ProfileIniExists(g_strNetCfgInstanceId, name)) return;
  g_bWscActive = FALSE;
  WriteProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "CurProfile", name);
  WriteProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC", "0");
  ActivateProfileIni(g_strNetCfgInstanceId, name);
  ApplyCurrentConfig(0, 1, 0);
}
