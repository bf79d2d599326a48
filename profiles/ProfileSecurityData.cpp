/*
 * Gathers the choices of the two tabs into one flat security record. FillProfileSecurity is the
 * way in: it copies the plain selections, calls FillEap when UsesEap finds 802.1X in force, and
 * then decides whether the WEP rows and the pre-shared key apply. Fields that do not apply keep
 * what the record held before, so a caller that wants no leftovers runs ResetProfileSecurity
 * first. Key texts and certificate hashes are cut to their fixed arrays, with the stored length
 * kept beside each.
 */
#include "profiles/ProfileSecurityData.h"

#include <algorithm>
#include <cstring>

#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/certs/CertDesc.h"

namespace {

constexpr int kAuthShared = 1;
constexpr int kAuthLeap = 2;
constexpr int kAuthWpa = 3;
constexpr int kAuthWpa2 = 5;
constexpr int kCipherWep = 1;
constexpr UINT kMethodEapFast = 3;
constexpr UINT kMethodMd5 = 4;
constexpr int kFormatHex = 0;

// The tab's inner choices 0..2 as EAP method types.
constexpr UINT kInnerTypeOfChoice[] = {kEapTypeMschapV2, kEapTypeTls, kEapTypeGtc};
constexpr int kTtlsChoices = 5;

// WPA and WPA2 with a server (3 and 5) count without the Use8021X tick but need infrastructure;
// Open and Shared need the tick. LEAP and the pre-shared key choices give false.
bool UsesEap(const CPageAuthEncryDlg& s) {
  if (!g_b8021xEnabled) return false;
  if (s.Infrastructure && (s.AuthIndex == kAuthWpa || s.AuthIndex == kAuthWpa2)) return true;
  return (s.AuthIndex == 0 || s.AuthIndex == kAuthShared) && s.Use8021X == 1;
}

UINT CertHashOf(BYTE (&field)[kCertHashMaxBytes], const CertDesc& selected) {
  return StoreCertHash(field, selected.Hash, selected.Hash != NULL ? selected.HashLength : 0);
}

void FillEap(_PROFILE_SECURITY_DATA& r, CPage8021XDlg& x) {
  EapSettings& eap = r.Eap;
  eap.EapMethod = static_cast<UINT>(x.m_nMethod);
  // An index outside the table, such as -1, leaves the record's inner type as it was.
  if (x.m_nTunnelMethod >= 0 && x.m_nTunnelMethod < static_cast<int>(std::size(kInnerTypeOfChoice))) {
    eap.PeapInner = kInnerTypeOfChoice[x.m_nTunnelMethod];
  }
  // The record counts TTLS methods from 1, so choice 2 is stored as 3.
  if (x.m_nTtlsMethod >= 0 && x.m_nTtlsMethod < kTtlsChoices) eap.TtlsInner = static_cast<UINT>(x.m_nTtlsMethod + 1);
  eap.SessionResumption = x.m_bSessionResumption ? 1 : 0;

  const CPageNamePasswordDlg& name = *x.m_pNamePage;
  eap.Identity = name.Identity;
  eap.Password = name.Password;
  eap.TunnelId = name.TunnelId;
  eap.TunnelPassword = name.TunnelPassword;
  eap.DomainName = name.DomainName;
  eap.PasswordMode = static_cast<UINT>(name.PasswordMode);

  const CPageClientCertificationDlg& client = *x.m_pClientPage;
  eap.UseClientCert = client.UseClientCert ? 1 : 0;
  r.UseSmartCard = static_cast<UINT>(client.UseSmartCard);
  r.ClientCertLength = CertHashOf(r.ClientCert, client.m_CertList.GetSelected());

  const CPageServerCertificationDlg& server = *x.m_pServerPage;
  eap.UseServerCert = server.UseServerCert ? 1 : 0;
  eap.IntermediateCert = server.IntermediateCert ? 1 : 0;
  eap.NameRule = static_cast<UINT>(server.NameRule);
  eap.ServerName = server.ServerName;
  r.ServerCertLength = CertHashOf(r.ServerCert, server.m_CertList.GetSelected());

  const CPageEAPFastDlg& fast = *x.m_pFastPage;
  eap.UsePac = fast.UsePac ? 1 : 0;
  eap.ProvisionMode = fast.ProvisionMode ? 1 : 0;
  if (eap.EapMethod == kMethodEapFast) {
    eap.FastInner = fast.m_nProvisioningTunnel == 2 ? kEapTypeGtc
                    : fast.m_nProvisioningTunnel == 1 ? kEapTypeTls
                                                      : kEapTypeMschapV2;
  }
  eap.PacFilePath = fast.PacFilePath;
}

}  // namespace

