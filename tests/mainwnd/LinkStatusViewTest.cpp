// The Status page's link view in the running program: its signal bars follow the network the
// adapter is joined to and that network's signal; the bars' texts, colours and places; the
// HT details and signal-to-noise figures with the noise worked out from them; the Extra Info
// texts; and the throughput, measured against the bytes the simulated link carried.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/gdi/Screenshot.h"
#include "platform/kits/CProgressCtrlX.h"
#include "sim/core/Clock.h"
#include "sim/driver/Drivers.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/JoinOpenNetwork.h"
#include "tests/support/OpenProfileXml.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// A COLORREF keeps red in its lowest byte and blue in its third, so 0x0000FF is red and the yellow
// 0x32E6FA is red 250, green 230, blue 50.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kYellow = 0x32E6FA;
constexpr COLORREF kGreen = 0x00FF00;

// Null until the program has created its dialogs. Page and the helpers built on it do not check
// for that, so they may be used only after the harness has started.
CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }
CLinkStatusDlg* Page() { return Main()->m_pStatusPage; }
HWND PageWnd() { return Page()->GetSafeHwnd(); }

// The cast gives null if the control is not of this class, and BarText would then dereference
// null.
CProgressCtrlX* Bar(int id) { return dynamic_cast<CProgressCtrlX*>(Page()->GetDlgItem(id)); }
std::string BarText(int id) { return std::string(Bar(id)->GetDisplayText()); }

// The network gets its signal from the scenario; `extra` adds the networks a case needs.
nlohmann::json Machine(int antennas = 2) {
  nlohmann::json scenario = testsupport::DefaultScenario();
  scenario["world"]["networks"].push_back({{"id", "far"}, {"ssid", "Far-Away"}, {"bssid", "00-21-5A-40-0B-01"},
                                           {"channel", 6}, {"signal", -80}, {"ht", {{"streams", 2}}}});
  nlohmann::json list = nlohmann::json::array();
  // The entries lie 5 dB apart, -48 and -53 for two antennas. Their number decides how many signal
  // bars the page shows; on a joined network the tests below expect the two bars 3 dB apart
  // instead.
  for (int i = 0; i < antennas; ++i) list.push_back({{"rssi", -48 - 5 * i}});
  scenario["adapter"]["antennas"] = list;
  return scenario;
}

// Brings the program to the state the tests assume: settled, and showing signals in dBm, which the
// texts built by Dbm depend on. A failed assertion leaves only this helper, not the calling test.
void Start(ProgramHarness& h) {
  h.Start();
  h.Advance(6000);
  // Signal in dBm, as the Network page's box sets it for every view.
  CPageSiteSurveyDlg* survey = Main()->GetSiteSurveyPage();
  h.Send(survey->GetDlgItem(IDC_SURVEY_SHOW_DBM)->GetSafeHwnd(), BM_CLICK);
  // The click flips the box, so this also catches a start with dBm already on, which the click
  // would have turned off.
  ASSERT_TRUE(g_bShowDbm);
}

// The settle time lets the page's timer tick and its bars reach their readings before anything is
// compared.
void ShowStatus(ProgramHarness& h, sim::Millis settle = 4000) {
  h.Send(Main()->GetStatusBarButton()->GetSafeHwnd(), BM_CLICK);
  h.Advance(settle);
  ASSERT_TRUE(Page()->IsWindowVisible());
}

std::string Dbm(int bar, int dbm) { return "Signal Strength " + std::to_string(bar) + " >> " + std::to_string(dbm) + " dBm"; }

struct LinkRecordCounters {
  std::uint32_t tx = 0, rx = 0;
};
// Asks the simulated adapter directly, without going through the page, for the 20-byte record that
// holds the transmit count at offset 8 and the receive count at offset 12. The tests use it as the
// reference for what the page shows.
LinkRecordCounters Counters() {
  std::vector<std::uint8_t> record(20, 0);
  std::uint32_t returned = 0;
  EXPECT_EQ(sim::Drivers::get().adapter()->request(0xFF0C0009, record, returned), 0u);
  LinkRecordCounters c;
  std::memcpy(&c.tx, record.data() + 8, 4);
  std::memcpy(&c.rx, record.data() + 12, 4);
  return c;
}

