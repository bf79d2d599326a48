// The framework's global functions: the application and its main window, resources, message
// boxes, and the formatting of prompts with %1 and %2 inserts.
#pragma once

#include "platform/afxcore/CString.h"
#include "platform/user/User.h"

class CWinApp;
class CWnd;

CWinApp* AfxGetApp();
// The calling thread's main window (the application's on the UI thread), or NULL.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
LPCTSTR AfxGetAppName();
// There is no control container here (no ActiveX controls on the dialogs): nothing to enable.
void AfxEnableControlContainer();

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// Replaces %1 (and %2) in the string-table entry or text with the inserts.
void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
CString AfxFormatText(LPCTSTR lpszFormat, LPCTSTR lpsz1, LPCTSTR lpsz2 = nullptr);

// Frees the calling thread's temporary window wrappers (CWnd::FromHandle).
void AfxDeleteTempObjects();