void ResetProfileSecurity(_PROFILE_SECURITY_DATA& record) { record = _PROFILE_SECURITY_DATA{}; }

UINT StoreCertHash(BYTE (&field)[kCertHashMaxBytes], const BYTE* hash, DWORD length) {
  // A null hash stores length 0 and a hash of 200 bytes stores 150. Bytes past the returned length
  // are not cleared, so readers must go by the length.
  const UINT stored = hash != NULL ? std::min<UINT>(length, kCertHashMaxBytes) : 0;
  if (stored > 0) memcpy(field, hash, stored);
  return stored;
}

void FillWepKeyRow(_PROFILE_SECURITY_DATA& record, int key, const CString& text, int format) {
  UINT& length = record.KeyLength[key];
  BYTE* row = record.Key[key];
  if (text.IsEmpty()) {
    length = 0;
    memset(row, 0, kWepKeyRowBytes);
    return;
  }
  if (format == kFormatHex) {
    // Two digits make a byte and an odd last digit is dropped: 10 or 11 digits give 5 bytes, 26
    // give 13. The zero then lands at row[13] at the latest, the last byte of the row.
    length = std::min(static_cast<UINT>(text.GetLength() / 2), static_cast<UINT>(kWepKeyMaxBytes));
    row[length] = 0;
    HexToBytes(text, row, static_cast<int>(length));
  } else {
    length = std::min(static_cast<UINT>(text.GetLength()), static_cast<UINT>(kWepKeyMaxBytes));
    row[length] = 0;
    memcpy(row, static_cast<LPCSTR>(text), length);
  }
}

void FillProfileSecurity(_PROFILE_SECURITY_DATA& r, CPageAuthEncryDlg& s, CPage8021XDlg& x) {
  if (s.Infrastructure && s.AuthIndex == kAuthLeap) {
    r.LeapUser = s.LeapIdentity;
    r.LeapPassword = s.LeapPassword;
    r.LeapDomain = s.LeapDomain;
    r.LeapCipher = static_cast<UINT>(s.LeapCipher);
  }
  r.AuthIndex = static_cast<UINT>(s.AuthIndex);
  r.CipherIndex = static_cast<UINT>(s.CipherIndex);
  r.DefaultKeyIndex = static_cast<UINT>(s.DefaultKeyIndex);
  r.Use8021X = s.Use8021X ? 1 : 0;
  if (UsesEap(s)) FillEap(r, x);
  const bool wep = s.AuthIndex == kAuthShared || (s.AuthIndex == 0 && s.CipherIndex == kCipherWep);
  // Runs after FillEap because it reads the method stored there. EAP-MD5 yields no keying
  // material, so WEP under it still needs the typed keys.
  if ((r.Use8021X == 0 || r.Eap.EapMethod == kMethodMd5) && wep) {
    for (int key = 0; key < kWepKeyCount; ++key) FillWepKeyRow(r, key, s.KeyText[key], s.KeyFormat[key]);
  }
  if (s.AuthIndex >= kAuthWpa && s.AuthIndex <= 7) r.Psk = s.Psk;
}