std::string Throughput(std::uint32_t bytesPerTick) {
  // A tick spans two seconds, so bytes * 8 / 2 is bits per second, which equals bytes / 250 in
  // kilobits. 512 bytes give 2.048 Kbps, and from 250000 bytes on the text changes to Mbps.
  const double mbps = bytesPerTick / 250.0 / 1000.0;
  char text[32];
  if (mbps >= 1) {
    std::snprintf(text, sizeof text, "%.3f Mbps", mbps);
  } else {
    std::snprintf(text, sizeof text, "%.3f Kbps", mbps * 1000);
  }
  return text;
}

TEST(LinkStatusView, SignalBarsFollowTheNetworkJoinedAndItsSignal) {
  RunInFreshProcess([] {
    nlohmann::json scenario = Machine();
    scenario["timeline"] = nlohmann::json::array({{{"at", 40000}, {"event", "signal"}, {"ap", "cafe"}, {"value", -60}}});
    ProgramHarness h(scenario);
    Start(h);
    ShowStatus(h);
    testsupport::JoinOpenNetwork(h, "Bramble Cafe");  // -74 dBm
    h.Advance(4000);
    EXPECT_EQ(BarText(IDC_LINK_SIGNAL1_BAR), Dbm(1, -74));
    EXPECT_EQ(BarText(IDC_LINK_SIGNAL2_BAR), Dbm(2, -77)) << "the second antenna a few dB below";
    // Kept to compare with the position after the signal has risen from -74 to -60 dBm.
    const int quality = Bar(IDC_LINK_QUALITY_BAR)->GetPos();

    // The timeline counts from the machine's start, so the step is worked out from the current
    // tick and ends at 42000, whatever the earlier steps took. The next 4000 ms let the bars
    // settle on the new signal.
    h.Advance(40000 - sim::Clock::get().tick() + 2000);  // past the network's signal change
    h.Advance(4000);
    EXPECT_EQ(BarText(IDC_LINK_SIGNAL1_BAR), Dbm(1, -60));
    EXPECT_EQ(BarText(IDC_LINK_SIGNAL2_BAR), Dbm(2, -63));
    EXPECT_GT(Bar(IDC_LINK_QUALITY_BAR)->GetPos(), quality) << "the link quality follows the signal too";

    applyconfig_test::WriteConfig({{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                                   {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}});
    applyconfig_test::Reapply(h);
    h.Advance(8000);
    // A result of 0 from rfind with start 0 means that the text begins with this name; what
    // follows the arrow is left open.
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_STATUS).rfind("Lindqvist-Home <--> ", 0), 0u);
    EXPECT_EQ(BarText(IDC_LINK_SIGNAL1_BAR), Dbm(1, -48));
    EXPECT_EQ(BarText(IDC_LINK_SIGNAL2_BAR), Dbm(2, -51));
    h.Stop();
  });
}

// The bar's pixels along one row inside its sunken edge: the filled part is drawn in the
// bar's gradient, which runs from the bar's colour through a pale blue and back (moving with
// the bar's animation); the rest in the background.
struct BarPixels {
  int filled = 0;         // columns that are not the background
  COLORREF nearest = 0;   // of red, yellow and green, the one the filled part comes closest to
};
// Adds up the differences of the three colour channels, from 0 for equal colours to 765 for black
// against white. Yellow and green here are 250 + 25 + 50 = 325 apart.
int Distance(COLORREF a, COLORREF b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return d;
}
BarPixels ReadBar(int id) {
  const plat::RgbaImage image = plat::CaptureClient(Bar(id)->GetSafeHwnd());
  BarPixels p;
  if (image.empty()) return p;
  // Sampled near the right end, so the bar must not be filled that far, or its own colour would be
  // taken for the background.
  const COLORREF background = image.pixel(image.width - 2, 2);
  // Larger than any possible distance, so the first column always sets a nearest colour.
  int best = 1 << 30;
  for (int x = 1; x < image.width - 1; ++x) {
    const COLORREF c = image.pixel(x, 2);
    // Counting ends at the first background pixel, so filled is the length of the unbroken run
    // from the left.
    if (c == background) break;
    ++p.filled;
    for (COLORREF candidate : {kRed, kYellow, kGreen}) {
      // The best match is kept over all columns, because in the middle of the gradient the pale
      // blue hides the bar's own colour. One column close to the pure colour is enough to decide.
      if (Distance(c, candidate) < best) {
        best = Distance(c, candidate);
        p.nearest = candidate;
      }
    }
  }
  return p;
}

