/*
 * Translates between the editor's members and the key and text pairs of a stored profile.
 * BuildProfileEditorValues turns the two tabs and the security record into a list, marking the
 * secrets for the caller to protect. LoadProfileEditorValues pulls the values through a reader
 * callback, so the same code serves the INI file and the registry. Several members have another
 * numbering in storage, so each mapping in one direction has its counterpart in the other and both
 * must change together. Missing values leave members alone, which is why a caller wanting defaults
 * sets them first.
 */
#include "profiles/ProfileEditorValues.h"

#include <algorithm>
#include <cstdlib>

#include "controller/CoreGlobals.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/store/HexText.h"

namespace {

constexpr int kAuthLeap = 2;
constexpr int kAuthWpa = 3;
constexpr int kAuthWpaNone = 7;
constexpr UINT kMethodTtls = 2;
// Channels shown as J8, J12 and J16 are stored as g_nJapanChannelBase plus the number.
constexpr int kJapanOffsets[] = {8, 12, 16};

// The tab's authentication choice to the stored NDIS code, and back.
constexpr int kAuthModeOfIndex[8] = {0, 1, 0, 3, 4, 6, 7, 5};
// Stored "CipherMode" of each encryption choice.
constexpr int kCipherModeOfIndex[4] = {1, 0, 4, 6};

CString Number(long long value) {
  CString text;
  text.Format("%lld", value);
  return text;
}

// The length is cut to the array's size, so an oversized count cannot read past the hash.
CString HexOf(const BYTE* bytes, UINT length) {
  return CString(hextext::Encode(std::span<const BYTE>(bytes, std::min<UINT>(length, kCertHashMaxBytes))).c_str());
}

// With a base of 200, "J12" would be stored as "212"; a plain "6" passes unchanged.
CString StoredChannel(const CString& channel) {
  for (int offset : kJapanOffsets) {
    CString japan;
    japan.Format("J%d", offset);
    if (channel == japan) return Number(g_nJapanChannelBase + offset);
  }
  return channel;
}

// Format 0 is already hex text and is stored as typed. An ASCII key is stored as the hex of its
// characters: "abcde" becomes "6162636465".
CString StoredWepKey(const CString& text, int format) {
  if (format == 0 || text.IsEmpty()) return text;
  const auto* bytes = reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text));
  return CString(hextext::Encode(std::span<const BYTE>(bytes, static_cast<std::size_t>(text.GetLength()))).c_str());
}

// The stored text of an ASCII key that reads back as characters. Only the transmit key is
// held to 5 or 13 characters, so a key of another slot may have any length up to 13; it is
// saved as the hex of its characters and must come back as typed, or the next OK of an
// unchanged profile would erase it.
bool StoredAsciiKeyDecodes(const CString& value) {
  const std::size_t length = static_cast<std::size_t>(value.GetLength());
  // 10 and 26 digits are the full 5 and 13 character keys and pass by length alone. A 7 character
  // key is stored as 14 digits and has to pass the test below.
  if (length == 10 || length == 26) return true;
  return length <= static_cast<std::size_t>(2 * kWepKeyMaxBytes) && hextext::IsHex(std::string_view(value, length));
}

}  // namespace

// The network type is looked at before the table, because choice 7 is stored as 5 on an ad hoc
// network and as 4 on an infrastructure one, and choice 3 becomes 0 on ad hoc. With LEAP the mode
// follows its cipher: 1 gives 3, 2 gives 6, anything else 0. LEAP also switches off Use8021X in
// the record, so the call changes r. An index outside the table gives 0.
int StoredAuthMode(int networkType, const CPageAuthEncryDlg& s, _PROFILE_SECURITY_DATA& r) {
  const int a = s.AuthIndex;
  if (networkType == 0 && a == kAuthWpaNone) return 5;
  if (networkType == 0 && a == kAuthWpa) return 0;
  if (networkType == 1 && a == kAuthWpaNone) return 4;
  if (s.LeapView) {
    r.Use8021X = 0;
    return r.LeapCipher == 1 ? 3 : r.LeapCipher == 2 ? 6 : 0;
  }
  return a >= 0 && a < 8 ? kAuthModeOfIndex[a] : 0;
}

// With LEAP, cipher 1 is stored as 4 (TKIP in NDIS numbering) and 2 as 6 (AES), and Use8021X is
// cleared in the record. Otherwise the table decides, and an index outside it is stored as 1, the
// same as choice 0.
int StoredCipherMode(const CPageAuthEncryDlg& s, _PROFILE_SECURITY_DATA& r) {
  if (s.LeapView) {
    r.Use8021X = 0;
    return r.LeapCipher == 1 ? 4 : r.LeapCipher == 2 ? 6 : 0;
  }
  return s.CipherIndex >= 0 && s.CipherIndex < 4 ? kCipherModeOfIndex[s.CipherIndex] : 1;
}

