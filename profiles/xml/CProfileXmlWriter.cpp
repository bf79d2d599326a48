/*
 * Turns a station configuration into the WLAN profile document and the EAP user-credentials
 * document for the Native Wifi service. BuildProfile first settles the plain values, or takes the
 * strongest open network when no SSID is configured, then prepares the SSID and key texts, and
 * last nests the elements from the innermost outwards. The 802.1X texts come from three EAP
 * builders through BuildEapXml. Failures do not stop the work: they clear a validity flag, and
 * overflow is gathered from the buffers at the end. The return value therefore decides whether the
 * outputs may be used.
 */
#include "profiles/xml/CProfileXmlWriter.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "controller/StationConfig.h"
#include "nativewifi/ies/BssSecurityIEs.h"
#include "platform/ndis/BssidListCursor.h"
#include "platform/ndis/ByteReader.h"
#include "profiles/xml/AnsiConversion.h"
#include "profiles/xml/CEapPeapMschapXml.h"
#include "profiles/xml/CEapPeapTlsXml.h"
#include "profiles/xml/CEapTlsXml.h"
#include "profiles/xml/XmlEscape.h"

namespace {

constexpr const wchar_t* kXmlnsWlanProfile = L"xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\"";
constexpr const wchar_t* kXmlnsOneX = L"xmlns=\"http://www.microsoft.com/networking/OneX/v1\"";

// Work buffer sizes, in characters with the terminator.
constexpr std::size_t kContainerChars = 500;
// Has to hold the key material, at most 999 characters, plus its tags and the two elements before
// it.
constexpr std::size_t kSharedKeyChars = 1500;
constexpr std::size_t kDocumentChars = 5000;
constexpr std::size_t kKeyMaterialChars = 1000;
constexpr std::size_t kHexChars = 500;
constexpr std::size_t kSsidWorkBytes = 250;
constexpr std::size_t kPskWorkBytes = 450;

// EAP methods and inner methods of the configuration.
constexpr ULONG kEapPeap = 0;
constexpr ULONG kEapTls = 1;
constexpr ULONG kInnerMsChapV2 = 26;
constexpr ULONG kInnerTls = 13;

enum class Cipher { None, Wep, Tkip, Aes };

// kAuthOpen and unlisted modes both give open; for an unlisted mode CipherOf gives None to match.
const wchar_t* AuthenticationText(ULONG mode) {
  switch (mode) {
    case kAuthShared: return L"shared";
    case kAuthWpa: return L"WPA";
    case kAuthWpaPsk:
    case kAuthWpaNone: return L"WPAPSK";
    case kAuthWpa2: return L"WPA2";
    case kAuthWpa2Psk: return L"WPA2PSK";
    default: return L"open";
  }
}

// The encryption counts only if the mode allows it: WEP with a pre-shared-key mode gives None, and
// BuildProfile then prepares no key. TKIP and AES are accepted with each listed mode, open
// included.
Cipher CipherOf(ULONG mode, ULONG encryption) {
  const LONG m = static_cast<LONG>(mode);
  const bool wepAllowed = m == kAuthOpen || m == kAuthShared || m == kAuthWpa || m == kAuthWpa2;
  const bool pskMode = m == kAuthWpaPsk || m == kAuthWpaNone || m == kAuthWpa2Psk;
  if (!wepAllowed && !pskMode) return Cipher::None;
  if (encryption == kEncryptionTkip) return Cipher::Tkip;
  if (encryption == kEncryptionAes) return Cipher::Aes;
  if (wepAllowed && encryption == kEncryptionWep) return Cipher::Wep;
  return Cipher::None;
}

const wchar_t* CipherText(Cipher c) {
  switch (c) {
    case Cipher::Wep: return L"WEP";
    case Cipher::Tkip: return L"TKIP";
    case Cipher::Aes: return L"AES";
    default: return L"none";
  }
}

// The transmit key: the first present block whose KeyIndex has bit 31. Its bytes are read
// only as far as the block itself reaches.
bool FindTransmitKey(const StationConfig& c, int* position, std::span<const BYTE>* key) {
  for (int i = 0; i < 4; ++i) {
    if (c.WepKeySize[i] == 0 || c.WepKey[i] == nullptr) continue;
    const BYTE* block = c.WepKey[i];
    DWORD blockLength = 0, keyIndex = 0, keyLength = 0;
    ByteReader header(std::span<const BYTE>(block, kKeyBlockKeyOffset));
    header.le32(0, blockLength);
    header.le32(4, keyIndex);
    header.le32(8, keyLength);
    // 0x80000001 is taken and 1 is passed over. The position given back is the array slot, not the
    // low bits of KeyIndex.
    if (!(keyIndex & 0x80000000u)) continue;
    // The first test keeps the unsigned subtraction from wrapping. Bad lengths give an empty key
    // and end the search, so BuildProfile marks the profile invalid rather than using another
    // block.
    if (blockLength < kKeyBlockKeyOffset || keyLength > blockLength - kKeyBlockKeyOffset || keyLength > 256) {
      keyLength = 0;
    }
    *position = i;
    *key = std::span<const BYTE>(block + kKeyBlockKeyOffset, keyLength);
    return true;
  }
  return false;
}

void AppendHex(std::span<const BYTE> bytes, const wchar_t* digits, CXmlWideText& out) {
  for (BYTE b : bytes) {
    const wchar_t pair[2] = {digits[b >> 4], digits[b & 15]};
    out.Append(std::wstring_view(pair, 2));
  }
}

// The name texts of an SSID: XML-safe bytes (the hexadecimal form carries the real ones).
struct SsidTexts {
  char safe[33] = {};
  std::size_t length = 0;
};

SsidTexts SafeSsid(std::span<const BYTE> ssid) {
  SsidTexts t;
  t.length = std::min<std::size_t>(ssid.size(), 32);
  std::memcpy(t.safe, ssid.data(), t.length);
  MakeXmlSafeName(t.safe, t.length);
  return t;
}

// "<![CDATA[" name "]]>", with any "]]>" inside the name split across two sections so the
// name reads back exactly.
void AppendCdata(std::wstring_view name, CXmlWideText& out) {
  out.Append(L"<![CDATA[");
  std::size_t from = 0;
  // The split falls after the two brackets: for a]]>b the first section holds a]] and the second
  // >b. The search resumes at the character carried over.
  for (std::size_t at = name.find(L"]]>"); at != std::wstring_view::npos; at = name.find(L"]]>", from)) {
    out.Append(name.substr(from, at + 2 - from));
    out.Append(L"]]><![CDATA[");
    from = at + 2;
  }
  out.Append(name.substr(from));
  out.Append(L"]]>");
}

}  // namespace