struct BarCase {
  int dbm;
  COLORREF colour;
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << "minus " << -c.dbm << " dBm"; }

class LinkStatusSignalBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(LinkStatusSignalBar, ShowsTheReadingInItsColourAndLength) {
  // Copied, and captured by value, so the body has its own case to work on in the other process.
  const BarCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = Machine();
    scenario["world"]["networks"].push_back({{"id", "probe"}, {"ssid", "Probe"}, {"bssid", "00-21-5A-40-0C-01"},
                                             {"channel", 1}, {"signal", c.dbm}});
    ProgramHarness h(scenario);
    Start(h);
    testsupport::JoinOpenNetwork(h, "Probe");
    ShowStatus(h, 6000);
    CProgressCtrlX* bar = Bar(IDC_LINK_SIGNAL1_BAR);
    EXPECT_EQ(BarText(IDC_LINK_SIGNAL1_BAR), Dbm(1, c.dbm));
    const int percent = std::min(100, RssiToPercent(c.dbm));
    EXPECT_EQ(bar->GetPos(), percent) << "a steady signal settles where it reads";
    EXPECT_EQ(bar->GetGradientColors(), (std::vector<COLORREF>{c.colour, 0xF0CAA6, c.colour}));
    const BarPixels pixels = ReadBar(IDC_LINK_SIGNAL1_BAR);
    RECT client{};
    ::GetClientRect(bar->GetSafeHwnd(), &client);
    // Leaves out one pixel of edge on either side, the same columns that ReadBar walks over.
    const int inner = client.right - client.left - 2;
    // The division drops the fraction, and the drawing may round differently, so one pixel of
    // difference is allowed.
    EXPECT_NEAR(pixels.filled, inner * percent / 100, 1) << "filled to the position";
    EXPECT_EQ(pixels.nearest, c.colour) << "drawn in the bar's colour";
    h.Stop();
  });
}

// Either side of the two thresholds, 35 % and 70 %.
INSTANTIATE_TEST_SUITE_P(Thresholds, LinkStatusSignalBar,
                         ::testing::Values(BarCase{-62, kGreen}, BarCase{-63, kYellow}, BarCase{-75, kYellow},
                                           BarCase{-76, kRed}),
                         [](const auto& info) { return "Minus" + std::to_string(-info.param.dbm); });

struct LayoutCase {
  const char* name;
  int antennas;
  bool second, third;
  int noisePlace;  // the bar whose place the noise bar takes
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LinkStatusLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LinkStatusLayout, ShowsABarPerAntennaAndTheNoiseAfterThem) {
  const LayoutCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(Machine(c.antennas));
    Start(h);
    testsupport::JoinOpenNetwork(h, "Bramble Cafe");
    ShowStatus(h);
    EXPECT_TRUE(Bar(IDC_LINK_SIGNAL1_BAR)->IsWindowVisible());
    // The comparison with FALSE turns the BOOL into a bool, so any nonzero answer counts as
    // visible.
    EXPECT_EQ(Bar(IDC_LINK_SIGNAL2_BAR)->IsWindowVisible() != FALSE, c.second);
    EXPECT_EQ(Bar(IDC_LINK_SIGNAL3_BAR)->IsWindowVisible() != FALSE, c.third);
    EXPECT_TRUE(Bar(IDC_LINK_NOISE_BAR)->IsWindowVisible());
    RECT noise{}, place{};
    ::GetWindowRect(Bar(IDC_LINK_NOISE_BAR)->GetSafeHwnd(), &noise);
    ::GetWindowRect(Bar(c.noisePlace)->GetSafeHwnd(), &place);
    // Only the top left corner is compared, which is enough to tell the bars' places apart.
    EXPECT_EQ(noise.top, place.top);
    EXPECT_EQ(noise.left, place.left);
    if (!c.second) {
      EXPECT_EQ(BarText(IDC_LINK_SIGNAL2_BAR), "Signal Strength2 >>") << "an antenna the adapter does not have";
    }
    h.Stop();
  });
}

