#include "app/CSkylet2007.h"

#include "controller/CHideDlg.h"
#include "platform/kernel/SecurityDescriptor.h"
#include "controller/CoreGlobals.h"
#include "profiles/store/ProfileIniStore.h"

// Constructed in this order, destroyed in the reverse one at process exit.
CEvent g_StartupEvent(FALSE, FALSE);
CSkylet2007 theApp;

BEGIN_MESSAGE_MAP(CSkylet2007, CWinApp)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CSkylet2007::CSkylet2007() = default;

namespace {
// The settings file lives in the current directory, not beside the program.
constexpr const char* kSettingsFile = ".\\setting";
// Both the "dir" and the LOCALAPPDATA values go into a folder buffer of this size.
constexpr DWORD kFolderBufferSize = 128;
}  // namespace

BOOL CSkylet2007::InitInstance() {
  AfxEnableControlContainer();

  m_hMutex = CreateMutexA(NULL, FALSE, kSingleInstanceMutexName);
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    m_hMutex = NULL;
    // While the running instance shows only its tray icon there is no such window and the
    // request is lost; this instance ends either way.
    HWND running = FindWindowA(NULL, kMainWindowCaption);
    if (running) ::PostMessageA(running, WM_COMMAND, ID_TRAY_OPEN, 0);
    return FALSE;
  }

  InitSettingsFolder();
  // The profile files live in the settings folder and carry the chip family's prefix.
  BindProfileStore({&m_strSettingsFolder, &m_strProgramFolder, &g_nChipFamily});

  CString program(m_pszHelpFilePath);
  m_strProgramFolder = program.Left(program.ReverseFind('\\') + 1);

  CHideDlg controller;
  if (CString(m_lpCmdLine).CompareNoCase("-s") == 0) controller.m_bOpenMainDlgAtStart = FALSE;
  m_pMainWnd = &controller;
  controller.DoModal();
  controller.DestroyWindow();
  m_pMainWnd = NULL;
  return FALSE;
}

BOOL CSkylet2007::FillSecurityAttributes(SECURITY_ATTRIBUTES* attributes) {
  if (attributes == NULL) return FALSE;
  PSECURITY_DESCRIPTOR descriptor = NULL;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kSharedObjectSddl, SDDL_REVISION_1, &descriptor, NULL)) {
    return FALSE;
  }
  attributes->nLength = sizeof(SECURITY_ATTRIBUTES);
  attributes->lpSecurityDescriptor = descriptor;
  attributes->bInheritHandle = FALSE;
  return TRUE;
}

int CSkylet2007::ExitInstance() {
  if (m_hMutex) ReleaseMutex(m_hMutex);
  return CWinApp::ExitInstance();
}

void CSkylet2007::InitSettingsFolder() {
  m_strSettingsFolder = ReadSettingsLocation(&m_nSettingsLocation);
}

CString CSkylet2007::ReadSettingsLocation(int* location) {
  int type = GetPrivateProfileIntA("config", "type", 1, kSettingsFile);
  char folder[kFolderBufferSize] = {0};
  if (type == 1) {
    *location = 0;
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Volatile Environment", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
      return CString();
    }
    // One byte is kept for the terminator the value may lack, so a long value is cut to fit
    // instead of running past the buffer.
    DWORD size = kFolderBufferSize - 1;
    DWORD valueType = 0;
    LONG rc = RegQueryValueExA(key, "LOCALAPPDATA", NULL, &valueType,
                               reinterpret_cast<BYTE*>(folder), &size);
    if (rc == ERROR_MORE_DATA) {
      std::vector<BYTE> whole(size + 1, 0);
      DWORD wholeSize = size;
      rc = RegQueryValueExA(key, "LOCALAPPDATA", NULL, &valueType, whole.data(), &wholeSize);
      if (rc == ERROR_SUCCESS) memcpy(folder, whole.data(), kFolderBufferSize - 1);
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return CString();
    folder[kFolderBufferSize - 1] = '\0';
    return CString(folder) + "\\";
  }
  if (type == 2) {
    *location = 1;
    GetPrivateProfileStringA("config", "dir", ".\\", folder, kFolderBufferSize, kSettingsFile);
    return CString(folder);
  }
  return CString();
}
