// The file-open dialog as the EAP-FAST page shows it to import a PAC file: a folder with two
// subfolders and three PAC files, one of them picked. Captured headless into
// docs/screenshots/ from a short-lived thread (the test's thread never owns a message queue).
#include <gtest/gtest.h>

#include <thread>

#include "platform/Platform.h"
#include "platform/comdlg/FileDialogIds.h"
#include "platform/gdi/Screenshot.h"
#include "platform/user/UserSeams.h"
#include "sim/core/Clock.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

RECT ControlRect(HWND dialog, int id) {
  RECT r{}, base{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  ::GetWindowRect(dialog, &base);
  ::OffsetRect(&r, -base.left, -base.top);
  return r;
}

TEST(FileDialogShot, OpenDialogShowsFoldersFilesAndThePickedPac) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.WriteFile("C:\\Wireless\\Credentials\\corporate.pac", "pac");
    h.WriteFile("C:\\Wireless\\Credentials\\guest.pac", "pac");
    h.WriteFile("C:\\Wireless\\Credentials\\lab.pac", "pac");
    h.WriteFile("C:\\Wireless\\Credentials\\readme.txt", "not listed");
    h.WriteFile("C:\\Wireless\\Credentials\\Backup\\old.pac", "pac");
    ASSERT_TRUE(CreateDirectoryA("C:\\Wireless\\Credentials\\Archive", nullptr));

    CFileDialog dialog(TRUE, nullptr, "*.pac", OFN_FILEMUSTEXIST, "PAC Files(*.pac)");
    dialog.m_ofn.lpstrInitialDir = "C:\\Wireless\\Credentials";
    sim::Clock& clock = sim::Clock::get();
    clock.enter();  // counted before it starts, so the machine is idle only once the dialog waits
    std::thread ui([&] {
      plat::MarkThreadAsClockParticipant();
      dialog.DoModal();
      plat::ReleaseThreadQueue();
      sim::Clock::get().leave();
    });
    h.Idle();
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

    plat::RgbaImage shot;
    std::thread capturer([&] { shot = plat::CaptureWindow(open); });
    capturer.join();
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath("file_open_dialog")));
    for (int id : {comdlg::kLookInId, comdlg::kListId, comdlg::kFileNameId, comdlg::kTypeComboId,
                   IDOK, IDCANCEL, comdlg::kUpButtonId}) {
      EXPECT_TRUE(shots::HasInk(shot, ControlRect(open, id))) << "control " << id << " is blank";
    }
    h.Post(open, WM_COMMAND, IDCANCEL, 0);
    ui.join();
  });
}

}  // namespace
