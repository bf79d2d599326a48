/*
 * Runs the application object from start to exit code. Both entry points rebuild a command line as
 * text, once with the program name and once without, and hand the two to RunWith, which installs
 * the application as the calling thread's current thread object for the duration of the run.
 */
#include "platform/mfc/Application.h"

#include "platform/kernel/Process.h"
#include "platform/mfc/AfxGlobals.h"
#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"

namespace plat {

namespace {

std::string Quoted(const std::string& arg) {
  // An empty argument must be quoted or it would vanish from the line: it becomes "", and a b
  // becomes "a b".
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string ModulePath() {
  char path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n < MAX_PATH ? n : MAX_PATH);
}

int RunWith(const std::string& full, const std::string& args) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return -1;
  SetCommandLine(full, args);
  pApp->SetUpFromProcess(args);
  pApp->m_msgCur = MSG{};
  AfxThreadState& ts = AfxThreadState::Get();
  // The earlier thread object is put back at the end, so a caller can run the application on a
  // thread that already had one.
  CWinThread* const pPrevious = ts.m_pThread;
  ts.m_pThread = pApp;

  int nReturnCode = 0;
  // FALSE is also the normal course for a program whose whole work is a modal dialog inside
  // InitInstance; the message loop is skipped and ExitInstance still gives the code.
  if (!pApp->InitInstance()) {
    if (pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd != nullptr) {
      pApp->m_pMainWnd->DestroyWindow();
    }
    nReturnCode = pApp->ExitInstance();
  } else {
    nReturnCode = pApp->Run();
  }
  // No idle pass follows the loop, so the remaining temporary wrappers are freed here.
  AfxDeleteTempObjects();
  ts.m_pThread = pPrevious;
  return nReturnCode;
}

}  // namespace

int RunApplication(int argc, char** argv) {
  std::string full;
  std::string args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i] != nullptr ? argv[i] : "";
    if (i > 0) full += ' ';
    full += Quoted(arg);
    if (i >= 1) {
      if (i > 1) args += ' ';
      args += Quoted(arg);
    }
  }
  return RunWith(full, args);
}

int AppMain(const std::string& commandLine) {
  const std::string program = Quoted(ModulePath());
  return RunWith(commandLine.empty() ? program : program + " " + commandLine, commandLine);
}

}  // namespace plat
