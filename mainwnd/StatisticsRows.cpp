/*
 * Walks the row table and, for each row whose two controls both exist on the page, captions the
 * label or hides the pair.
 */
#include "mainwnd/StatisticsRows.h"

#include "controller/DialogHelpers.h"

void PlaceStatisticsRows(CDialog* page, const StatisticsRow* rows, int count) {
  for (int i = 0; i < count; ++i) {
    CWnd* label = page->GetDlgItem(rows[i].labelId);
    CWnd* value = page->GetDlgItem(rows[i].valueId);
    if (label == NULL || value == NULL) continue;
    if (rows[i].shown) {
      ShowControlWithCaption(page, label, rows[i].stringId);
    } else {
      label->ShowWindow(SW_HIDE);
      value->ShowWindow(SW_HIDE);
    }
  }
}
