/*
 * Gives pages a shared test for their OK and Cancel commands, the drawing of the top rule, and the
 * layout of a tab host.
 */
#include "mainwnd/PagePattern.h"

#include "controller/DialogHelpers.h"
#include "mainwnd/CTabDialog.h"
#include "res/resource.h"

BOOL IsPageCloseCommand(UINT message, WPARAM wParam) {
  if (message != WM_COMMAND) return FALSE;
  const UINT id = LOWORD(wParam);
  return id == IDOK || id == IDCANCEL;
}

void DrawPageTopRule(CWnd* page, CDC* dc) {
  CRect client;
  page->GetClientRect(&client);
  CRect rule(client.left, client.top, client.right, client.top + 2);
  dc->DrawEdge(&rule, EDGE_ETCHED, BF_TOP);
}

void PaintPageWithRule(CWnd* page) {
  CPaintDC dc(page);
  DrawPageTopRule(page, &dc);
}

void PlaceTabHostOverArea(CWnd* page, CTabDialog* host) {
  CRect window;
  page->GetWindowRect(&window);
  page->ScreenToClient(&window);
  const RECT area = GetCtrlClientRect(page, IDC_TAB_AREA);
  // The height makes the host end at area.bottom: with window.top 0 and area.bottom 300, it starts
  // at 2 and is 298 high.
  host->SetWindowPos(NULL, window.left, window.top + 2, window.Width(), area.bottom - (window.top + 2),
                     SWP_NOZORDER | SWP_SHOWWINDOW);
  host->PlacePages(area, 0, 0, 0);
}
