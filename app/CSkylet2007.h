// The application object: single instance, the settings and program folders, and the hidden
// controller whose modal loop is the program's main loop.
#pragma once

#include "platform/Platform.h"
#include "platform/mfc/CEvent.h"

class CSkylet2007 : public CWinApp {
 public:
  CSkylet2007();

  BOOL InitInstance() override;
  int ExitInstance() override;

  // 0: settings under the user's local application-data folder; 1: the configured folder.
  int GetSettingsLocation() const { return m_nSettingsLocation; }
  void InitSettingsFolder();
  // Fills attributes with a descriptor that grants full access to authenticated users and to
  // administrators, for an object other users' processes of this program must open. The
  // descriptor is the caller's: LocalFree(attributes->lpSecurityDescriptor). FALSE (the
  // record untouched) when the descriptor cannot be built.
  static BOOL FillSecurityAttributes(SECURITY_ATTRIBUTES* attributes);

  CString m_strSettingsFolder;  // with a trailing backslash; empty for an unknown type
  CString m_strProgramFolder;   // the executable's folder, with a trailing backslash
  HANDLE m_hMutex = NULL;       // NULL in a second instance
  int m_nSettingsLocation = 0;

  DECLARE_MESSAGE_MAP()

 private:
  static CString ReadSettingsLocation(int* location);
};

extern CSkylet2007 theApp;
// An auto-reset event, created unsignalled before the application object and closed after it.
// Nothing waits for it.
extern CEvent g_StartupEvent;

// The caption by which a second instance finds the running one (the main window's caption).
inline constexpr const char* kMainWindowCaption = "Velmora Wireless 11n USB Adapter Utility";
inline constexpr const char* kSingleInstanceMutexName = "KEVA2";
// Full access (generic all, inherited by objects and containers) for authenticated users and
// for the built-in Administrators.
inline constexpr const char* kSharedObjectSddl = "D:(A;OICI;GA;;;AU)(A;OICI;GA;;;BA)";