// The noise bar moves up to the first free place: that of the second signal bar with one antenna,
// of the third with two.
INSTANTIATE_TEST_SUITE_P(Antennas, LinkStatusLayout,
                         ::testing::Values(LayoutCase{"One", 1, false, false, IDC_LINK_SIGNAL2_BAR},
                                           LayoutCase{"Two", 2, true, false, IDC_LINK_SIGNAL3_BAR}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkStatusView, HtDetailsAndTheNoiseFromTheSignalToNoiseRead) {
  RunInFreshProcess([] {
    nlohmann::json scenario = Machine();
    // The second antenna hears nothing above the floor: the driver's "not measured" 44.
    scenario["timeline"] = nlohmann::json::array({{{"at", 1000}, {"event", "rssi"}, {"antenna", 1}, {"value", -97}}});
    ProgramHarness h(scenario);
    Start(h);
    testsupport::JoinOpenNetwork(h, "Far-Away");  // -80 dBm, two streams at 20 MHz
    ShowStatus(h);
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_HT_BW), "20");
    // 15 is the highest rate index for two streams in 802.11n, where 0 to 7 use one stream and 8
    // to 15 use two.
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_HT_MCS), "15");
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_HT_STBC), "none");
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_HT_SNR0), "15");  // -80 over a -95 floor
    // The unmeasured 44 is shown as n/a. It cannot disturb the noise below either, since the
    // smaller of 15 and 44 is taken: -80 - 15 = -95.
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_HT_SNR1), "n/a");
    // A signal below -70 dBm: noise = strongest reading - the smaller signal-to-noise read.
    EXPECT_EQ(BarText(IDC_LINK_NOISE_BAR), "Noise Strength >> -95 dBm");
    // Integer arithmetic: 5 * 10 / 3 is 50 / 3, cut to 16.
    EXPECT_EQ(Bar(IDC_LINK_NOISE_BAR)->GetPos(), 16);  // (-95 + 100) * 10 / 3
    EXPECT_EQ(Bar(IDC_LINK_NOISE_BAR)->GetGradientColors().front(), kGreen);
    h.Stop();
  });
}

struct ExtraInfoCase {
  std::uint32_t code;
  const char* text;
};
void PrintTo(const ExtraInfoCase& c, std::ostream* os) { *os << "code " << c.code; }

class LinkStatusExtraInfo : public ::testing::TestWithParam<ExtraInfoCase> {};

TEST_P(LinkStatusExtraInfo, NamesTheDriversLinkCodeAndTheTransmitPower) {
  const ExtraInfoCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(Machine());
    Start(h);
    testsupport::JoinOpenNetwork(h, "Bramble Cafe");
    // Set after the join and before the page is shown, so the page is opened with the code and
    // power already in place.
    sim::Drivers::get().adapter()->update([&c](sim::AdapterState& s) {
      s.linkState = c.code;
      s.station.txPower = 60;
    });
    ShowStatus(h);
    // The blank before the bracket is there even when the code has no text, so code 11 gives just
    // " [TxPower:60%]".
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_EXTRA_INFO), std::string(c.text) + " [TxPower:60%]");
    h.Stop();
  });
}

// The texts are compared letter for letter, so a change of wording in the program has to be made
// here too.
INSTANTIATE_TEST_SUITE_P(Codes, LinkStatusExtraInfo,
                         ::testing::Values(ExtraInfoCase{0, "Link is Up"}, ExtraInfoCase{3, "Software radio off"},
                                           ExtraInfoCase{4, "Open authentication fail"},
                                           ExtraInfoCase{7, "Deauthencation because MIC failure"},
                                           ExtraInfoCase{10, "EAP succeed"}, ExtraInfoCase{11, ""}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

struct TxPowerCase {
  std::uint32_t power;
  const char* text;
};
void PrintTo(const TxPowerCase& c, std::ostream* os) { *os << "power " << c.power; }

class LinkStatusTxPower : public ::testing::TestWithParam<TxPowerCase> {};

TEST_P(LinkStatusTxPower, EndsTheExtraInfo) {
  const TxPowerCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(Machine());
    Start(h);
    testsupport::JoinOpenNetwork(h, "Bramble Cafe");
    sim::Drivers::get().adapter()->update([&c](sim::AdapterState& s) { s.station.txPower = c.power; });
    ShowStatus(h);
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_EXTRA_INFO), std::string("Link is Up [TxPower:") + c.text + "]");
    h.Stop();
  });
}

