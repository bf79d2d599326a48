// The tray icon's right-click menu.
#include "controller/CHideDlg.h"
#include "controller/CTrayMenu.h"
#include "controller/CTrayProfileList.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPageProfileDlg.h"
#include "res/resource.h"

CString g_strLinkStatusSsid;

namespace {

constexpr int kShortMenuFamilies[] = {4, 5};

BOOL OpensForReading(const CString& path) {
  HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  ::CloseHandle(file);
  return TRUE;
}

CString ExecutableFolder() {
  char module[MAX_PATH] = {0};
  ::GetModuleFileNameA(NULL, module, MAX_PATH);
  CString path(module);
  const int slash = path.ReverseFind('\\');
  return slash < 0 ? CString() : path.Left(slash + 1);
}

// The short menu belongs to machines that carry the access-point helpers beside us.
BOOL UseShortTrayMenu(BOOL adapterPresent) {
  const CString folder = ExecutableFolder();
  if (!OpensForReading(folder + "Hostlet.exe") || !OpensForReading(folder + "QsSwap.exe")) {
    return FALSE;
  }
  const BOOL family = std::find(std::begin(kShortMenuFamilies), std::end(kShortMenuFamilies),
                                g_nChipFamily) != std::end(kShortMenuFamilies);
  return family && adapterPresent && g_bIsAdmin;
}

}  // namespace

void CHideDlg::ShowTrayMenu() {
  CTrayMenu menu;
  if (!menu.Load(UseShortTrayMenu(m_bAdapterPresent) ? IDR_TRAY_MENU_SHORT : IDR_TRAY_MENU)) {
    return;
  }
  POINT cursor = {0, 0};
  ::GetCursorPos(&cursor);
  // The menu closes when the user clicks elsewhere only while we are in the foreground.
  ::SetForegroundWindow(m_hWnd);
  if (!(m_bAdapterPresent && IsAdapterDeviceReady())) {
    menu.TrackNotify(m_hWnd, cursor);
    return;
  }
  CPageProfileDlg* page = IsMainDlgOpen() ? m_pMainDlg->GetProfilePage() : NULL;
  if (!menu.AddProfiles(CTrayProfileList::ReadRows(page), g_strLinkStatusSsid,
                        static_cast<HBITMAP>(g_bmpTrayConnected.GetSafeHandle()))) {
    return;
  }
  const UINT command = menu.TrackForCommand(m_hWnd, cursor);
  switch (command) {
    case 0:
    case ID_TRAY_USE_OWN_UTILITY:
    case ID_TRAY_USE_WINDOWS_CONFIG:
      return;
    case ID_TRAY_OPEN:
      OnTrayOpen();
      return;
    case ID_TRAY_EXIT:
      OnExit();
      return;
    case ID_TRAY_HIDE:
      OnTrayHide();
      return;
    default:
      ActivateTrayProfile(menu, command);
      return;
  }
}

void CHideDlg::ActivateTrayProfile(const CTrayMenu& menu, UINT command) {
  const CString name = menu.ProfileNameOfCommand(command);
  if (name.IsEmpty()) return;
  // Ticks ran while the menu was open; the watchdog may have torn the main window down, so
  // the page is looked up afresh.
  if (!IsMainDlgOpen()) return;
  auto* page = m_pMainDlg->GetProfilePage();
  const int row = CTrayMenu::FindRowByName(CTrayProfileList::ReadRows(page), name);
  if (row < 0) return;
  CTrayProfileList::Activate(page, row);
}
