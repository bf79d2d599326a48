// The inner methods of an 802.1X profile as the editor stores them: a stored profile edited
// from the Profile page, its inner method chosen on the 8021X tab, saved with OK; the file
// then holds the EAP type of that choice ("TunnelProtocol" for PEAP and TTLS,
// "ProvisioningTunnel" for the EAP-FAST provisioning tunnel).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "controller/CoreGlobals.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "res/resource.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// A WPA2 profile with 802.1X credentials; the method and its inner method come with each case.
const Values kCorp = {{"SSID", "Meridian-Corp"}, {"NetworkType", "1"}, {"AuthMode", "6"}, {"CipherMode", "6"},
                      {"Use8021X", "1"},         {"ID", "m.okafor"},   {"TunnelID", "m.okafor"}};

struct InnerCase {
  const char* name;
  Values stored;  // the method and the inner method the profile brings
  UINT command;   // the 8021X tab's choice; 0 for none
  const char* key;
  const char* saved;
};

void PrintTo(const InnerCase& c, std::ostream* os) { *os << c.name; }

class InnerMethod : public ::testing::TestWithParam<InnerCase> {};

TEST_P(InnerMethod, IsStoredAsTheEapTypeOfTheChoice) {
  const InnerCase c = GetParam();
  RunInFreshProcess([&c] {
    ProgramHarness h(Machine());
    h.Start();
    auto write = [](const Values& values) {
      for (const auto& [key, value] : values) {
        const CString stored = IsProfileSecretKey(key.c_str()) ? ProtectProfileValue(value.c_str()) : CString(value.c_str());
        WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, "Corp", key.c_str(), stored);
      }
    };
    write(kCorp);
    write({{"TunnelPassword", "Quartz!Harbor7"}, {"Password", "Quartz!Harbor7"}});
    write(c.stored);
    OpenEdit(h, "Corp");
    Click(h, Editor()->m_pBtn8021X);
    if (c.command != 0) Command(h, Eap(), c.command);
    PressOk(h, Editor());
    EXPECT_EQ(TakeMessage(h), std::nullopt);
    EXPECT_EQ(g_nEditorResult, 1);
    EXPECT_EQ(Value("Corp", c.key), c.saved);
    h.Stop();
  });
}

// PEAP's inner choices 0, 1, 2 are the EAP types 26, 13, 6; a TTLS choice is stored as the
// choice + 1; the EAP-FAST provisioning tunnel keeps the EAP type of the page's tunnel choice.
const InnerCase kInner[] = {
    {"PeapMschapV2", {{"AuthenProtocol", "0"}, {"TunnelProtocol", "13"}}, ID_TUNNEL_MSCHAPV2, "TunnelProtocol", "26"},
    {"PeapTls", {{"AuthenProtocol", "0"}}, ID_TUNNEL_TLS, "TunnelProtocol", "13"},
    {"PeapTokenCard", {{"AuthenProtocol", "0"}}, ID_TUNNEL_GTC, "TunnelProtocol", "6"},
    {"TtlsChap", {{"AuthenProtocol", "2"}, {"TunnelProtocol", "4"}}, ID_TTLS_CHAP, "TunnelProtocol", "1"},
    {"TtlsMschap", {{"AuthenProtocol", "2"}}, ID_TTLS_MSCHAP, "TunnelProtocol", "2"},
    {"TtlsPap", {{"AuthenProtocol", "2"}}, ID_TTLS_PAP, "TunnelProtocol", "4"},
    {"TtlsEapMd5", {{"AuthenProtocol", "2"}}, ID_TTLS_EAP_MD5, "TunnelProtocol", "5"},
    {"FastOverTls", {{"AuthenProtocol", "3"}, {"ProvisioningTunnel", "13"}}, 0, "ProvisioningTunnel", "13"},
    {"FastOverTokenCard", {{"AuthenProtocol", "3"}, {"ProvisioningTunnel", "6"}}, 0, "ProvisioningTunnel", "6"},
    {"FastOverMschapV2", {{"AuthenProtocol", "3"}, {"ProvisioningTunnel", "26"}}, 0, "ProvisioningTunnel", "26"},
};

INSTANTIATE_TEST_SUITE_P(Choices, InnerMethod, ::testing::ValuesIn(kInner), testsupport::PrintedCaseName());

}  // namespace
