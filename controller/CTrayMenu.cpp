/*
 * Builds the tray popup from a menu resource, adds one item per profile row and turns a picked
 * command back into a profile name. Load has to succeed before tracking, because the other methods
 * work on the popup it stores. A row's index fixes both its command id and its position below the
 * fixed items, so adding, marking and looking up must all count the same way.
 */
#include "controller/CTrayMenu.h"

#include "controller/ControllerIds.h"

namespace {

constexpr const char* kProfileSeparator = "     ";
// The profile popup starts with its heading and a separator.
constexpr int kFixedProfileItems = 2;

}  // namespace

CTrayMenu::~CTrayMenu() {
  // Destroying the loaded menu also destroys its submenus, so m_hPopup must not be destroyed
  // separately.
  if (m_hMenu != NULL) ::DestroyMenu(m_hMenu);
}

BOOL CTrayMenu::Load(UINT menuId) {
  m_hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCE(menuId));
  if (m_hMenu == NULL) return FALSE;
  m_hPopup = ::GetSubMenu(m_hMenu, 0);
  return m_hPopup != NULL;
}

HMENU CTrayMenu::GetProfilePopup() const {
  return m_hPopup == NULL ? NULL : ::GetSubMenu(m_hPopup, 0);
}

BOOL CTrayMenu::AddProfiles(const std::vector<TrayProfileRow>& rows, const CString& linkSsid,
                            HBITMAP mark) {
  HMENU profiles = GetProfilePopup();
  // A menu without a profile popup counts as success, so it can still be shown.
  if (profiles == NULL) return TRUE;
  BOOL marked = FALSE;
  for (size_t i = 0; i < rows.size(); ++i) {
    CString text = rows[i].name + kProfileSeparator + rows[i].ssid;
    // Row 3 gets command 10013 and sits at position 5, after the two fixed items.
    const UINT id = ID_TRAY_PROFILE_FIRST + static_cast<UINT>(i);
    if (!::AppendMenuA(profiles, MF_STRING, id, text)) return FALSE;
    // An empty SSID is not a connection: nothing is marked while none is shown.
    if (!marked && !linkSsid.IsEmpty() && rows[i].ssid == linkSsid) {
      ::SetMenuItemBitmaps(profiles, static_cast<UINT>(i) + kFixedProfileItems, MF_BYPOSITION,
                           mark, mark);
      marked = TRUE;
    }
  }
  return TRUE;
}

UINT CTrayMenu::TrackForCommand(HWND owner, POINT pt) {
  return static_cast<UINT>(::TrackPopupMenu(m_hPopup,
                                            TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD |
                                                TPM_NONOTIFY,
                                            pt.x, pt.y, 0, owner, NULL));
}

void CTrayMenu::TrackNotify(HWND owner, POINT pt) {
  ::TrackPopupMenu(m_hPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, owner, NULL);
}

CString CTrayMenu::ProfileNameOfCommand(UINT id) const {
  HMENU profiles = GetProfilePopup();
  if (profiles == NULL || id < ID_TRAY_PROFILE_FIRST) return CString();
  // Reverses the numbering of AddProfiles: command 10012 is row 2, at position 4. A position past
  // the last item yields no text and so an empty name.
  const UINT position = id - ID_TRAY_PROFILE_FIRST + kFixedProfileItems;
  char text[512] = {0};
  if (::GetMenuStringA(profiles, position, text, sizeof text, MF_BYPOSITION) <= 0) {
    return CString();
  }
  return ProfileNameOfItemText(text);
}

CString CTrayMenu::ProfileNameOfItemText(const CString& text) {
  const int at = text.Find(kProfileSeparator);
  // "Home     Cafe" gives "Home"; a text without the separator is returned whole.
  return at < 0 ? text : text.Left(at);
}

int CTrayMenu::FindRowByName(const std::vector<TrayProfileRow>& rows, const CString& name) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name == name) return static_cast<int>(i);
  }
  return -1;
}