// 6 and 7 are the two sides of the step from "Lowest" to a percentage, and the largest 32-bit
// value reads as full power. Test names must be unique, and the remainder by 1000 keeps these so:
// 0xFFFFFFFF becomes Power295.
INSTANTIATE_TEST_SUITE_P(Powers, LinkStatusTxPower,
                         ::testing::Values(TxPowerCase{100, "100%"}, TxPowerCase{0xFFFFFFFFu, "100%"},
                                           TxPowerCase{6, "Lowest"}, TxPowerCase{0, "Lowest"},
                                           TxPowerCase{7, "7%"}),
                         [](const auto& info) { return "Power" + std::to_string(info.param.power % 1000); });

// The link is up before the program starts, so the page's first tick comes within a sample
// gap of the machine's own start, while the counters already hold what the link carried: that
// tick too only takes the counters.
TEST(LinkStatusView, AFirstTickSoonAfterTheMachineStartsShowsNoThroughput) {
  RunInFreshProcess([] {
    nlohmann::json scenario = Machine();
    // Short steps bring the link up within the 500 ms given to the join below, before the program
    // starts.
    scenario["world"]["service"]["connectStepMs"] = 20;
    ProgramHarness h(scenario);
    testsupport::JoinOpenNetwork(h, "Bramble Cafe", 500);
    h.Start();
    // Clicked directly, because Start and ShowStatus would advance the clock by 10 seconds and the
    // first tick would no longer be an early one.
    h.Send(Main()->GetStatusBarButton()->GetSafeHwnd(), BM_CLICK);
    h.Advance(2000);
    ASSERT_LE(sim::Clock::get().tick(), 4000) << "the first tick must come well before a long gap";
    // Without traffic the empty fields below would prove nothing.
    ASSERT_GT(Counters().rx, 0u) << "the link has carried traffic";
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_TX_THROUGHPUT), "");
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_RX_THROUGHPUT), "");
    h.Stop();
  });
}

TEST(LinkStatusView, ThroughputIsWhatTheLinkCarriedSinceTheLastTick) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    Start(h);
    testsupport::JoinOpenNetwork(h, "Bramble Cafe");
    // The page has not been shown yet: its first tick only takes the counters.
    h.Send(Main()->GetStatusBarButton()->GetSafeHwnd(), BM_CLICK);
    h.Advance(2000);
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_TX_THROUGHPUT), "");
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_RX_THROUGHPUT), "");
    // Read right after one tick and again 2000 ms later, right after the next, so the difference
    // covers the same span as the page's own two samples.
    const LinkRecordCounters before = Counters();
    h.Advance(2000);
    const LinkRecordCounters after = Counters();
    ASSERT_GT(after.rx - before.rx, 0u);
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_TX_THROUGHPUT), Throughput(after.tx - before.tx));
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_RX_THROUGHPUT), Throughput(after.rx - before.rx));

    // The transmit counter wraps: 0xFFFFFF00 at one tick, 0x100 at the next is 512 bytes.
    auto driver = sim::Drivers::get().adapter();
    // The simulated link is taken to carry the same amount in each tick. The base can then be
    // shifted ahead of time so that the next tick lands on a chosen count, and the assertions on
    // Counters confirm that it did.
    const std::uint32_t perTick = after.tx - before.tx;
    driver->update([&](sim::AdapterState& s) { s.txBytesBase += 0xFFFFFF00u - (after.tx + perTick); });
    h.Advance(2000);
    ASSERT_EQ(Counters().tx, 0xFFFFFF00u);
    // The 32-bit arithmetic wraps on purpose: from 0xFFFFFF00, this shift plus one tick's traffic
    // ends at 0x100.
    driver->update([&](sim::AdapterState& s) { s.txBytesBase += 0x100u - (0xFFFFFF00u + perTick); });
    h.Advance(2000);
    ASSERT_EQ(Counters().tx, 0x100u);
    // 0x100 - 0xFFFFFF00 is 0x200 in unsigned 32-bit arithmetic, so the page has to subtract in
    // that width to arrive at 512 bytes and 2.048 Kbps.
    EXPECT_EQ(h.DlgItemText(PageWnd(), IDC_LINK_TX_THROUGHPUT), "2.048 Kbps");
    h.Stop();
  });
}

}  // namespace
