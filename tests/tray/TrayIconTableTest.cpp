// The tray's picture and tooltip for a state, from the signal and the SSID.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "controller/ControllerIds.h"
#include "controller/DialogHelpers.h"
#include "controller/TrayIconTable.h"
#include "tests/support/CaseName.h"

namespace {

// One reading in dBm with the WEP error flag and the icon expected for it. The test turns the dBm
// value into a percentage first, so a row covers both the conversion and the choice of icon.
struct SignalCase {
  int dbm;
  BOOL wepError;
  UINT icon;
};

// The minus sign is written as a word and the value negated, so -50 prints as "minus 50 dBm". The
// suffix keeps the two -50 rows apart, which differ only in the error flag.
void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << "minus " << -c.dbm << " dBm" << (c.wepError ? " WEP error" : "");
}

class SignalIcon : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalIcon, FollowsTheThresholds) {
  const SignalCase c = GetParam();
  EXPECT_EQ(SignalTrayIcon(RssiToPercent(c.dbm), c.wepError), c.icon) << c.dbm << " dBm";
}

// The WEP error rows take the strongest and the weakest reading of the table: both give 162, so
// the error outranks the signal.
INSTANTIATE_TEST_SUITE_P(Table, SignalIcon,
                         ::testing::Values(SignalCase{-50, FALSE, 131},  // 100 %
                                           SignalCase{-60, FALSE, 131},  // 76 %
                                           SignalCase{-68, FALSE, 159},  // 55 %
                                           SignalCase{-70, FALSE, 159},  // 50 %
                                           SignalCase{-74, FALSE, 160},  // 39 %
                                           SignalCase{-75, FALSE, 160},  // 37 %
                                           SignalCase{-80, FALSE, 160},  // 24 %
                                           SignalCase{-50, TRUE, 162},
                                           SignalCase{-95, TRUE, 162}),
    testsupport::PrintedCaseName());

// Both bounds are exclusive: 71 is still 131 but 70 falls to 159, and 41 is still 159 but 40 falls
// to 160. Changing either comparison to "at least" breaks a line here.
TEST(SignalIcon, ThresholdsSitOnSeventyAndFortyPercent) {
  EXPECT_EQ(SignalTrayIcon(71, FALSE), 131u);
  EXPECT_EQ(SignalTrayIcon(70, FALSE), 159u);
  EXPECT_EQ(SignalTrayIcon(41, FALSE), 159u);
  EXPECT_EQ(SignalTrayIcon(40, FALSE), 160u);
}

struct TipCase {
  UINT icon;
  const char* ssid;
  const char* tip;
};

// PrintToString puts the SSID in quotes, so the row with an empty one stays readable.
void PrintTo(const TipCase& c, std::ostream* os) {
  *os << "icon " << c.icon << " SSID " << ::testing::PrintToString(c.ssid);
}

class TrayTooltip : public ::testing::TestWithParam<TipCase> {};

TEST_P(TrayTooltip, ShowsTheStateAndTheSsidAsWritten) {
  const TipCase c = GetParam();
  const std::string ssid = c.ssid;
  // The SSID goes in as bytes and a length, without its terminator.
  CString tip = BuildTrayTooltip(c.icon, reinterpret_cast<const BYTE*>(ssid.data()),
                                 static_cast<ULONG>(ssid.size()));
  EXPECT_EQ(std::string(tip), c.tip);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrayTooltip,
    ::testing::Values(
        TipCase{131, "Home", "Velmora Wireless 11n USB Adapter\nStatus : Good (Home)"},
        TipCase{159, "Home", "Velmora Wireless 11n USB Adapter\nstatus : Normal (Home)"},
        TipCase{160, "Home", "Velmora Wireless 11n USB Adapter\nStatus : Weak (Home)"},
        TipCase{162, "Home", "Velmora Wireless 11n USB Adapter\nStatus : WEP Error"},
        TipCase{132, "Home", "Velmora Wireless 11n USB Adapter\nDisconnected"},
        TipCase{161, "", "Velmora Wireless 11n USB Adapter\nNot exist"},
        // Never a format: "%s" and "%n" in an SSID are shown as they are.
        TipCase{131, "50%s %n %d", "Velmora Wireless 11n USB Adapter\nStatus : Good (50%s %n %d)"},
        TipCase{160, "", "Velmora Wireless 11n USB Adapter\nStatus : Weak ()"}),
    testsupport::PrintedCaseName());

// A length of 3 shows only ABC of the six letters.
TEST(TrayTooltipLimits, TheSsidIsItsLengthOfBytesAtMostThirtyTwo) {
  const BYTE ssid[40] = {'A', 'B', 'C', 'D', 'E', 'F'};
  EXPECT_EQ(std::string(BuildTrayTooltip(131, ssid, 3)),
            "Velmora Wireless 11n USB Adapter\nStatus : Good (ABC)");
  BYTE longSsid[40];
  // All 40 bytes are filled, so no zero byte ends the SSID early: only the limit of 32 can cut it.
  memset(longSsid, 'x', sizeof longSsid);
  CString tip = BuildTrayTooltip(131, longSsid, sizeof longSsid);
  EXPECT_EQ(std::string(tip), "Velmora Wireless 11n USB Adapter\nStatus : Good (" +
                                  std::string(32, 'x') + ")");
  EXPECT_LE(tip.GetLength(), kTrayTipMax);
  // An icon number outside the table gives an empty text, not a tooltip with the adapter's name
  // alone.
  EXPECT_TRUE(BuildTrayTooltip(999, ssid, 3).IsEmpty());
}

}  // namespace
