/*
 * Answers global questions about the running program by asking the application or thread object
 * first, with a neutral answer when there is none. Prompts given by id are loaded from the string
 * table and then take the same path as prompts given as text.
 */
#include "platform/mfc/AfxGlobals.h"

#include "platform/kernel/Process.h"
#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/MessageCrackers.h"

CWnd* AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  CWinApp* pApp = AfxGetApp();
  // The instance handle may still be unset on the application object; the process's own module
  // stands in until then.
  if (pApp != nullptr && pApp->m_hInstance != nullptr) return pApp->m_hInstance;
  return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

LPCTSTR AfxGetAppName() {
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_pszAppName != nullptr) return pApp->m_pszAppName;
  return "";
}

void AfxEnableControlContainer() {}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBox(nullptr, lpszText, "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  // A missing string shows no box and returns 0, which is no button's id.
  if (!text.LoadString(nIDPrompt)) return 0;
  if (nIDHelp == static_cast<UINT>(-1)) nIDHelp = nIDPrompt;
  return AfxMessageBox(text, nType, nIDHelp);
}

CString AfxFormatText(LPCTSTR lpszFormat, LPCTSTR lpsz1, LPCTSTR lpsz2) {
  CString out;
  if (lpszFormat == nullptr) return out;
  for (const char* p = lpszFormat; *p != '\0'; ++p) {
    // A '%' at the very end compares against the terminator and is copied as it stands. Inserted
    // text is not scanned again, so a "%2" inside lpsz1 stays literal.
    if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
      LPCTSTR insert = p[1] == '1' ? lpsz1 : lpsz2;
      // A null insert simply removes its marker.
      if (insert != nullptr) out += insert;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) {
  CString format;
  format.LoadString(nIDS);
  // The result is built apart and assigned last, so lpsz1 may point into rString.
  rString = AfxFormatText(format, lpsz1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
  CString format;
  format.LoadString(nIDS);
  rString = AfxFormatText(format, lpsz1, lpsz2);
}

void AfxDeleteTempObjects() {
  CHandleMap::Get().DeleteTemporaries();
  AfxDeleteTempDCs();
}
