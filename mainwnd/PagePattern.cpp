#include "mainwnd/PagePattern.h"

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
