#include "controller/CHideDlg.h"
#include "controller/WpsCredential.h"

WpsCredentialTable g_WpsCredentials = {};
BYTE g_WpsBssid[6] = {0};
BOOL g_bWscActive = FALSE;
int g_nWpsCredentialIndex = 0;
int g_nWpsNextCredential = 0;
int g_nWpsConfigMode = 0;
ULONG g_nWpsPinCode = 0;

// The controller's watch for a WPS run started at the adapter: the timers that drive it are
// armed already; the run itself is the next step of the WPS work.
void CHideDlg::OnWpsVerifyTimer() {}
void CHideDlg::OnWpsStartTimer() {}
void CHideDlg::OnWpsStatusTimer() {}
