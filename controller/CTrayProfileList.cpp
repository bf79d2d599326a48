/*
 * Copies the profile page's rows, in order, for the tray menu and hands a picked row back to the
 * page.
 */
#include "controller/CTrayProfileList.h"

#include "profiles/CPageProfileDlg.h"

std::vector<TrayProfileRow> CTrayProfileList::ReadRows(const CPageProfileDlg* profilePage) {
  std::vector<TrayProfileRow> rows;
  // A page object can exist without its window.
  if (profilePage == NULL || !::IsWindow(profilePage->GetSafeHwnd())) return rows;
  for (const ProfileListRow& row : profilePage->Rows()) rows.push_back({row.strName, row.strSsid});
  return rows;
}

void CTrayProfileList::Activate(CPageProfileDlg* page, int row) {
  if (page != NULL) page->ActivateProfileAndShowStatus(row);
}