DOT11_BSSID_LIST* CProfileXmlWriter::MakeBssidList(DOT11_BSSID_LIST* list, const BYTE bssid[6]) {
  list->uNumOfEntries = 1;
  list->uTotalNumOfEntries = 1;
  std::memcpy(list->BSSIDs[0], bssid, 6);
  return list;
}

BOOL CProfileXmlWriter::EscapeToWide(const char* text, WCHAR* out, std::size_t capacity) {
  char work[kSsidWorkBytes] = {};
  const std::size_t length = strnlen(text, sizeof work);
  // No terminator was found within 250 bytes, so at most 249 are accepted. The escaped text must
  // fit the same 250 bytes.
  if (length == sizeof work) return FALSE;
  std::memcpy(work, text, length);
  if (!EscapeXmlText(work, sizeof work)) return FALSE;
  return AnsiToWide(work, std::strlen(work), out, capacity) != kAnsiTextOverflow;
}

BOOL CProfileXmlWriter::BuildEapXml(const StationConfig& config, CXmlWideText& oneX, CXmlWideText& credentials) {
  // This exit leaves both buffers untouched, whereas a failed build below clears them.
  if (config.Use8021X != 1) return FALSE;
  BOOL built = FALSE;
  // EapMethod 0 needs InnerMethod 26 or 13; EapMethod 1 ignores InnerMethod. Any other pair builds
  // nothing and returns FALSE.
  if (config.EapMethod == kEapPeap && config.InnerMethod == kInnerMsChapV2) {
    built = CEapPeapMschapXml::Build(config, oneX, credentials);
  } else if (config.EapMethod == kEapPeap && config.InnerMethod == kInnerTls) {
    built = CEapPeapTlsXml::Build(config, oneX, credentials);
  } else if (config.EapMethod == kEapTls) {
    built = CEapTlsXml::Build(config, oneX, credentials);
  }
  if (!built) {
    oneX.Clear();
    credentials.Clear();
  }
  return built;
}

