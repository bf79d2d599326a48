#include "controller/CHideDlg.h"

// The notification area belongs to the shell, which this machine does not offer yet; the
// tray calls are the places it plugs into.
BOOL CHideDlg::AddTrayIcon() { return FALSE; }
BOOL CHideDlg::RemoveTrayIcon() { return FALSE; }
BOOL CHideDlg::SetTrayIcon(UINT) { return FALSE; }
void CHideDlg::ShowSignalIcon() {}
void CHideDlg::ShowTrayMenu() {}
void CHideDlg::ResetTrayIcon() {}
