#include "controller/decoder/BssElementWalk.h"

#include <algorithm>
#include <cstdio>

#include "platform/ndis/ByteReader.h"
#include "platform/ndis/ElementCursor.h"
#include "platform/ndis/NdisRecords.h"

namespace {

constexpr BYTE kOuiRsn[3] = {0x00, 0x0F, 0xAC};
constexpr BYTE kOuiWifi[3] = {0x00, 0x50, 0xF2};  // WPA, WMM and WPS vendor elements
constexpr BYTE kOuiCcx[3] = {0x00, 0x40, 0x96};
constexpr BYTE kOuiPreStdHt[3] = {0x00, 0x90, 0x4C};  // 802.11n draft elements

constexpr BYTE kTypeWpa = 0x01;
constexpr BYTE kTypeWmm = 0x02;
constexpr BYTE kTypeWps = 0x04;
constexpr BYTE kTypePreStdHtCap = 0x33;
constexpr BYTE kTypePreStdHtInfo = 0x34;

constexpr BYTE kEidNeighborReport = 52;
constexpr BYTE kEidHtCapabilities = 45;
constexpr BYTE kEidRsn = 48;
constexpr BYTE kEidHtInformation = 61;
constexpr BYTE kEidSecondaryChannelOffset = 62;
constexpr BYTE kEidExtendedCapabilities = 127;
constexpr BYTE kEidVendor = 221;

// Records this short carry no elements worth reading (the shortest record a driver reports
// without elements); and fewer than four element bytes cannot hold one useful element.
constexpr DWORD kMinRecordLength = 105;
constexpr DWORD kMinElementBytes = 4;

constexpr std::size_t kOffLength = 0;
constexpr std::size_t kOffBeaconPeriod = 64;
constexpr std::size_t kOffInfrastructureMode = 92;
constexpr std::size_t kOffIeLength = 112;

// A field read into its fact only when its own bytes are present; otherwise the fact keeps
// its default.
void ReadByte(const ByteReader& r, std::size_t offset, DWORD& out) {
  BYTE b = 0;
  if (r.u8(offset, b)) out = b;
}
void ReadLe16(const ByteReader& r, std::size_t offset, DWORD& out) {
  WORD w = 0;
  if (r.le16(offset, w)) out = w;
}

// Cipher suite types shared by the RSN OUI and the WPA OUI.
void ApplyCipher(BYTE type, BssFacts& f) {
  switch (type) {
    case 2: f.tkip = true; break;
    case 3: f.wrap = true; break;
    case 4: f.ccmp = true; break;
    default: break;
  }
}

struct AkmFlags {
  bool BssFacts::*enterprise;
  bool BssFacts::*psk;
  bool BssFacts::*adhocPsk;
};
constexpr AkmFlags kRsnAkm{&BssFacts::wpa2, &BssFacts::wpa2Psk, &BssFacts::wpa2None};
constexpr AkmFlags kWpaAkm{&BssFacts::wpa, &BssFacts::wpaPsk, &BssFacts::wpaNone};

// The pairwise list (count, then suites) and the AKM list behind it, as RSN and WPA share
// them. The pairwise types count only while their OUI is `oui`; the AKM list still starts
// after all the suites the count announces. A count the element cannot hold ends the walk of
// this element at its end.
void ReadSuiteLists(const ByteReader& r, std::size_t pos, const BYTE (&oui)[3],
                    const AkmFlags& akm, bool infrastructure, BssFacts& f) {
  WORD count = 0;
  if (!r.le16(pos, count)) return;
  pos += 2;
  bool inOui = true;
  for (WORD i = 0; i < count; ++i, pos += 4) {
    if (!r.has(pos, 4)) return;
    inOui = inOui && r.matches(pos, oui);
    if (inOui) ApplyCipher(r.bytes()[pos + 3], f);
  }
  if (!r.le16(pos, count)) return;
  pos += 2;
  for (WORD i = 0; i < count && r.has(pos, 4); ++i, pos += 4) {
    const BYTE type = r.bytes()[pos + 3];
    if (r.matches(pos, kOuiCcx)) {
      f.cckm = true;
    } else if (r.matches(pos, oui)) {
      if (type == 1) f.*akm.enterprise = true;
      if (type == 0 || type == 2) f.*(infrastructure ? akm.psk : akm.adhocPsk) = true;
    }
  }
}

void ReadRsn(const InformationElement& ie, bool infrastructure, BssFacts& f) {
  const ByteReader r(ie.data);
  BYTE groupType = 0;
  if (ie.length < 12 || !r.matches(2, kOuiRsn) || !r.u8(5, groupType)) return;
  ApplyCipher(groupType, f);
  ReadSuiteLists(r, 6, kOuiRsn, kRsnAkm, infrastructure, f);
}

// WPA-shaped vendor elements, the CCX ones included: OUI and type, version, group suite at 6.
void ReadWpa(const InformationElement& ie, bool infrastructure, BssFacts& f) {
  const ByteReader r(ie.data);
  BYTE groupType = 0;
  if (!r.u8(9, groupType)) return;
  if (r.matches(6, kOuiWifi)) {
    ApplyCipher(groupType, f);
  } else if (r.matches(6, kOuiCcx)) {
    if (groupType == 0 || groupType == 1) f.ckip = true;
    if (groupType == 1 || groupType == 2) f.cmic = true;
  } else {
    return;
  }
  ReadSuiteLists(r, 10, kOuiWifi, kWpaAkm, infrastructure, f);
}

std::string Hex16(WORD v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v));
  return buf;
}