// agedBssList must point to kNdisBssListBufferSize readable bytes when it is not null. ssid is
// zeroed first, so FALSE leaves a length of 0.
BOOL CProfileXmlWriter::FindStrongestOpenNetwork(const BYTE* agedBssList, NDIS_802_11_SSID* ssid) {
  std::memset(ssid, 0, sizeof *ssid);
  if (agedBssList == nullptr) return FALSE;
  BssidListCursor cursor(std::span<const BYTE>(agedBssList, kNdisBssListBufferSize));
  std::span<const BYTE> record;
  LONG best = -250;
  BOOL found = FALSE;
  while (cursor.next(record)) {
    ByteReader r(record);
    DWORD infrastructure = 0, privacy = 0, rssi = 0, ssidLength = 0;
    // A record too short for these fields is skipped. The read at 92 needs 96 bytes, which also
    // covers the copy of up to 32 bytes from offset 16.
    if (!r.le32(92, infrastructure) || !r.le32(48, privacy) || !r.le32(52, rssi) || !r.le32(12, ssidLength)) {
      continue;
    }
    if (infrastructure != 1 || privacy != 0) continue;
    BssSecurityFlags flags;
    ParseSecurityIEs(record, flags);
    // Privacy can be 0 while the information elements still announce security, so both are tested.
    if (flags.AnySecurity()) continue;
    // rssi was read unsigned and is compared signed: -55 beats -70. Equal strengths keep the
    // earlier record, and -250 or less is never chosen.
    if (static_cast<LONG>(rssi) <= best) continue;
    best = static_cast<LONG>(rssi);
    ssid->SsidLength = std::min<DWORD>(ssidLength, 32);
    std::memcpy(ssid->Ssid, record.data() + 16, ssid->SsidLength);
    found = TRUE;
  }
  return found;
}

