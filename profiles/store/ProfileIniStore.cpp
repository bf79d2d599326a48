#include "profiles/store/ProfileIniStore.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/PrivateProfile.h"
#include "platform/profile/PrivateProfileBatch.h"
#include "profiles/store/ProfileIniBatch.h"
#include "profiles/store/HexText.h"

namespace {

constexpr const char kStationSection[] = "Config";
constexpr const char kSsidKey[] = "SSID";
constexpr const char kSsidInHexKey[] = "SSID_inHex";
// A value longer than this is not a profile value; the reader stops growing its buffer.
constexpr DWORD kLongestValue = 1u << 20;
constexpr DWORD kNameListingSize = 1000;

std::string ReadRaw(const CString& file, LPCSTR section, LPCSTR key) {
  std::string buffer(512, '\0');
  for (;;) {
    const DWORD n = GetPrivateProfileStringA(section, key, "", buffer.data(),
                                             static_cast<DWORD>(buffer.size()), file);
    if (n + 1 < buffer.size() || buffer.size() >= kLongestValue) {
      buffer.resize(std::min<std::size_t>(n, buffer.size() - 1));
      return buffer;
    }
    buffer.assign(buffer.size() * 2, '\0');
  }
}

bool IsSsidKey(LPCSTR key) { return key != nullptr && std::strcmp(key, kSsidKey) == 0; }

// An older file keeps the SSID as plain text; the hex form is recognised only by its marker.
std::string DecodeSsid(const CString& file, LPCSTR section, std::string raw) {
  if (ReadRaw(file, section, kSsidInHexKey) == "1") {
    // Only whole, well-formed hex is an SSID: half a digit pair cut off, or a digit that is
    // none, would name another network.
    if (!hextext::IsHex(raw)) return std::string();
    const std::vector<BYTE> bytes = hextext::DecodeAll(raw);
    raw.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  raw.resize(std::min<std::size_t>(raw.size(), kProfileSsidMaxBytes));
  // The SSID is a C string to every reader: the first NUL ends it.
  raw.resize(std::strlen(raw.c_str()));
  return raw;
}

std::string ReadDecoded(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key,
                        int alternateFolder) {
  const CString file = ProfileFilePath(adapterId, kind, alternateFolder);
  std::string raw = ReadRaw(file, section, key);
  if (IsSsidKey(key)) raw = DecodeSsid(file, section, std::move(raw));
  return raw;
}

// The platform's section-name listing: NUL-separated names ending in an extra NUL.
void SplitNameListing(std::string_view listing, CStringArray& names) {
  while (!listing.empty() && listing.front() != '\0') {
    const std::size_t end = listing.find('\0');
    const std::string_view name = listing.substr(0, end);
    names.Add(CString(name));
    if (end == std::string_view::npos) break;
    listing.remove_prefix(end + 1);
  }
}

}  // namespace

CString ReadProfileIniValue(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key,
                            int alternateFolder) {
  return CString(std::string_view(ReadDecoded(adapterId, kind, section, key, alternateFolder)));
}

DWORD ReadProfileIni(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, LPSTR value,
                     DWORD size, int alternateFolder) {
  if (value == nullptr || size == 0) return 0;
  const std::string text = ReadDecoded(adapterId, kind, section, key, alternateFolder);
  const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(value, text.data(), count);
  value[count] = '\0';
  return static_cast<DWORD>(count);
}

BOOL WriteProfileIniBatch(LPCSTR adapterId, int kind, const std::vector<ProfileIniWrite>& writes,
                          int alternateFolder) {
  const CString file = ProfileFilePath(adapterId, kind, alternateFolder);
  // The hex SSIDs live here, so the pointers below stay valid until the one write.
  std::vector<std::string> ssids;
  ssids.reserve(writes.size());
  std::vector<PRIVATE_PROFILE_WRITE> batch;
  batch.reserve(writes.size() + 1);
  for (const ProfileIniWrite& w : writes) {
    if (!IsSsidKey(w.key.c_str())) {
      batch.push_back({w.section.c_str(), w.key.c_str(), w.value.c_str()});
      continue;
    }
    const std::size_t length = std::min<std::size_t>(std::strlen(w.value.c_str()),
                                                     kProfileSsidMaxBytes);
    ssids.push_back(
        hextext::Encode(std::span(reinterpret_cast<const BYTE*>(w.value.data()), length)));
    batch.push_back({w.section.c_str(), kSsidKey, ssids.back().c_str()});
    batch.push_back({w.section.c_str(), kSsidInHexKey, "1"});
  }
  return WritePrivateProfileBatchA(batch.data(), static_cast<DWORD>(batch.size()), file);
}

BOOL WriteProfileIni(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, LPCSTR value,
                     int alternateFolder) {
  if (section == nullptr || key == nullptr) {
    // The platform's meaning of the missing names (a NULL key drops the section).
    return WritePrivateProfileStringA(section, key, value != nullptr ? value : "",
                                      ProfileFilePath(adapterId, kind, alternateFolder));
  }
  return WriteProfileIniBatch(adapterId, kind, {{section, key, value != nullptr ? value : ""}},
                              alternateFolder);
}

void ClearProfileIni(LPCSTR adapterId, LPCSTR section) {
  std::vector<ProfileIniWrite> writes;
  for (const char* key : ProfileKeyTable) writes.push_back({section, key, ""});
  WriteProfileIniBatch(adapterId, kProfileFileProfiles, writes);
}

void ActivateProfileIni(LPCSTR adapterId, LPCSTR profileName, LPCSTR wsc) {
  std::vector<ProfileIniWrite> writes;
  if (wsc != nullptr) {
    writes.push_back({kStationSection, "CurProfile", profileName});
    writes.push_back({kStationSection, "WSC", wsc});
  }
  for (const char* key : ProfileKeyTable) {
    // The SSID was just written in hex, and its marker with it; copying the profile's own
    // marker would undo that for a profile from an older file, whose marker is empty.
    if (std::strcmp(key, kSsidInHexKey) == 0) continue;
    writes.push_back({kStationSection, key,
                      ReadDecoded(adapterId, kProfileFileProfiles, profileName, key, 0)});
  }
  // One write of the whole copy: the station file holds the old profile or the new one.
  WriteProfileIniBatch(adapterId, kProfileFileStation, writes);
}

void GetProfileIniNames(LPCSTR adapterId, CStringArray& names) {
  names.RemoveAll();
  char listing[kNameListingSize] = {};
  const CString file = ProfileFilePath(adapterId, kProfileFileProfiles);
  const DWORD n = GetPrivateProfileSectionNamesA(listing, kNameListingSize, file);
  SplitNameListing(std::string_view(listing, std::min<DWORD>(n, kNameListingSize)), names);
}

BOOL ProfileIniExists(LPCSTR adapterId, LPCSTR profileName) {
  if (profileName == nullptr) return FALSE;
  const CString file = ProfileFilePath(adapterId, kProfileFileProfiles);
  std::string listing(4096, '\0');
  DWORD n = 0;
  for (;;) {
    n = GetPrivateProfileSectionNamesA(listing.data(), static_cast<DWORD>(listing.size()), file);
    // A listing that did not fit comes back as size - 2; ask again with room for all.
    if (n + 2 < listing.size() || listing.size() >= kLongestValue) break;
    listing.assign(listing.size() * 2, '\0');
  }
  CStringArray names;
  SplitNameListing(std::string_view(listing.data(), std::min<std::size_t>(n, listing.size())),
                   names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    if (names[i].Compare(profileName) == 0) return TRUE;
  }
  return FALSE;
}