void AppendHexBytes(std::span<const BYTE> bytes, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (BYTE b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
}

void ReadWpsAttribute(WORD type, std::span<const BYTE> value, BssFacts& f) {
  const ByteReader v(value);
  WORD word = 0;
  BYTE byte = 0;
  std::span<const BYTE> sixteen;
  switch (type) {
    case 0x1008:  // Config Methods
    case 0x1053:  // Selected Registrar Config Methods
      if (v.be16(0, word)) f.wpsMethods = Hex16(word);
      break;
    case 0x1012:  // Device Password ID
      if (v.be16(0, word)) f.wpsPasswordId = Hex16(word);
      break;
    case 0x1041:  // Selected Registrar
      if (v.u8(0, byte)) f.wpsRegistrar = byte != 0 ? "TRUE" : "FALSE";
      break;
    case 0x101A:
      if (v.sub(0, 16, sixteen)) AppendHexBytes(sixteen, f.wpsRegistrar);
      break;
    case 0x1044:  // Wi-Fi Protected Setup State
      if (v.u8(0, byte)) {
        if (byte == 1) f.wpsState = "Unconfigured";
        if (byte == 2) f.wpsState = "Configured";
      }
      break;
    case 0x104A:  // Version
      if (v.u8(0, byte)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%u.%u", static_cast<unsigned>(byte >> 4),
                      static_cast<unsigned>(byte & 0x0F));
        f.wpsVersion = buf;
      }
      break;
    case 0x1057:  // AP Setup Locked
      if (v.u8(0, byte)) f.wpsLocked = byte != 0 ? "TRUE" : "FALSE";
      break;
    case 0x1047:  // UUID-E
      if (v.sub(0, 16, sixteen)) AppendHexBytes(sixteen, f.wpsUuid);
      break;
    case 0x103C:  // RF Bands
      if (v.u8(0, byte)) {
        static constexpr const char* kBands[] = {"", "2.4GHz", "5GHz", "2.4GHz + 5GHz"};
        f.wpsBands = byte < 4 ? kBands[byte] : "";
      }
      break;
    default:
      break;
  }
}

// Attributes (big-endian type and length, then the value) from behind OUI and type, over the
// element bytes present. A value that runs past them is read as far as it goes and ends the
// walk: its field is taken when the bytes it needs are there, as a value shorter than its
// field is ignored.
void ReadWps(const InformationElement& ie, BssFacts& f) {
  f.wpsPresent = true;
  const ByteReader r(ie.data);
  std::size_t pos = 4;
  while (pos + 4 < ie.data.size()) {
    WORD type = 0;
    WORD length = 0;
    r.be16(pos, type);
    r.be16(pos + 2, length);
    const std::size_t present = std::min<std::size_t>(length, ie.data.size() - (pos + 4));
    ReadWpsAttribute(type, ie.data.subspan(pos + 4, present), f);
    if (present < length) return;
    pos += 4 + static_cast<std::size_t>(length);
  }
}

