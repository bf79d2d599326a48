// The tray's popup menu: loaded from a menu resource, with one item per stored profile in
// its "List of Profile" popup, tracked at the cursor.
#pragma once

#include <vector>

#include "platform/Platform.h"

// One row of the Profile page's list, as the tray offers it.
struct TrayProfileRow {
  CString name;
  CString ssid;
};

class CTrayMenu {
 public:
  CTrayMenu() = default;
  ~CTrayMenu();
  CTrayMenu(const CTrayMenu&) = delete;
  CTrayMenu& operator=(const CTrayMenu&) = delete;

  // Loads the menu resource and takes its popup "_TRSY_".
  BOOL Load(UINT menuId);
  HMENU GetPopup() const { return m_hPopup; }
  // The first popup of "_TRSY_", where the profiles go; NULL in a menu without one.
  HMENU GetProfilePopup() const;

  // Appends "name     SSID" for each row, command ID_TRAY_PROFILE_FIRST + row, and gives the
  // first row whose SSID is linkSsid the mark for both check states. FALSE when an item could
  // not be appended (the menu is then not to be shown).
  BOOL AddProfiles(const std::vector<TrayProfileRow>& rows, const CString& linkSsid,
                   HBITMAP mark);

  // Tracks the menu at pt and returns the picked command (0 for none); the owner gets no
  // notifications.
  UINT TrackForCommand(HWND owner, POINT pt);
  // Tracks the menu at pt; the pick reaches the owner as WM_COMMAND.
  void TrackNotify(HWND owner, POINT pt);

  // The profile name that the item of a picked profile command shows; empty when there is
  // no such item.
  CString ProfileNameOfCommand(UINT id) const;
  // The text of a profile item up to its first run of five blanks.
  static CString ProfileNameOfItemText(const CString& text);
  // The first row of that name, or -1.
  static int FindRowByName(const std::vector<TrayProfileRow>& rows, const CString& name);

 private:
  HMENU m_hMenu = NULL;
  HMENU m_hPopup = NULL;
};
