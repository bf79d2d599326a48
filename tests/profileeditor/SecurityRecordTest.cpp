// The security record as the editors fill it from their tabs: which parts of the record each
// choice of authentication and encryption reaches, how WEP key texts become key rows, and
// that nothing lands past the record's fixed fields.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "controller/CoreGlobals.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/ProfileSecurityData.h"
#include "tests/support/CaseName.h"

namespace {

// The two tabs as the editors hold them once their controls are committed; no windows.
struct Tabs {
  CPageAuthEncryDlg security;
  CPage8021XDlg eap;
  // The EAP tab reaches its sub-pages through these pointers, so they must be set before the tab
  // is handed to FillProfileSecurity. "alice" and "corp" are the marks the fill test looks for in
  // the record's Eap part.
  Tabs() {
    eap.m_pNamePage = new CPageNamePasswordDlg;
    eap.m_pFastPage = new CPageEAPFastDlg;
    eap.m_pClientPage = new CPageClientCertificationDlg;
    eap.m_pServerPage = new CPageServerCertificationDlg;
    eap.m_pNamePage->Identity = "alice";
    eap.m_pNamePage->DomainName = "corp";
    eap.m_pNamePage->TunnelPassword = "tunnel-secret";
  }
};

// Compares with a newly constructed record instead of with zeros, so the answer stays right if the
// defaults change. Only the four-row key table and its lengths count; a changed CipherIndex does
// not.
bool WepUntouched(const _PROFILE_SECURITY_DATA& r) {
  const _PROFILE_SECURITY_DATA reset;
  return std::memcmp(r.KeyLength, reset.KeyLength, sizeof r.KeyLength) == 0 &&
         std::memcmp(r.Key, reset.Key, sizeof r.Key) == 0;
}

// The five values after the name are what the tabs are set to; the four flags say which parts of
// the record must then be filled. Each flag is checked in both directions, so a part that is
// filled without being chosen fails just as a missing one does.
struct FillCase {
  const char* name;
  int auth;
  int cipher;
  BOOL use8021x;
  BOOL infrastructure;
  int method;
  bool eapFilled;
  bool keysFilled;
  bool pskFilled;
  bool leapFilled;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure; without it the struct would be shown as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class SecurityFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(SecurityFill, ReachesOnlyThePartsOfTheChoice) {
  const FillCase c = GetParam();
  // The flag is a global, so it is set here and the cases do not depend on its earlier value.
  g_b8021xEnabled = TRUE;
  Tabs t;
  CPageAuthEncryDlg& s = t.security;
  s.AuthIndex = c.auth;
  s.CipherIndex = c.cipher;
  s.Use8021X = c.use8021x;
  s.Infrastructure = c.infrastructure;
  // The key, the pre-shared key and the LEAP pair are set in every case, also where the choice has
  // no use for them. A part that should stay out therefore has a value that could show up in the
  // record.
  s.KeyText[0] = "0a1b2c3d4e";
  s.Psk = "amber-lantern-42";
  s.LeapIdentity = "bob";
  s.LeapPassword = "leap-secret";
  t.eap.Method = c.method;
  _PROFILE_SECURITY_DATA r;
  FillProfileSecurity(r, s, t.eap);

  EXPECT_EQ(r.AuthIndex, static_cast<UINT>(c.auth));
  EXPECT_EQ(r.CipherIndex, static_cast<UINT>(c.cipher));
  EXPECT_EQ(r.Eap.Identity == "alice", c.eapFilled);
  EXPECT_EQ(r.Eap.DomainName == "corp", c.eapFilled);
  EXPECT_EQ(!WepUntouched(r), c.keysFilled);
  EXPECT_EQ(r.Psk == "amber-lantern-42", c.pskFilled);
  EXPECT_EQ(r.LeapUser == "bob" && r.LeapPassword == "leap-secret", c.leapFilled);
  // Where EAP is not reached, its part must still hold the constructor's defaults, since r was new
  // before the fill.
  if (!c.eapFilled) {
    EXPECT_EQ(r.Eap.PeapInner, kEapTypeMschapV2);
    EXPECT_EQ(r.Eap.TtlsInner, 3u);
    EXPECT_EQ(r.Eap.PasswordMode, 1u);
    EXPECT_EQ(r.Eap.ProvisionMode, 1u);
  }
}

// Neighbouring cases differ in what decides the outcome. Open with WEP and 802.1X keeps no WEP
// keys with method 0 but keeps them with method 4, next to the EAP data. The ad hoc WPA case asks
// for 802.1X and gets no EAP, because infrastructure is 0. LEAP needs infrastructure too: with 0
// its user and password stay empty.
INSTANTIATE_TEST_SUITE_P(
    Choices, SecurityFill,
    ::testing::Values(
        FillCase{"Wpa2Psk", 6, 3, 0, 1, 0, false, false, true, false},
        FillCase{"Wpa2InfrastructureUsesEap", 5, 3, 1, 1, 0, true, false, true, false},
        FillCase{"WpaAdhocHasNoEap", 3, 3, 1, 0, 0, false, false, true, false},
        FillCase{"OpenWepWithPeapKeepsNoKeys", 0, 1, 1, 1, 0, true, false, false, false},
        FillCase{"OpenWepWithMd5KeepsBoth", 0, 1, 1, 1, 4, true, true, false, false},
        FillCase{"SharedWep", 1, 1, 0, 1, 0, false, true, false, false},
        FillCase{"OpenNone", 0, 0, 0, 1, 0, false, false, false, false},
        FillCase{"LeapInfrastructure", 2, 1, 0, 1, 0, false, false, false, true},
        FillCase{"LeapAdhocLeavesLeapEmpty", 2, 1, 0, 0, 0, false, false, false, false}),
    testsupport::PrintedCaseName());

// In the cases below, format 0 reads the text as hex digits and format 1 takes its characters as
// the key bytes.
struct KeyCase {
  const char* name;
  std::string text;
  int format;
  UINT length;
  std::vector<BYTE> bytes;  // the row's first length + 1 bytes
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WepKeyRow : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WepKeyRow, HoldsTheKeyBytesAndAZeroWithinTheRow) {
  const KeyCase c = GetParam();
  _PROFILE_SECURITY_DATA r;
  // Filling both rows with 0xEE first makes each write visible: a zero found after the key was put
  // there by FillWepKeyRow and was not there before.
  std::memset(r.Key[1], 0xEE, sizeof r.Key[1]);
  std::memset(r.Key[2], 0xEE, sizeof r.Key[2]);
  FillWepKeyRow(r, 1, c.text.c_str(), c.format);
  EXPECT_EQ(r.KeyLength[1], c.length);
  // The size of the expected list decides how much of the row is compared. A five-byte key checks
  // six bytes, while the empty text checks fourteen, to show that the old contents are cleared and
  // not just the first byte.
  EXPECT_EQ(std::vector<BYTE>(r.Key[1], r.Key[1] + c.bytes.size()), c.bytes);
  // Row 2 follows row 1 directly in memory, so a write running past the end of row 1 would change
  // this byte first.
  EXPECT_EQ(r.Key[2][0], 0xEE) << "the next row is never written";
}

// Two hex digits make one byte, so eleven digits give five bytes and the odd digit is dropped.
// Thirty digits would give fifteen bytes and sixteen characters sixteen; both are cut to thirteen,
// with the zero at index 13.
INSTANTIATE_TEST_SUITE_P(
    Texts, WepKeyRow,
    ::testing::Values(
        KeyCase{"TenHexDigits", "0a1b2c3d4e", 0, 5, {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0}},
        KeyCase{"ElevenHexDigitsDropTheLast", "0a1b2c3d4e5", 0, 5, {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0}},
        KeyCase{"FiveAsciiCharacters", "abcde", 1, 5, {'a', 'b', 'c', 'd', 'e', 0}},
        KeyCase{"EmptyZeroesTheRow", "", 0, 0, std::vector<BYTE>(14, 0)},
        KeyCase{"ThirtyHexDigitsAreCutToThirteenBytes", "000102030405060708090a0b0c0d0e", 0, 13,
                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}},
        KeyCase{"SixteenAsciiCharactersAreCutToThirteen", "ABCDEFGHIJKLMNOP", 1, 13,
                {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 0}}),
    testsupport::PrintedCaseName());

TEST(SecurityRecord, ResetEmptiesEveryTextAndRestoresTheEapDefaults) {
  _PROFILE_SECURITY_DATA r;
  r.Eap.DomainName = "corp";
  r.Eap.Identity = "alice";
  r.Psk = "secret-passphrase";
  r.LeapPassword = "x";
  // GTC differs from the default, so the check below can tell a restored MSCHAPv2 from a value
  // that was left alone.
  r.Eap.PeapInner = kEapTypeGtc;
  r.ClientCertLength = 20;
  r.Key[3][0] = 7;
  ResetProfileSecurity(r);
  EXPECT_TRUE(r.Eap.DomainName.IsEmpty());
  EXPECT_TRUE(r.Eap.Identity.IsEmpty());
  EXPECT_TRUE(r.Psk.IsEmpty());
  EXPECT_TRUE(r.LeapPassword.IsEmpty());
  EXPECT_EQ(r.Eap.PeapInner, kEapTypeMschapV2);
  EXPECT_EQ(r.Eap.FastInner, kEapTypeMschapV2);
  EXPECT_EQ(r.Eap.TtlsInner, 3u);
  EXPECT_EQ(r.Eap.PasswordMode, 1u);
  EXPECT_EQ(r.Eap.ProvisionMode, 1u);
  EXPECT_EQ(r.ClientCertLength, 0u);
  EXPECT_EQ(r.Key[3][0], 0);
}

TEST(SecurityRecord, ACertificateHashLongerThanTheFieldIsCutAtIt) {
  _PROFILE_SECURITY_DATA r;
  std::vector<BYTE> hash(200, 0x5A);
  // The hash offers 200 bytes and 150 are stored, so index 149 is the last one written. The return
  // value is the stored count, which a caller needs for the length field.
  EXPECT_EQ(StoreCertHash(r.ClientCert, hash.data(), static_cast<DWORD>(hash.size())), 150u);
  EXPECT_EQ(r.ClientCert[149], 0x5A);
  EXPECT_EQ(r.ClientCertLength, 0u) << "the length is the caller's to keep";
  // A null source stores nothing and returns 0, whatever length comes with it.
  EXPECT_EQ(StoreCertHash(r.ServerCert, nullptr, 20), 0u);
}

}  // namespace
