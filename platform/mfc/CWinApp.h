// The application object. The program defines exactly one global object of a class derived
// from CWinApp; the entry (plat::RunApplication) finds it through AfxGetApp.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/CWinThread.h"

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // The help command: WinHelp with the application's help file.
  virtual void OnHelp();
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001 /* HELP_CONTEXT */);
  // AfxMessageBox lands here: the message box with the application's title.
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;  // the command line after the program name
  int m_nCmdShow = SW_SHOWNORMAL;
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszExeName = nullptr;       // the executable's name without folder and extension
  LPCTSTR m_pszHelpFilePath = nullptr;  // the executable's path with the extension .HLP
  LPCTSTR m_pszProfileName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;

  // What WinHelp was asked for, oldest first (there is no help viewer here).
  struct HelpRequest {
    DWORD_PTR data;
    UINT command;
  };
  const std::vector<HelpRequest>& HelpRequests() const { return m_helpRequests; }

  // Called by the entry before InitInstance: command line, instance, names and paths.
  void SetUpFromProcess(const std::string& commandLineArgs);

 private:
  std::string m_cmdLine;
  std::string m_appName;
  std::string m_exeName;
  std::string m_helpPath;
  std::vector<HelpRequest> m_helpRequests;
};
