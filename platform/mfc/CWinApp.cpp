/*
 * Holds the application object and derives its names and paths from the process. Constructing a
 * CWinApp registers it for AfxGetApp; SetUpFromProcess must then run before the names are used,
 * since it fills strings that the public pointer members point into. Help requests are only
 * recorded in a list, and message boxes go out under the application's title.
 */
#include "platform/mfc/CWinApp.h"

#include <string>

#include "platform/kernel/Process.h"
#include "platform/mfc/AfxGlobals.h"
#include "platform/mfc/CWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
CWinApp* g_pApp = nullptr;
// The string-table entry of the application's title.
constexpr UINT kAppTitleStringId = 0xE000;
}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  if (lpszAppName != nullptr) {
    m_appName = lpszAppName;
    m_pszAppName = m_appName.c_str();
  }
  // The last application object constructed is the application (a test may stand one in).
  g_pApp = this;
}

CWinApp::~CWinApp() {
  // An object that has since been replaced as the application must not clear its successor's
  // registration.
  if (g_pApp == this) g_pApp = nullptr;
}

void CWinApp::SetUpFromProcess(const std::string& commandLineArgs) {
  m_hInstance = ::GetModuleHandleA(nullptr);
  m_cmdLine = commandLineArgs;
  m_lpCmdLine = m_cmdLine.data();

  char path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string modulePath(path, n < MAX_PATH ? n : MAX_PATH);
  const size_t slash = modulePath.find_last_of("\\/");
  std::string fileName = slash == std::string::npos ? modulePath : modulePath.substr(slash + 1);
  const size_t dot = fileName.rfind('.');
  // C:\Tools\Edit.exe gives the name Edit; a file name without a dot is kept whole.
  m_exeName = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  m_pszExeName = m_exeName.c_str();

  // The help file sits beside the executable, named after it.
  const size_t extDot = modulePath.rfind('.');
  // The dot must come after the last slash: in C:\v1.2\app it belongs to the folder, so the result
  // is C:\v1.2\app.HLP and not C:\v1.HLP.
  const bool hasExt = extDot != std::string::npos && (slash == std::string::npos || extDot > slash);
  m_helpPath = (hasExt ? modulePath.substr(0, extDot) : modulePath) + ".HLP";
  m_pszHelpFilePath = m_helpPath.c_str();

  // A name given to the constructor wins; otherwise the string-table title is used, or the
  // executable's name if that is missing or empty.
  if (m_pszAppName == nullptr) {
    CString title;
    if (title.LoadString(kAppTitleStringId) && !title.IsEmpty()) {
      m_appName = title.GetString();
    } else {
      m_appName = m_exeName;
    }
    m_pszAppName = m_appName.c_str();
  }
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

void CWinApp::OnHelp() { WinHelp(0, 0x000B /* HELP_FINDER */); }

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) { m_helpRequests.push_back({dwData, nCmd}); }

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  // Without an icon, OK boxes warn and Yes/No boxes ask, as the framework's do.
  if ((nType & MB_ICONMASK) == 0) {
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        nType |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        nType |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  HWND hOwner = ::GetActiveWindow();
  // With no active window the main window owns the box; with neither, it has no owner.
  if (hOwner == nullptr) {
    CWnd* pMain = AfxGetMainWnd();
    hOwner = pMain != nullptr ? pMain->m_hWnd : nullptr;
  }
  return ::MessageBox(hOwner, lpszPrompt, AfxGetAppName(), nType);
}