void ReadVendor(const InformationElement& ie, bool infrastructure, BssFacts& f) {
  const ByteReader r(ie.data);
  BYTE type = 0;
  if (!r.u8(3, type)) return;  // too short to carry OUI and type
  if (r.matches(0, kOuiWifi) && type == kTypeWps) {
    ReadWps(ie, f);
  } else if ((r.matches(0, kOuiWifi) && (type == kTypeWpa || type == kTypeWmm)) ||
             r.matches(0, kOuiCcx)) {
    if (ie.length >= 16) ReadWpa(ie, infrastructure, f);
  } else if (r.matches(0, kOuiPreStdHt)) {
    if (type == kTypePreStdHtCap && ie.length == 30) f.htCapabilitiesPresent = true;
    if (type == kTypePreStdHtInfo && ie.length >= 26) f.htInformationPresent = true;
  }
}

void ReadHtCapabilities(const InformationElement& ie, BssFacts& f) {
  if (ie.length != 26) return;
  const ByteReader r(ie.data);
  f.htCapabilitiesPresent = true;
  ReadLe16(r, 0, f.htCapabilityWord);
  ReadByte(r, 2, f.ampduParameters);
  ReadByte(r, 15, f.mcsSetByte12);  // the MCS set starts at data 3
}

void ReadHtInformation(const InformationElement& ie, BssFacts& f) {
  if (ie.length < 22) return;
  const ByteReader r(ie.data);
  f.htInformationPresent = true;
  ReadByte(r, 0, f.primaryChannel);
  ReadByte(r, 1, f.htInformationByte1);
  ReadLe16(r, 2, f.htOperationWord2);
  ReadLe16(r, 4, f.htOperationWord4);
  for (std::size_t i = 0; i < 4; ++i) r.le32(6 + 4 * i, f.basicMcsSet[i]);
}

void ReadElement(const InformationElement& ie, bool infrastructure, BssFacts& f) {
  switch (ie.id) {
    case kEidRsn:
      ReadRsn(ie, infrastructure, f);
      break;
    case kEidVendor:
      ReadVendor(ie, infrastructure, f);
      break;
    case kEidHtCapabilities:
      ReadHtCapabilities(ie, f);
      break;
    case kEidHtInformation:
      ReadHtInformation(ie, f);
      break;
    case kEidSecondaryChannelOffset:
      if (ie.length == 3) ReadByte(ByteReader(ie.data), 0, f.secondaryChannelOffset);
      break;
    case kEidExtendedCapabilities:
      if (ie.length >= 1) ReadByte(ByteReader(ie.data), 0, f.coexistenceSupport);
      f.coexistenceSupport &= 1;
      break;
    case kEidNeighborReport:
      if (ie.length >= 13) ReadLe16(ByteReader(ie.data), 6, f.neighborReportWord);
      break;
    default:
      break;
  }
}

}  // namespace

BssFacts WalkBssElements(std::span<const BYTE> record) {
  BssFacts f;
  const ByteReader head(record);
  DWORD length = 0;
  DWORD ieLength = 0;
  DWORD mode = 0;
  if (!head.le32(kOffLength, length)) return f;
  head.le32(kOffBeaconPeriod, f.beaconPeriod);
  if (!head.le32(kOffIeLength, ieLength) || !head.le32(kOffInfrastructureMode, mode)) return f;
  if (length < kMinRecordLength || ieLength < kMinElementBytes) return f;

  // The elements end at IELength, at the record's own Length and at the bytes we were given,
  // whichever comes first.
  std::size_t end = std::min<std::size_t>(length, record.size());
  end = std::min<std::size_t>(end, kNdisBssidExFixedSize + static_cast<std::size_t>(ieLength));
  const std::span<const BYTE> area =
      end > kNdisBssidExFixedSize ? record.subspan(kNdisBssidExFixedSize, end - kNdisBssidExFixedSize)
                                  : std::span<const BYTE>();

  const bool infrastructure = mode != 0;
  ElementCursor cursor(area);
  InformationElement ie;
  // A zero length after the first element is taken as the end of the list, as is fewer than
  // three bytes left before IELength. An element that runs past the area is read with the
  // bytes it still has, and is the last one.
  while (cursor.offset() + 3 < ieLength && cursor.peekCut(ie)) {
    if (ie.offset != 0 && ie.length == 0) break;
    ReadElement(ie, infrastructure, f);
    if (!cursor.next(ie)) break;
  }
  return f;
}
