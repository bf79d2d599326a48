// The dialogs that build a page host with tab buttons of their own (the access-point details and
// the statistics page): a tab button the system cannot create makes their creation fail rather
// than carry on with a tab that has no window.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <string_view>
#include <ostream>
#include <string>

#include "mainwnd/CAPDetailInfoDlg.h"
#include "mainwnd/CPageStatisticsDlg.h"
#include "platform/user/CreationRefusal.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Each dialog with what its initialisation answered.
class DetailsProbe : public CAPDetailInfoDlg {
 public:
  using CAPDetailInfoDlg::CAPDetailInfoDlg;
  // Starts at -1, which is neither TRUE nor FALSE, so a dialog whose OnInitDialog never ran
  // matches no expected answer.
  std::atomic<int> answer{-1};

 protected:
  BOOL OnInitDialog() override {
    // The dialog's own initialisation runs unchanged. Its result is recorded and also passed on,
    // so the framework acts on the same value the test sees.
    const BOOL ok = CAPDetailInfoDlg::OnInitDialog();
    answer = ok;
    return ok;
  }
};

class StatisticsProbe : public CPageStatisticsDlg {
 public:
  using CPageStatisticsDlg::CPageStatisticsDlg;
  std::atomic<int> answer{-1};

 protected:
  BOOL OnInitDialog() override {
    const BOOL ok = CPageStatisticsDlg::OnInitDialog();
    answer = ok;
    return ok;
  }
};

enum class Dialog { Details, Statistics };

// Window class names are case-insensitive, so "Button" and "BUTTON" have to match as well. The
// cast keeps a negative char away from std::tolower, where it would be undefined behaviour.
bool IsButtonClass(std::string_view name) {
  constexpr std::string_view kButton = "button";
  if (name.size() != kButton.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != kButton[i]) return false;
  }
  return true;
}

struct TabCase {
  const char* name;
  Dialog dialog;
  UINT refusedButton;  // 0: every window is created
  // What OnInitDialog is expected to return, not what Create returns.
  BOOL answer;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

// The dialog as a child of a frame on a UI thread of the test's; returns what its
// initialisation answered.
int CreateOnFrame(ProgramHarness& h, Dialog kind) {
  // -2 means the UI thread never got as far as reading a probe, as distinct from the probe's own
  // -1 for an initialisation that did not run.
  int answer = -2;
  h.StartUiThread([&] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "TabProbeFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "TabProbeFrame", "Probe", WS_POPUP | WS_VISIBLE, 40, 40, 800, 400, NULL, NULL,
                                 NULL, NULL);
    CWnd* parent = CWnd::FromHandle(frame);
    if (kind == Dialog::Details) {
      DetailsProbe dialog(parent);
      dialog.Create(CAPDetailInfoDlg::IDD, parent);
      // The result of Create is not looked at; the verdict is what OnInitDialog recorded. It is
      // read while the probe, a local of this block, still exists.
      answer = dialog.answer;
      dialog.DestroyWindow();
    } else {
      StatisticsProbe dialog(parent);
      dialog.Create(CPageStatisticsDlg::IDD, parent);
      answer = dialog.answer;
      dialog.DestroyWindow();
    }
    DestroyWindow(frame);
  });
  // The thread's lambda writes to the local answer by reference, so the thread must have ended
  // before answer is read or goes out of scope.
  h.JoinUiThread();
  return answer;
}

class TabButtonCreation : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabButtonCreation, ATabButtonThatCannotBeCreatedFailsTheDialog) {
  const TabCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    std::atomic<int> refusals{0};
    if (c.refusedButton != 0) {
      plat::RefuseWindowCreation([&refusals, id = c.refusedButton](const plat::CreateRequest& r) {
        // Both the id and the class have to match, so a window of another class that shares the id
        // is still created and not counted.
        const bool refuse = r.id == id && IsButtonClass(r.className);
        if (refuse) ++refusals;
        return refuse;
      });
    }
    EXPECT_EQ(CreateOnFrame(h, c.dialog), c.answer);
    // The hook refers to the local refusals, which is destroyed before h, so it is removed while
    // the counter still exists.
    plat::RefuseWindowCreation(nullptr);
    if (c.refusedButton != 0) {
      // A count of 0 would mean the button was never requested and the case proved nothing; 2 or
      // more would mean the dialog tried again after the refusal.
      EXPECT_EQ(refusals.load(), 1) << "the dialog asked for the tab button once";
    }
  });
}

// Each dialog has one case that refuses nothing and expects TRUE, so a FALSE in its other cases
// can be put down to the refused button. The names become part of the test names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, TabButtonCreation,
    ::testing::Values(TabCase{"DetailsWithEveryTab", Dialog::Details, 0, TRUE},
                      TabCase{"DetailsWithoutTheGeneralTab", Dialog::Details, IDC_AP_DETAIL_GENERAL_TAB, FALSE},
                      TabCase{"DetailsWithoutThe80211nTab", Dialog::Details, IDC_AP_DETAIL_80211N_TAB, FALSE},
                      TabCase{"StatisticsWithBothTabs", Dialog::Statistics, 0, TRUE},
                      TabCase{"StatisticsWithoutTheTransmitTab", Dialog::Statistics, IDC_STATS_TAB_TX, FALSE},
                      TabCase{"StatisticsWithoutTheReceiveTab", Dialog::Statistics, IDC_STATS_TAB_RX, FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
