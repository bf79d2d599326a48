// The program's dialogs as they come up, captured for docs/screenshots/: the card selection
// the program opens when it finds two adapters, the message dialog, and the file-open dialog
// as the EAP-FAST page shows it to import a PAC file. Each is shot twice: headless (the
// model's composition) and on a real X server (Xvfb, started here; skipped when it is
// missing), read back from the server, where the controls must show as the model paints them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/CSkylet2007.h"
#include "mainwnd/CMessageBoxDlg.h"
#include "platform/comdlg/FileDialogIds.h"
#include "res/resource.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/support/XvfbServer.h"

using shots::ItemRect;
using shots::ShotScreen;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// The program's application object is only linked in when something refers to it.
CWinApp* volatile g_application = &theApp;

class DialogShot : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    server_.start();
    XInitThreads();
  }
  static void TearDownTestSuite() { server_.stop(); }

  void SetUp() override {
    if (GetParam() && server_.name().empty()) GTEST_SKIP() << "Xvfb is not available";
  }
  std::string serverName() const { return GetParam() ? server_.name() : std::string(); }

  static inline testsupport::XvfbServer server_;
};

TEST_P(DialogShot, CardSelectionShowsTheFirstCardAndOk) {
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    ProgramHarness h(testsupport::ScenarioWithTwoAdapters());
    ShotScreen screen(server);
    h.AroundProgram([&] { screen.openOnUiThread(); }, [&] { screen.closeOnUiThread(); });
    h.Start("-s");
    ASSERT_TRUE(h.Running()) << "exit code " << h.ExitCode();
    HWND dialog = FindWindowA(NULL, "Select a Wireless LAN card");
    ASSERT_NE(dialog, nullptr);
    const plat::RgbaImage shot = screen.capture(h, dialog, {IDC_CARD_COMBO, IDOK});
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath(screen.fileName("card_selection"))));
    // The chosen card carries its name and OK is drawn.
    for (int id : {IDC_CARD_COMBO, IDOK}) {
      ASSERT_NE(::GetDlgItem(dialog, id), nullptr) << "control " << id;
      EXPECT_TRUE(shots::HasInk(shot, ItemRect(dialog, id))) << "control " << id << " is blank";
    }
    h.Post(dialog, WM_COMMAND, IDCANCEL, 0);
    h.Stop();
  });
}

// Tells the test which window the modal box is.
class WatchedBox : public CMessageBoxDlg {
 public:
  static inline std::atomic<HWND> shown{nullptr};

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CMessageBoxDlg::OnInitDialog();
    shown = m_hWnd;
    return result;
  }
};

TEST_P(DialogShot, MessageDialogShowsItsTextAndOk) {
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    // The machine (resources, display) without the program: the box is all there is.
    ProgramHarness h(testsupport::DefaultScenario());
    ShotScreen screen(server);
    WatchedBox::shown = nullptr;
    INT_PTR answer = -1;
    h.StartUiThread([&] {
      screen.openOnUiThread();
      WatchedBox box;
      box.m_strText = "The wireless LAN card was removed. Insert the card to go on.";
      answer = box.DoModal();
      screen.closeOnUiThread();
    });
    const HWND dialog = WatchedBox::shown.load();
    ASSERT_NE(dialog, nullptr);
    const plat::RgbaImage shot = screen.capture(h, dialog, {IDC_MESSAGE_TEXT, IDOK});
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath(screen.fileName("message_dialog"))));
    EXPECT_TRUE(shots::HasInk(shot, ItemRect(dialog, IDC_MESSAGE_TEXT))) << "the text is not drawn";
    EXPECT_TRUE(shots::HasInk(shot, ItemRect(dialog, IDOK))) << "OK is not drawn";
    h.Post(dialog, WM_COMMAND, IDOK, 0);
    h.JoinUiThread();
    EXPECT_EQ(answer, IDOK);
  });
}

// A folder with two subfolders and three PAC files (and a text file that is not listed), one
// of the PAC files picked.
TEST_P(DialogShot, FileOpenDialogShowsFoldersFilesAndThePickedPac) {
  const std::string server = serverName();
  RunInFreshProcess([&server] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.WriteFile("C:\\Wireless\\Credentials\\corporate.pac", "pac");
    h.WriteFile("C:\\Wireless\\Credentials\\guest.pac", "pac");
    h.WriteFile("C:\\Wireless\\Credentials\\lab.pac", "pac");
    h.WriteFile("C:\\Wireless\\Credentials\\readme.txt", "not listed");
    h.WriteFile("C:\\Wireless\\Credentials\\Backup\\old.pac", "pac");
    ASSERT_TRUE(CreateDirectoryA("C:\\Wireless\\Credentials\\Archive", nullptr));

    ShotScreen screen(server);
    CFileDialog dialog(TRUE, nullptr, "*.pac", OFN_FILEMUSTEXIST, "PAC Files(*.pac)");
    dialog.m_ofn.lpstrInitialDir = "C:\\Wireless\\Credentials";
    h.StartUiThread([&] {
      screen.openOnUiThread();
      dialog.DoModal();
      screen.closeOnUiThread();
    });
    const HWND open = FindWindowA(NULL, "Open");
    ASSERT_NE(open, nullptr);
    const HWND list = GetDlgItem(open, comdlg::kListId);
    const LRESULT guest = h.Send(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("guest.pac"));
    ASSERT_GE(guest, 0);
    h.Send(list, LB_SETCURSEL, guest, 0);
    h.Post(open, WM_COMMAND, MAKEWPARAM(comdlg::kListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    h.Post(open, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
    EXPECT_EQ(h.DlgItemText(open, comdlg::kFileNameId), "guest.pac");

    const std::initializer_list<int> controls = {comdlg::kLookInId, comdlg::kListId,     comdlg::kFileNameId,
                                                 comdlg::kTypeComboId, IDOK, IDCANCEL, comdlg::kUpButtonId};
    const plat::RgbaImage shot = screen.capture(h, open, controls);
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath(screen.fileName("file_open_dialog"))));
    for (int id : controls) {
      EXPECT_TRUE(shots::HasInk(shot, ItemRect(open, id))) << "control " << id << " is blank";
    }
    h.Post(open, WM_COMMAND, IDCANCEL, 0);
    h.JoinUiThread();
  });
}

INSTANTIATE_TEST_SUITE_P(Displays, DialogShot, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "X11" : "Headless"; });

}  // namespace
