// The profiles the tray menu offers: the rows of the Profile page's list, and activating
// one of them.
#pragma once

#include <vector>

#include "controller/CTrayMenu.h"
#include "platform/Platform.h"

class CPageProfileDlg;

class CTrayProfileList {
 public:
  // The rows of the page's list: the name and the SSID. None without a page (the main window
  // was never opened).
  static std::vector<TrayProfileRow> ReadRows(const CPageProfileDlg* profilePage);

  // Activates row of the page; the page also shows the link status.
  static void Activate(CPageProfileDlg* page, int row);
};
