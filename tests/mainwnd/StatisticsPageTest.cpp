// The statistics page in the running program: the driver's frame counters every two seconds
// while it is shown, zeros for a failed reading, and the counter reset.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "controller/CHideDlg.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CPageStatisticsDlg.h"
#include "mainwnd/CPageStatisticsRXDlg.h"
#include "mainwnd/CPageStatisticsTXDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/gdi/Screenshot.h"
#include "platform/user/UserSeams.h"
#include "sim/driver/Drivers.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/ShotScreen.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

const applyconfig_test::KeyValues kHome = {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                                           {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}};

// The page on a frame of its own, on a UI thread of the test's, as a host window would hold it.
class StatisticsWindow {
 public:
  explicit StatisticsWindow(ProgramHarness& h) : h_(h) {
    h.StartUiThread([this] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "StatisticsFrame";
      RegisterClassA(&wc);
      frame_ = CreateWindowExA(0, "StatisticsFrame", "Statistics", WS_POPUP | WS_VISIBLE, 40, 40, 800, 220, NULL,
                               NULL, NULL, NULL);
      page_ = new CPageStatisticsDlg(CWnd::FromHandle(frame_));
      if (page_->Create(CPageStatisticsDlg::IDD, CWnd::FromHandle(frame_))) {
        page_->ShowWindow(SW_SHOW);
        created_ = true;
      }
      MSG m;
      while (GetMessageA(&m, NULL, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      page_->DestroyWindow();
      delete page_;
      DestroyWindow(frame_);
    });
  }
  ~StatisticsWindow() {
    h_.Post(frame_, WM_QUIT);
    h_.JoinUiThread();
  }

  bool created() const { return created_; }
  CPageStatisticsDlg* page() const { return page_; }
  std::string tx(int id) { return h_.DlgItemText(page_->m_pTxPage->GetSafeHwnd(), id); }
  std::string rx(int id) { return h_.DlgItemText(page_->m_pRxPage->GetSafeHwnd(), id); }

 private:
  ProgramHarness& h_;
  HWND frame_ = NULL;
  CPageStatisticsDlg* page_ = nullptr;
  std::atomic<bool> created_{false};
};

const int kTxValues[] = {IDC_STATS_TX_OK, IDC_STATS_TX_RETRIED, IDC_STATS_TX_NO_ACK, IDC_STATS_TX_RTS_OK,
                         IDC_STATS_TX_RTS_FAIL};
const int kRxValues[] = {IDC_STATS_RX_OK, IDC_STATS_RX_CRC, IDC_STATS_RX_DROPPED, IDC_STATS_RX_DUPLICATE};

std::size_t SetsOf(std::uint32_t oid) {
  std::size_t n = 0;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entriesFor(oid)) n += r.set ? 1 : 0;
  return n;
}

TEST(StatisticsPage, ShowsTheDriversCountersAndResetsThem) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    applyconfig_test::WriteConfig(kHome);
    applyconfig_test::Reapply(h);
    h.Advance(4000);

    StatisticsWindow w(h);
    ASSERT_TRUE(w.created());
    // The labels come from the strings; the row without retries stays hidden.
    EXPECT_EQ(h.DlgItemText(w.page()->m_pTxPage->GetSafeHwnd(), IDC_STATS_TX_NO_ACK_LABEL),
              "Frames Fail To Receive ACK After All Retries");
    EXPECT_FALSE(IsWindowVisible(w.page()->m_pTxPage->GetDlgItem(IDC_STATS_TX_NO_RETRY_LABEL)->GetSafeHwnd()));
    EXPECT_EQ(h.DlgItemText(w.page()->GetSafeHwnd(), IDC_STATS_RESET), "Reset Counter");

    h.Advance(2000);
    for (int id : kTxValues) EXPECT_GT(std::stoll(w.tx(id)), 0) << "transmit row " << id;
    for (int id : kRxValues) EXPECT_GT(std::stoll(w.rx(id)), 0) << "receive row " << id;
    const long long before = std::stoll(w.tx(IDC_STATS_TX_OK));
    // The hidden row is the successful frames less the retried ones.
    EXPECT_EQ(std::stoll(w.tx(IDC_STATS_TX_NO_RETRY)), before - std::stoll(w.tx(IDC_STATS_TX_RETRIED)));

    // The reset shows zeros at once, tells the driver and makes the link views start their
    // throughput afresh; the next tick shows what the driver counted since.
    CLinkStatusDlg* status = g_pHideDlg->m_pMainDlg->m_pStatusPage;
    status->m_dwPrevTxBytes = 12345;
    h.Send(w.page()->GetDlgItem(IDC_STATS_RESET)->GetSafeHwnd(), BM_CLICK);
    for (int id : kTxValues) EXPECT_EQ(w.tx(id), "0");
    for (int id : kRxValues) EXPECT_EQ(w.rx(id), "0");
    EXPECT_EQ(SetsOf(OID_VENDOR_RESET_COUNTERS | 0x00800000u), 1u);
    EXPECT_EQ(status->m_dwPrevTxBytes, 0u);
    h.Advance(2000);
    const long long after = std::stoll(w.tx(IDC_STATS_TX_OK));
    EXPECT_GT(after, 0);
    EXPECT_LT(after, before);

    // A reading that fails shows zeros until the next one succeeds.
    sim::Drivers::get().adapter()->faults().failNext(OID_VENDOR_STATISTICS, 1, ERROR_GEN_FAILURE);
    h.Advance(2000);
    EXPECT_EQ(w.tx(IDC_STATS_TX_OK), "0");
    EXPECT_EQ(w.rx(IDC_STATS_RX_OK), "0");
    h.Advance(2000);
    EXPECT_GT(std::stoll(w.tx(IDC_STATS_TX_OK)), after);

    // Hidden, the page reads nothing.
    h.Send(w.page()->GetSafeHwnd(), WM_SHOWWINDOW, FALSE, 0);
    const std::size_t readings = sim::Drivers::get().log().entriesFor(OID_VENDOR_STATISTICS).size();
    h.Advance(6000);
    EXPECT_EQ(sim::Drivers::get().log().entriesFor(OID_VENDOR_STATISTICS).size(), readings);
    h.Send(w.page()->GetSafeHwnd(), WM_SHOWWINDOW, TRUE, 0);

    shots::ShotScreen screen("");
    const plat::RgbaImage shot = screen.capture(h, w.page()->GetSafeHwnd(), {IDC_STATS_RESET});
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(shots::HasInk(shot, shots::ItemRect(w.page()->GetSafeHwnd(), IDC_STATS_RESET)));
    EXPECT_TRUE(plat::SavePng(shot, shots::ShotPath("statistics_page")));
    h.Stop();
  });
}

