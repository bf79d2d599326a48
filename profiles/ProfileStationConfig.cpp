/*
 * Turns the active profile's text values into the binary station configuration.
 * BuildStationConfigFromProfile runs the readers in a fixed order, all drawing on one ConfigKeys:
 * the SSID comes before the keys because a WPA-None passphrase is derived with it, and the
 * authentication mode, cipher and LEAP switch come before the code that branches on them. Most
 * readers leave a field alone when its value is empty, so the record's earlier contents act as
 * defaults. Clear secrets live in local strings that are wiped once copied.
 */
#include "profiles/ProfileStationConfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "driver/DriverTransport.h"
#include "profiles/ProfileKeyBlocks.h"
#include "profiles/UnreadableSecret.h"
#include "profiles/store/ProfileSecretRead.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

constexpr const char kConfigSection[] = "Config";
constexpr ULONG kDefaultRtsThreshold = 2347;
constexpr ULONG kAuthModeCount = 8;
constexpr WORD kDriverVersionWithAcPowerCam = 1280;
constexpr std::size_t kShortTextChars = 127;
constexpr std::size_t kLongTextChars = 255;
constexpr ULONG kLeapTextLength = 127;
constexpr DWORD kCertHashCapacity = 150;
constexpr int kEapMethodTtls = 2;

// Overwrites the characters before letting go of them, since Empty alone would not clear the
// memory.
void Wipe(CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) text.SetAt(i, '\0');
  text.Empty();
}

// The active copy of the profile keys of the adapter in use.
class ConfigKeys {
 public:
  CString Text(LPCSTR key) const {
    return ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileStation, kConfigSection, key);
  }
  // Reports an unreadable value under the profile's name and still returns whatever the
  // unprotecting gave, so callers go on without a separate error path.
  CString Secret(LPCSTR key) const {
    CString stored = Text(key);
    bool unreadable = false;
    CString clear = UnprotectProfileValue(stored, &unreadable);
    Wipe(stored);
    if (unreadable) ReportUnreadableSecret(Owner(), key);
    return clear;
  }
  // The profile the active copy came from, by its name, else by its network's.
  CString Owner() const {
    CString name = Text("CurProfile");
    if (name.IsEmpty()) name = Text("SSID");
    return "profile \"" + name + "\"";
  }
  // False, with *out untouched, for an empty value.
  bool Number(LPCSTR key, long* out) const {
    const CString text = Text(key);
    if (text.IsEmpty()) return false;
    *out = std::atol(text);
    return true;
  }
  // A negative number wraps to a large one, "-1" becoming 4294967295, so a single upper bound
  // check in the caller catches both ends.
  bool Number(LPCSTR key, ULONG* out) const {
    long value = 0;
    if (!Number(key, &value)) return false;
    *out = static_cast<ULONG>(value);
    return true;
  }
  bool Flag(LPCSTR key) const {
    long value = 0;
    return Number(key, &value) && value != 0;
  }
  DWORD Hex(LPCSTR dataKey, LPCSTR lengthKey, BYTE* out, DWORD capacity) const {
    return ReadProfileIniHex(g_strNetCfgInstanceId, kProfileFileStation, kConfigSection, dataKey,
                             lengthKey, out, capacity);
  }
};

// At most maxChars characters into field[size] (maxChars < size), NUL-padded. An empty value
// leaves the field alone.
void CopyText(const CString& text, char* field, std::size_t size, std::size_t maxChars) {
  if (text.IsEmpty()) return;
  std::memset(field, 0, size);
  std::memcpy(field, text.GetString(), std::min<std::size_t>(text.GetLength(), maxChars));
}

// Unlike most fields, the SSID is cleared even when the value is empty, giving length 0. A name
// that fills the array has no NUL behind it, so SsidLength marks its end.
void ReadSsid(const ConfigKeys& keys, StationConfig* c) {
  std::memset(&c->Ssid, 0, sizeof c->Ssid);
  const CString ssid = keys.Text("SSID");
  const std::size_t length = std::min<std::size_t>(ssid.GetLength(), sizeof c->Ssid.Ssid);
  c->Ssid.SsidLength = static_cast<ULONG>(length);
  std::memcpy(c->Ssid.Ssid, ssid.GetString(), length);
}