// The caller supplies kProfileNameChars characters for profileName and nameText, kProfileXmlChars
// for profileXml and kEapUserXmlChars for eapUserXml. agedBssList is read only when the
// configuration has no SSID.
BOOL CProfileXmlWriter::BuildProfile(WCHAR* profileName, WCHAR* nameText, const StationConfig* config,
                                     DWORD* bssType, WCHAR* profileXml, WCHAR* eapUserXml, ULONG* useBssid,
                                     ULONG* secured, const BYTE* agedBssList) const {
  const StationConfig& c = *config;
  BOOL valid = TRUE;

  // Values of the document.
  NDIS_802_11_SSID ssid = {};
  const wchar_t* connectionType = L"ESS";
  const wchar_t* connectionMode = L"manual";
  const wchar_t* authentication = L"open";
  Cipher cipher = Cipher::None;
  bool useOneX = false;
  bool keysWanted = false;
  DWORD type = dot11_BSS_type_infrastructure;
  ULONG isSecured = 0;

  WCHAR oneXBuffer[kOneXChars];
  CXmlWideText oneX(oneXBuffer, kOneXChars);
  CXmlWideText credentials(eapUserXml, kEapUserXmlChars);

  if (c.Ssid.SsidLength != 0) {
    ssid.SsidLength = std::min<ULONG>(c.Ssid.SsidLength, 32);
    std::memcpy(ssid.Ssid, c.Ssid.Ssid, ssid.SsidLength);
    const bool adhoc = c.InfrastructureMode == 0;
    connectionType = adhoc ? L"IBSS" : L"ESS";
    // Windows takes an IBSS profile only with manual connection.
    connectionMode = adhoc ? L"manual" : L"auto";
    authentication = AuthenticationText(c.AuthMode);
    cipher = CipherOf(c.AuthMode, c.Encryption);
    useOneX = c.Use8021X == 1;
    // Use8021X 1 asks for OneX and 0 for a shared key; another value gives neither.
    keysWanted = c.Use8021X == 0;
    if (useOneX && !BuildEapXml(c, oneX, credentials)) valid = FALSE;  // useOneX without OneX
    // A mode other than 0 or 1 is ESS in the document but dot11_BSS_type_any for the connection.
    type = adhoc ? dot11_BSS_type_independent
                 : (c.InfrastructureMode == 1 ? dot11_BSS_type_infrastructure : dot11_BSS_type_any);
    const bool open = c.Use8021X == 0 && c.AuthMode == kAuthOpen &&
                      (c.Encryption == 1 || c.Encryption == 2 || c.Encryption == 3);
    isSecured = open ? 0 : 1;
  } else {
    // If nothing is found, ssid stays empty and the empty name below makes the profile invalid.
    FindStrongestOpenNetwork(agedBssList, &ssid);
  }

  // The SSID's texts: the profile name, the escaped name, the hexadecimal bytes.
  const SsidTexts safe = SafeSsid(std::span<const BYTE>(ssid.Ssid, ssid.SsidLength));
  WCHAR nameBuffer[kProfileNameChars];
  CXmlWideText name(nameBuffer, kProfileNameChars);
  name.AppendAnsi(safe.safe, safe.length);
  if (name.Empty()) valid = FALSE;  // the service takes no profile without a name
  WCHAR escapedName[kSsidWorkBytes];
  CXmlWideText escaped(escapedName, kSsidWorkBytes);
  {
    char work[kSsidWorkBytes] = {};
    std::memcpy(work, safe.safe, safe.length);
    // Even if each of 32 bytes grew to a six-character entity, the 192 characters would fit in
    // 250.
    if (EscapeXmlText(work, sizeof work)) escaped.AppendAnsi(work, std::strlen(work));
  }
  WCHAR hexBuffer[kHexChars];
  CXmlWideText hex(hexBuffer, kHexChars);
  // Uses the raw SSID bytes, not the XML-safe ones: AB gives 4142.
  AppendHex(std::span<const BYTE>(ssid.Ssid, ssid.SsidLength), L"0123456789abcdef", hex);

  // The shared key.
  WCHAR keyTypeBuffer[15];
  CXmlWideText keyType(keyTypeBuffer, 15);
  WCHAR protectedBuffer[10];
  CXmlWideText keyProtected(protectedBuffer, 10);
  WCHAR keyMaterialBuffer[kKeyMaterialChars];
  CXmlWideText keyMaterial(keyMaterialBuffer, kKeyMaterialChars);
  WCHAR keyIndexBuffer[2];
  CXmlWideText keyIndex(keyIndexBuffer, 2);
  if (keysWanted && cipher != Cipher::None) {
    keyProtected.Append(L"false");
    if (cipher == Cipher::Wep) {
      keyType.Append(L"networkKey");
      int position = 0;
      std::span<const BYTE> key;
      if (FindTransmitKey(c, &position, &key)) {
        AppendHex(key, L"0123456789ABCDEF", keyMaterial);
        // The profile counts keys from 0, so slot 2 is written as 2.
        const wchar_t digit[1] = {static_cast<wchar_t>(L'0' + position)};
        keyIndex.Append(std::wstring_view(digit, 1));
      }
    } else {
      const ULONG pskLength = std::min<ULONG>(c.PskLength, sizeof c.Psk);
      // 64 characters are the 256-bit key in hexadecimal; a WPA passphrase has at most 63.
      keyType.Append(pskLength == 64 ? L"networkKey" : L"passPhrase");
      char work[kPskWorkBytes] = {};
      std::memcpy(work, c.Psk, pskLength);
      work[pskLength] = 0;
      if (EscapeXmlText(work, sizeof work)) keyMaterial.AppendAnsi(work, std::strlen(work));
      // Going through a volatile pointer keeps the compiler from dropping writes to a buffer that
      // is not read again.
      volatile char* wipe = work;
      for (std::size_t i = 0; i < sizeof work; ++i) wipe[i] = 0;
    }
    if (keyMaterial.Empty()) valid = FALSE;  // a sharedKey without keyMaterial is refused
  }

  // Inside out, each container in its own buffer.
  WCHAR ssidBuffer[kContainerChars];
  CXmlWideText ssidElement(ssidBuffer, kContainerChars);
  // Values go in as ready markup here, so leaf texts must be escaped beforehand, as escaped and
  // keyMaterial are.
  WriteXmlElement(L"hex", L"", hex.View(), ssidElement);
  WriteXmlElement(L"name", L"", escaped.View(), ssidElement);

  WCHAR ssidConfigBuffer[kContainerChars];
  CXmlWideText ssidConfig(ssidConfigBuffer, kContainerChars);
  WriteXmlElement(L"SSID", L"", ssidElement.View(), ssidConfig);
  // Lets Windows look for the network even when it hides its SSID. The view compares the text, not
  // the pointers.
  if (std::wstring_view(connectionType) == L"ESS") WriteXmlElement(L"nonBroadcast", L"", L"true", ssidConfig);

  WCHAR nameTextBuffer[kProfileNameChars];
  CXmlWideText wrappedName(nameTextBuffer, kProfileNameChars);
  // The wrapper adds 12 characters, so a 32-character name takes 44, and each split adds 12 more.
  AppendCdata(name.View(), wrappedName);

  WCHAR authEncryptionBuffer[kContainerChars];
  CXmlWideText authEncryption(authEncryptionBuffer, kContainerChars);
  WriteXmlElement(L"authentication", L"", authentication, authEncryption);
  WriteXmlElement(L"encryption", L"", CipherText(cipher), authEncryption);
  WriteXmlElement(L"useOneX", L"", useOneX ? L"true" : L"false", authEncryption);

  WCHAR sharedKeyBuffer[kSharedKeyChars];
  CXmlWideText sharedKey(sharedKeyBuffer, kSharedKeyChars);
  WriteXmlElement(L"keyType", L"", keyType.View(), sharedKey);
  WriteXmlElement(L"protected", L"", keyProtected.View(), sharedKey);
  WriteXmlElement(L"keyMaterial", L"", keyMaterial.View(), sharedKey);

  WCHAR securityBuffer[kDocumentChars];
  CXmlWideText security(securityBuffer, kDocumentChars);
  // The profile schema fixes the order of these elements, so the calls cannot be swapped.
  WriteXmlElement(L"authEncryption", L"", authEncryption.View(), security);
  WriteXmlElement(L"sharedKey", L"", sharedKey.View(), security);
  WriteXmlElement(L"keyIndex", L"", keyIndex.View(), security);
  WriteXmlElement(L"OneX", kXmlnsOneX, oneX.View(), security);

  WCHAR msmBuffer[kDocumentChars];
  CXmlWideText msm(msmBuffer, kDocumentChars);
  WriteXmlElement(L"security", L"", security.View(), msm);

  WCHAR bodyBuffer[kDocumentChars];
  CXmlWideText body(bodyBuffer, kDocumentChars);
  WriteXmlElement(L"name", L"", wrappedName.View(), body);
  WriteXmlElement(L"SSIDConfig", L"", ssidConfig.View(), body);
  WriteXmlElement(L"connectionType", L"", connectionType, body);
  WriteXmlElement(L"connectionMode", L"", connectionMode, body);
  WriteXmlElement(L"autoSwitch", L"", L"false", body);
  WriteXmlElement(L"MSM", L"", msm.View(), body);

  CXmlWideText document(profileXml, kProfileXmlChars);
  document.Append(L"<?xml version=\"1.0\"?>");
  WriteXmlElement(L"WLANProfile", kXmlnsWlanProfile, body.View(), document);

  // keyProtected and keyIndex are not listed: their texts of 5 characters and 1 fit their buffers.
  const bool overflowed = name.Overflowed() || escaped.Overflowed() || hex.Overflowed() || keyType.Overflowed() ||
                          keyMaterial.Overflowed() || ssidElement.Overflowed() || ssidConfig.Overflowed() ||
                          wrappedName.Overflowed() || authEncryption.Overflowed() || sharedKey.Overflowed() ||
                          security.Overflowed() || msm.Overflowed() || body.Overflowed() ||
                          document.Overflowed() || oneX.Overflowed() || credentials.Overflowed();
  // Cut XML must not go out, so both documents are emptied. Other failures leave profileXml in
  // place with FALSE returned.
  if (overflowed) {
    document.Clear();
    credentials.Clear();
    valid = FALSE;
  }

  // Outputs.
  *bssType = type;
  *secured = isSecured;
  *useBssid = c.UseBssid;
  CXmlWideText profileNameOut(profileName, kProfileNameChars);
  profileNameOut.Append(name.View());
  CXmlWideText nameTextOut(nameText, kProfileNameChars);
  nameTextOut.Append(wrappedName.View());

  // The key material was in these buffers.
  volatile WCHAR* wipe = keyMaterialBuffer;
  for (std::size_t i = 0; i < kKeyMaterialChars; ++i) wipe[i] = 0;
  return valid;
}