// Returns values in plain text; whoever writes them must protect those with the secret flag. The
// record is not const because the two mode functions may clear its Use8021X.
std::vector<ProfileEditorValue> BuildProfileEditorValues(const CPageSystemConfigDlg& g,
                                                         const CPageAuthEncryDlg& s,
                                                         _PROFILE_SECURITY_DATA& r) {
  std::vector<ProfileEditorValue> v;
  auto add = [&v](const char* key, const CString& value, bool secret = false) { v.push_back({key, value, secret}); };
  add("SSID", g.Ssid);
  add("Channel", StoredChannel(g.Channel));
  add("NetworkType", Number(g.NetworkType));
  // Stored as 0 for choice 1 and as 2 for anything else; the loader turns 0 back into 1 and other
  // numbers into 0.
  add("PreambleType", Number(g.Preamble == 1 ? 0 : 2));
  add("ACPowerCam", Number(g.AcPowerCam));
  add("PSMode", Number(g.PowerSave == 1 ? 2 : 0));
  add("TXPower", Number(g.TxPower));
  add("UseRts", Number(g.UseRts));
  add("RtsThresh", Number(g.RtsThreshold));
  add("UseFrag", Number(g.UseFrag));
  add("FragThresh", Number(g.FragThreshold));
  add("AuthMode", Number(StoredAuthMode(g.NetworkType, s, r)));
  add("CipherMode", Number(StoredCipherMode(s, r)));
  add("LeapEnabled", Number(s.LeapView));
  add("LeapUserName", r.LeapUser);
  add("LeapPassword", r.LeapPassword, true);
  add("LeapDomainName", r.LeapDomain);
  add("LeapEncryType", Number(r.LeapCipher));
  add("WPAPSK", s.Psk, true);
  // Counted from 1 in storage and from 0 in the tab: index 2 is stored as 3.
  add("WEPKeyUse", Number(s.DefaultKeyIndex + 1));
  static const char* const kTypeKeys[4] = {"WEPKey1Type", "WEPKey2Type", "WEPKey3Type", "WEPKey4Type"};
  static const char* const kKeyKeys[4] = {"WEPKey1", "WEPKey2", "WEPKey3", "WEPKey4"};
  for (int key = 0; key < 4; ++key) add(kTypeKeys[key], Number(s.KeyFormat[key]));
  for (int key = 0; key < 4; ++key) add(kKeyKeys[key], StoredWepKey(s.KeyText[key], s.KeyFormat[key]), true);
  const EapSettings& eap = r.Eap;
  // Must be added after AuthMode and CipherMode, whose functions clear the field for LEAP; earlier
  // it would store the old value.
  add("Use8021X", Number(r.Use8021X));
  add("AuthenProtocol", Number(eap.EapMethod));
  // One key serves both inner methods, so EapMethod decides which member is stored; the inner
  // choice of the other method is not kept.
  add("TunnelProtocol", Number(eap.EapMethod == kMethodTtls ? eap.TtlsInner : eap.PeapInner));
  add("ProvisioningTunnel", Number(eap.FastInner));
  add("ID", eap.Identity);
  add("Password", eap.Password, true);
  add("DomainName", eap.DomainName);
  add("TunnelID", eap.TunnelId);
  add("TunnelPassword", eap.TunnelPassword, true);
  add("SessionResumption", Number(eap.SessionResumption));
  add("PasswordMode", Number(eap.PasswordMode));
  add("UseClientCert", Number(eap.UseClientCert));
  add("UseSmartCard", Number(r.UseSmartCard));
  add("UseServerCert", Number(eap.UseServerCert));
  add("UsePAC", Number(eap.UsePac));
  add("ProvisionMode", Number(eap.ProvisionMode));
  add("PACFilePath", eap.PacFilePath);
  // Cut to the same limit as HexOf, so the stored length agrees with the hex data.
  add("ClientCertLen", Number(std::min<UINT>(r.ClientCertLength, kCertHashMaxBytes)));
  add("ClientCertData", HexOf(r.ClientCert, r.ClientCertLength));
  add("ServerCertLen", Number(std::min<UINT>(r.ServerCertLength, kCertHashMaxBytes)));
  add("ServerCertData", HexOf(r.ServerCert, r.ServerCertLength));
  add("ServerName", eap.ServerName);
  add("NameRule", Number(eap.NameRule));
  add("IntermediateCert", Number(eap.IntermediateCert));
  return v;
}