void ReadNetwork(const ConfigKeys& keys, StationConfig* c) {
  keys.Number("NetworkType", &c->InfrastructureMode);
  if (keys.Number("PreambleType", &c->Preamble) && c->Preamble == 1) c->Preamble = 2;
  // The default goes in first, so a ticked UseRts with an empty threshold still ends at 2347.
  c->RtsThreshold = kDefaultRtsThreshold;
  if (keys.Flag("UseRts")) keys.Number("RtsThresh", &c->RtsThreshold);
  c->FragThreshold = 0;
  if (keys.Flag("UseFrag")) keys.Number("FragThresh", &c->FragThreshold);
  // A negative value, as an unsigned mode, is out of range as well.
  if (keys.Number("AuthMode", &c->AuthMode) && c->AuthMode >= kAuthModeCount) c->AuthMode = kAuthOpen;
  keys.Number("CipherMode", &c->Encryption);
}

void ReadLeap(const ConfigKeys& keys, StationConfig* c) {
  long leap = 0;
  if (keys.Number("LeapEnabled", &leap)) c->LeapEnabled = static_cast<BYTE>(leap);
  // Takes bit 1 of Ccx2Control, so a value of 2 or 3 gives 1 and a value of 1 gives 0. Ccx2Control
  // is not read from the profile here and must be set before the call.
  if (c->LeapEnabled) c->LeapFlag = static_cast<BYTE>((c->Ccx2Control >> 1) & 1);
  const CString user = keys.Text("LeapUserName");
  if (!user.IsEmpty()) {
    CopyText(user, c->LeapUser, sizeof c->LeapUser, kShortTextChars);
    // The length is the fixed 127, not the text's own: the field was NUL-padded by CopyText.
    c->LeapUserLength = kLeapTextLength;
  }
  CString password = keys.Secret("LeapPassword");
  if (!password.IsEmpty()) {
    CopyText(password, c->LeapPassword, sizeof c->LeapPassword, kShortTextChars);
    c->LeapPasswordLength = kLeapTextLength;
  }
  Wipe(password);
}

void ReadOneX(const ConfigKeys& keys, StationConfig* c) {
  keys.Number("AuthenProtocol", &c->EapMethod);
  // One stored key serves two fields, so EapMethod has to be read first: TTLS (2) sends the value
  // to TtlsInner, other methods to InnerMethod.
  keys.Number("TunnelProtocol", c->EapMethod == kEapMethodTtls ? &c->TtlsInner : &c->InnerMethod);
  keys.Number("ProvisioningTunnel", &c->ProvisioningTunnel);
  CopyText(keys.Text("ID"), c->Identity, sizeof c->Identity, kShortTextChars);
  CString password = keys.Secret("Password");
  CopyText(password, c->Password, sizeof c->Password, kShortTextChars);
  Wipe(password);
  CopyText(keys.Text("TunnelID"), c->TunnelIdentity, sizeof c->TunnelIdentity, kShortTextChars);
  password = keys.Secret("TunnelPassword");
  CopyText(password, c->TunnelPassword, sizeof c->TunnelPassword, kShortTextChars);
  Wipe(password);
  keys.Number("SessionResumption", &c->SessionResumption);
  keys.Number("PasswordMode", &c->PasswordMode);
  keys.Number("UseClientCert", &c->UseClientCert);
  keys.Number("UseSmartCard", &c->UseSmartCard);
  // The length words never claim more bytes than the stored digits gave.
  if (c->UseClientCert) {
    c->ClientCertHashLength = keys.Hex("ClientCertData", "ClientCertLen", c->ClientCertHash, kCertHashCapacity);
  }
  keys.Number("UseServerCert", &c->UseServerCert);
  if (c->UseServerCert) {
    c->ServerCertHashLength = keys.Hex("ServerCertData", "ServerCertLen", c->ServerCertHash, kCertHashCapacity);
  }
  keys.Number("UsePAC", &c->UsePac);
  keys.Number("ProvisionMode", &c->ProvisionMode);
  CopyText(keys.Text("PACFilePath"), c->PacFilePath, sizeof c->PacFilePath, kLongTextChars);
  CopyText(keys.Text("ServerName"), c->ServerName, sizeof c->ServerName, kLongTextChars);
  keys.Number("NameRule", &c->NameRule);
  keys.Number("IntermediateCert", &c->IntermediateCert);
}

