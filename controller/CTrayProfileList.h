// The profiles the tray menu offers: the rows of the Profile page's list, and activating
// one of them.
#pragma once

#include <vector>

#include "controller/CTrayMenu.h"
#include "platform/Platform.h"

class CTrayProfileList {
 public:
  // The list control of the Profile page.
  static constexpr int kListControlId = 1024;

  // The rows of the page's list: column 1 the name, column 2 the SSID. None without a page
  // (the main window was never opened) or without its list.
  static std::vector<TrayProfileRow> ReadRows(CWnd* profilePage);

  // Makes a profile current through the profile store alone and applies it: for a page that
  // cannot activate rows itself.
  static void ActivateThroughStore(const CString& name);

  // Activates row of the page: through the page when it knows how (it then also shows the
  // link status), else through the store.
  template <class Page>
  static void Activate(Page* page, int row, const CString& name) {
    if constexpr (requires { page->ActivateProfileAndShowStatus(row); }) {
      page->ActivateProfileAndShowStatus(row);
    } else {
      ActivateThroughStore(name);
    }
  }
};