// Where each shown counter sits in the driver's statistics record, and how it is shown.
struct CounterRow {
  const char* name;
  bool transmit;  // the row's page
  int valueId;
  std::size_t offset;
  bool low32;  // "%u" of the low 32 bits instead of the whole signed 64-bit count
};

void PrintTo(const CounterRow& c, std::ostream* os) { *os << c.name; }

class StatisticsCounters : public ::testing::TestWithParam<CounterRow> {};

std::uint64_t CounterAt(const BYTE* record, std::size_t offset) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | record[offset + static_cast<std::size_t>(i)];
  return value;
}

// An adapter that has carried traffic for months: its counters have grown past what 32 bits
// hold, so each row shows a count of its own.
TEST_P(StatisticsCounters, EachRowShowsItsCounterOfTheDriversRecord) {
  const CounterRow c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["adapter"]["trafficCountedMs"] = 20000000000ll;
    ProgramHarness h(scenario);
    h.Start();
    h.Advance(6000);
    applyconfig_test::WriteConfig(kHome);
    applyconfig_test::Reapply(h);
    h.Advance(4000);
    StatisticsWindow w(h);
    ASSERT_TRUE(w.created());
    h.Advance(2000);

    // What the driver answers at this moment (the clock stands still between the two).
    BYTE record[200] = {};
    BOOL read = FALSE;
    testsupport::RunOnUi(h, [&] {
      ULONG returned = 0;
      read = QueryOid(OID_VENDOR_STATISTICS, record, 184, &returned);
    });
    ASSERT_TRUE(read);
    const std::uint64_t counted = CounterAt(record, c.offset);
    ASSERT_GT(counted, 0u);
    const std::string shown = c.transmit ? w.tx(c.valueId) : w.rx(c.valueId);
    if (c.low32) {
      ASSERT_GT(counted, 0xFFFFFFFFull) << "the count has outgrown 32 bits";
      EXPECT_EQ(shown, std::to_string(static_cast<std::uint32_t>(counted)));
    } else {
      EXPECT_EQ(shown, std::to_string(static_cast<long long>(counted)));
    }
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StatisticsCounters,
    ::testing::Values(CounterRow{"TransmittedSuccessfully", true, IDC_STATS_TX_OK, 8, false},
                      CounterRow{"NoAckAfterAllRetries", true, IDC_STATS_TX_NO_ACK, 24, false},
                      CounterRow{"TransmittedAfterRetries", true, IDC_STATS_TX_RETRIED, 32, false},
                      CounterRow{"RtsAnswered", true, IDC_STATS_TX_RTS_OK, 48, false},
                      CounterRow{"RtsUnanswered", true, IDC_STATS_TX_RTS_FAIL, 56, false},
                      CounterRow{"DuplicatesReceived", false, IDC_STATS_RX_DUPLICATE, 72, false},
                      CounterRow{"CrcErrors", false, IDC_STATS_RX_CRC, 96, false},
                      CounterRow{"ReceivedSuccessfully", false, IDC_STATS_RX_OK, 176, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