void ReadWepKeys(const ConfigKeys& keys, StationConfig* c) {
  long transmitKey = 0;
  keys.Number("WEPKeyUse", &transmitKey);
  static const char* const kWepKeyNames[4] = {"WEPKey1", "WEPKey2", "WEPKey3", "WEPKey4"};
  for (int n = 1; n <= 4; ++n) {
    // Tests the stored text before unprotecting it, because SetProfileWepKey clears the slot when
    // given an empty text; skipping leaves that slot's block in place.
    if (keys.Text(kWepKeyNames[n - 1]).IsEmpty()) continue;
    CString key = keys.Secret(kWepKeyNames[n - 1]);
    SetProfileWepKey(c, n, key, static_cast<int>(transmitKey));
    Wipe(key);
  }
}

// The authentication mode picks the source: a pre-shared key for the PSK modes and WPA-None, WEP
// keys for Shared, and for the remaining modes WEP keys only when the cipher is WEP. Under LEAP no
// static WEP keys are loaded.
void ReadKeys(const ConfigKeys& keys, StationConfig* c) {
  const bool leap = c->LeapEnabled != 0;
  switch (c->AuthMode) {
    case kAuthWpaPsk:
    case kAuthWpaNone:
    case kAuthWpa2Psk: {
      CString psk = keys.Secret("WPAPSK");
      std::memset(c->Psk, 0, sizeof c->Psk);
      if (c->AuthMode == kAuthWpaNone) {
        // WPA-None gets a key block instead of text, so the Psk field stays zeroed. A passphrase
        // is mixed with the SSID already in the record.
        SetProfileWpaNoneKey(c, psk);
      } else {
        const std::size_t length = std::min<std::size_t>(psk.GetLength(), sizeof c->Psk);
        // Copies by length and adds no terminator, so a key that fills the field is bounded by
        // PskLength alone.
        std::memcpy(c->Psk, psk.GetString(), length);
        c->PskLength = static_cast<ULONG>(length);
      }
      Wipe(psk);
      break;
    }
    case kAuthShared:
      if (!leap) ReadWepKeys(keys, c);
      break;
    default:
      if (c->Encryption == kEncryptionWep && !leap) ReadWepKeys(keys, c);
      break;
  }
}

// Returns 0 for a channel that is not in the table.
ULONG FrequencyOfChannel(long channel) {
  for (const ChannelFreq& row : g_ChannelFreqTable) {
    if (row.nChannel == channel) return row.uFreqKHz;
  }
  return 0;
}

void ReadPower(const ConfigKeys& keys, StationConfig* c) {
  keys.Number("TXPower", &c->TxPower);
  // Power saving is read for a non-zero InfrastructureMode and the channel for mode 0, where the
  // station itself sets the frequency of the ad hoc network.
  if (c->InfrastructureMode != 0) {
    long mode = 0;
    if (keys.Number("PSMode", &mode)) {
      // Modes 1 and 2 both end as 2, and anything outside 0..2, such as 3 or -1, falls back to 0.
      if (mode == 1) mode = 2;
      if (mode < 0 || mode > 2) mode = 0;
      c->PowerMode = static_cast<ULONG>(mode);
    }
    if (g_wDriverVersion > kDriverVersionWithAcPowerCam) keys.Number("ACPowerCam", &c->AcPowerCam);
  } else {
    long channel = 0;
    if (keys.Number("Channel", &channel)) c->AdhocFrequencyKHz = FrequencyOfChannel(channel);
  }
}

}  // namespace

void BuildStationConfigFromProfile(StationConfig* config) {
  const ConfigKeys keys;
  config->UseBssid = 0;
  ReadSsid(keys, config);
  ReadNetwork(keys, config);
  ReadLeap(keys, config);
  keys.Number("Use8021X", &config->Use8021X);
  const bool leap = config->LeapEnabled != 0;
  // LEAP takes precedence over 802.1X, so a stored Use8021X of 1 is dropped and the 802.1X fields
  // are not read.
  if (leap) config->Use8021X = 0;
  const bool enterprise = config->AuthMode == kAuthWpa || config->AuthMode == kAuthWpa2;
  if (g_b8021xEnabled && !leap && (enterprise || config->Use8021X != 0)) {
    // WPA and WPA2 with a server imply 802.1X, so the flag is set here even when the stored value
    // is 0 or missing.
    config->Use8021X = 1;
    ReadOneX(keys, config);
  }
  ReadKeys(keys, config);
  ReadPower(keys, config);
  // Set last, once every reader has run.
  config->Valid = 1;
}
