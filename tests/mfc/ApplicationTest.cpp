// The application entry: the command line and paths the application object sees, and the
// exit code with and without the framework's own message loop.
#include <string>

#include "tests/mfc/MfcTestSupport.h"

namespace mfctest {
namespace {

class ApplicationTest : public MfcTest {};

int RunApp(std::initializer_list<const char*> args) {
  std::vector<char*> argv;
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  return plat::RunApplication(static_cast<int>(argv.size()), argv.data());
}

TEST_F(ApplicationTest, InitInstanceFalseEndsWithExitInstancesCode) {
  std::string cmdLine;
  std::string helpPath;
  std::string exeName;
  bool sawApp = false;
  App().onInitInstance = [&] {
    cmdLine = App().m_lpCmdLine;
    helpPath = App().m_pszHelpFilePath;
    exeName = App().m_pszExeName;
    sawApp = AfxGetApp() == &App() && AfxGetThread() == &App();
    return FALSE;
  };
  EXPECT_EQ(RunApp({"Skylet.exe", "-s"}), 0);
  EXPECT_EQ(cmdLine, "-s");
  EXPECT_TRUE(sawApp);
  ASSERT_GE(helpPath.size(), 4u);
  EXPECT_EQ(helpPath.substr(helpPath.size() - 4), ".HLP");
  EXPECT_EQ(helpPath.find(".exe"), std::string::npos);
  EXPECT_FALSE(exeName.empty());
  EXPECT_EQ(exeName.find('.'), std::string::npos);

  App().onExitInstance = [] { return 3; };
  EXPECT_EQ(RunApp({"Skylet.exe"}), 3);
  EXPECT_EQ(AfxGetThread(), nullptr);  // the entry leaves the thread as it found it
}

TEST_F(ApplicationTest, InitInstanceTrueRunsTheLoopUntilQuit) {
  App().onInitInstance = [] {
    ::PostQuitMessage(9);
    return TRUE;
  };
  EXPECT_EQ(RunApp({"Skylet.exe"}), 9);
}

TEST_F(ApplicationTest, MainWindowDestroyedEndsTheMessageLoop) {
  CWnd main;
  App().onInitInstance = [&] {
    if (!main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr)) return FALSE;
    App().m_pMainWnd = &main;
    main.PostMessage(WM_CLOSE);  // the default closing destroys the window
    return TRUE;
  };
  EXPECT_EQ(RunApp({"Skylet.exe"}), 0);
  EXPECT_EQ(main.m_hWnd, nullptr);
  EXPECT_EQ(App().m_pMainWnd, nullptr);
}

}  // namespace
}  // namespace mfctest