// The order of the reads matters, since some values decide where or how later ones are stored:
// LeapEnabled before CipherMode, the key types before the keys, AuthenProtocol before
// TunnelProtocol.
void LoadProfileEditorValues(const ProfileValueReader& read, CPageSystemConfigDlg& g,
                             CPageAuthEncryDlg& s, _PROFILE_SECURITY_DATA& r) {
  auto text = [&read](const char* key, CString& member, bool secret = false) {
    // A secret is also read whole, as its protected text can be longer than the buffer for plain
    // values.
    const CString value = read(key, secret, secret);
    if (!value.IsEmpty()) member = value;
  };
  // A number present in the profile; nothing for a missing or empty value.
  auto number = [&read](const char* key, auto& member) {
    // Text that is not a number counts as present and gives 0, because atoi does.
    const CString value = read(key, false, false);
    if (value.IsEmpty()) return false;
    member = static_cast<std::remove_reference_t<decltype(member)>>(std::atoi(value));
    return true;
  };

  text("SSID", g.Ssid);
  if (number("NetworkType", g.NetworkType)) s.Infrastructure = g.NetworkType == 1;
  if (int channel = 0; number("Channel", channel)) {
    // Shown as a plain number unless it matches one of the Japan channels: with a base of 200, 212
    // comes back as "J12".
    g.Channel.Format("%d", channel);
    for (int offset : kJapanOffsets) {
      if (channel == g_nJapanChannelBase + offset) g.Channel.Format("J%d", offset);
    }
  }
  // Stored 2 means on and becomes 1; larger numbers become 0, while 0 and 1 stay.
  if (number("PSMode", g.PowerSave)) g.PowerSave = g.PowerSave == 2 ? 1 : g.PowerSave > 2 ? 0 : g.PowerSave;
  number("TXPower", g.TxPower);
  number("ACPowerCam", g.AcPowerCam);
  if (int preamble = 0; number("PreambleType", preamble)) g.Preamble = preamble == 0 ? 1 : 0;

  // The thresholds come from the profile being edited (they are saved whether or not the
  // older group uses them); its sliders follow only when it does.
  g.UseRts = 0;
  g.m_nRtsSliderPos = kRtsThresholdMax;
  number("UseRts", g.UseRts);
  if (int rts = 0; number("RtsThresh", rts)) {
    // Brought into range here, so an unchanged profile passes the range check of the next OK.
    g.RtsThreshold = std::clamp(rts, 0, kRtsThresholdMax);
    if (g.UseRts) g.m_nRtsSliderPos = g.m_nRtsEditValue = g.RtsThreshold;
  }
  g.UseFrag = 0;
  g.m_nFragSliderPos = kFragThresholdMax;
  number("UseFrag", g.UseFrag);
  if (int frag = 0; number("FragThresh", frag)) {
    g.FragThreshold = std::clamp(frag, kFragThresholdMin, kFragThresholdMax);
    if (g.UseFrag) g.m_nFragSliderPos = g.m_nFragEditValue = g.FragThreshold;
  }

  if (int mode = 0; number("AuthMode", mode)) {
    // The reverse of kAuthModeOfIndex: 5 gives 7, 6 gives 5 and 7 gives 6. Mode 2 has no choice in
    // the tab, and it or a number outside 0 to 7 leaves the choice alone.
    static const int kIndexOfMode[8] = {0, 1, -1, 3, 4, 7, 5, 6};
    if (mode >= 0 && mode < 8 && kIndexOfMode[mode] >= 0) s.AuthIndex = kIndexOfMode[mode];
  }
  number("LeapEnabled", s.LeapView);
  // Comes after AuthMode, since a LEAP profile stores 0, 3 or 6 there, which would select another
  // choice.
  if (s.LeapView) s.AuthIndex = kAuthLeap;
  if (int cipher = 0; number("CipherMode", cipher)) {
    if (s.LeapView) {
      s.LeapCipher = cipher == 4 ? 1 : cipher == 6 ? 2 : 0;
      s.Use8021X = 0;
    } else if (cipher == 0 || cipher == 1 || cipher == 4 || cipher == 6) {
      // The reverse of kCipherModeOfIndex: 0 gives 1, 1 gives 0, 4 gives 2 and 6 gives 3. Other
      // numbers leave the choice as it was.
      s.CipherIndex = cipher == 0 ? 1 : cipher == 1 ? 0 : cipher == 4 ? 2 : 3;
    }
  }
  text("LeapUserName", s.LeapIdentity);
  text("LeapDomainName", s.LeapDomain);
  text("LeapPassword", s.LeapPassword, true);
  // Read after CipherMode, so a stored LeapEncryType wins over the cipher derived there.
  number("LeapEncryType", s.LeapCipher);
  // A transmit key outside 1..4 would index past the keys: it selects key 1.
  if (int use = 0; number("WEPKeyUse", use)) s.DefaultKeyIndex = use >= 1 && use <= 4 ? use - 1 : 0;
  static const char* const kTypeKeys[4] = {"WEPKey1Type", "WEPKey2Type", "WEPKey3Type", "WEPKey4Type"};
  static const char* const kKeyKeys[4] = {"WEPKey1", "WEPKey2", "WEPKey3", "WEPKey4"};
  for (int key = 0; key < 4; ++key) {
    // Any format other than 1 counts as hex. This has to be settled before the keys are read,
    // because it decides whether they are decoded.
    if (number(kTypeKeys[key], s.KeyFormat[key])) s.KeyFormat[key] = s.KeyFormat[key] == 1 ? 1 : 0;
  }
  text("WPAPSK", s.Psk, true);
  for (int key = 0; key < 4; ++key) {
    const CString value = read(kKeyKeys[key], true, true);
    if (value.IsEmpty()) continue;
    if (s.KeyFormat[key] == 0) {
      s.KeyText[key] = value;
    } else if (StoredAsciiKeyDecodes(value)) {
      // Zeroed first, so the bytes behind a short key end the string: "6162636465" gives "abcde".
      // Stored text that does not pass the check above leaves the key member alone.
      BYTE bytes[kWepKeyRowBytes] = {0};
      hextext::Decode(std::string_view(value, static_cast<std::size_t>(value.GetLength())), std::span<BYTE>(bytes, kWepKeyMaxBytes));
      s.KeyText[key] = CString(reinterpret_cast<const char*>(bytes));
    }
  }
  // Goes into the tab and not the record, since the tab's member is what ValidateSecurityTabs
  // looks at.
  number("Use8021X", s.Use8021X);

  EapSettings& eap = r.Eap;
  number("AuthenProtocol", eap.EapMethod);
  // EapMethod has just been read and selects the member, as it did when saving.
  number("TunnelProtocol", eap.EapMethod == kMethodTtls ? eap.TtlsInner : eap.PeapInner);
  number("ProvisioningTunnel", eap.FastInner);
  text("ID", eap.Identity);
  text("Password", eap.Password, true);
  text("DomainName", eap.DomainName);
  text("TunnelID", eap.TunnelId);
  text("TunnelPassword", eap.TunnelPassword, true);
  number("SessionResumption", eap.SessionResumption);
  number("PasswordMode", eap.PasswordMode);
  number("UseClientCert", eap.UseClientCert);
  number("UseSmartCard", r.UseSmartCard);
  number("UseServerCert", eap.UseServerCert);
  number("UsePAC", eap.UsePac);
  number("ProvisionMode", eap.ProvisionMode);
  text("PACFilePath", eap.PacFilePath);
  // A stored length above what the record holds is cut to it; the hash is decoded no further.
  auto cert = [&](const char* lengthKey, const char* dataKey, UINT& length, BYTE (&field)[kCertHashMaxBytes]) {
    // Without a stored length the hash and its length stay as they are, and the data is not read.
    if (!number(lengthKey, length)) return;
    // A stored negative number turns into a huge unsigned one and is cut here as well.
    length = std::min<UINT>(length, kCertHashMaxBytes);
    const CString data = read(dataKey, false, true);
    // Cleared first, so a shorter hash leaves no bytes of the former one behind it.
    memset(field, 0, sizeof field);
    const std::size_t decoded =
        hextext::Decode(std::string_view(data, static_cast<std::size_t>(data.GetLength())), std::span<BYTE>(field, length));
    // The length becomes what was really decoded: a stored 20 with hex for only 10 bytes ends as
    // 10.
    length = static_cast<UINT>(decoded);
  };
  cert("ClientCertLen", "ClientCertData", r.ClientCertLength, r.ClientCert);
  cert("ServerCertLen", "ServerCertData", r.ServerCertLength, r.ServerCert);
  text("ServerName", eap.ServerName);
  number("NameRule", eap.NameRule);
  number("IntermediateCert", eap.IntermediateCert);
}
