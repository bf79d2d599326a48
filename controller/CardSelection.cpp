#include "controller/CardSelection.h"

#include "controller/CSelCardDlg.h"

// The caller marks the controller busy around this call. Closing the dialog without OK keeps
// the card it showed selected (the first one it could list), as a user accepting the default
// would; -1 when it could list none.
int SelectCard(CWnd* owner, HDEVINFO devices, const CArray<int, int>& candidates) {
  if (candidates.GetSize() == 0) return -1;
  CSelCardDlg dialog(owner);
  dialog.SetDeviceInfoSet(devices);
  for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
    dialog.m_candidates.Add(static_cast<DWORD>(candidates[i]));
  }
  dialog.m_nChosenIndex = candidates[0];
  dialog.DoModal();
  return dialog.m_nChosenIndex;
}
