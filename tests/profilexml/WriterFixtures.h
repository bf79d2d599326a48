// Station configurations and expected documents for the writer tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "controller/StationConfig.h"

namespace profilexml_test {

// ASCII view of a wide text (a character past 0xFF shows as '?').
inline std::string Narrow(const WCHAR* text) {
  // Takes zero-terminated text. Characters 0x80 to 0xFF keep their value as one byte, so the
  // result is not UTF-8.
  std::string out;
  for (; *text; ++text) out.push_back(*text < 0x100 ? static_cast<char>(*text) : '?');
  return out;
}

// A zeroed configuration with owned key blocks.
struct Config {
  StationConfig c{};
  // Owns the memory that c.WepKey points into. When the outer vector grows, the inner vectors are
  // moved and their buffers stay in place, so pointers taken earlier remain good.
  std::vector<std::vector<BYTE>> blocks;

  explicit Config(const std::string& ssid = "HomeNet") {
    SetSsid(ssid);
    c.InfrastructureMode = 1;
    c.Encryption = kEncryptionDisabled;
  }
  void SetSsid(const std::string& ssid) {
    // The SSID is counted, not terminated: "HomeNet" gives length 7. The name must fit the field,
    // as nothing here cuts it.
    c.Ssid.SsidLength = static_cast<ULONG>(ssid.size());
    std::memcpy(c.Ssid.Ssid, ssid.data(), ssid.size());
  }
  void SetPsk(const std::string& key) {
    std::memcpy(c.Psk, key.data(), key.size());
    c.PskLength = static_cast<ULONG>(key.size());
  }
  // WEP key n (0..3) as an NDIS_802_11_KEY block; transmit sets bit 31 of KeyIndex.
  void SetWepKey(int n, const std::vector<BYTE>& key, bool transmit) {
    // Layout: total length at 0, index at 4, key length at 8, six 0xFF address bytes at 12, then
    // the key. Key 2 with transmit set gets index 0x80000002.
    std::vector<BYTE> block(key.size() + kKeyBlockOverhead, 0);
    const ULONG length = static_cast<ULONG>(block.size());
    const ULONG index = static_cast<ULONG>(n) | (transmit ? 0x80000000u : 0);
    const ULONG keyLength = static_cast<ULONG>(key.size());
    std::memcpy(block.data(), &length, 4);
    std::memcpy(block.data() + 4, &index, 4);
    std::memcpy(block.data() + 8, &keyLength, 4);
    std::memset(block.data() + 12, 0xFF, 6);
    std::memcpy(block.data() + kKeyBlockKeyOffset, key.data(), key.size());
    blocks.push_back(std::move(block));
    // The pointer comes from the stored block, because the local one was emptied by the move.
    c.WepKey[n] = blocks.back().data();
    c.WepKeySize[n] = length;
  }
  // Text that fills the field leaves no terminator: size 4 with "abcdef" stores "abcd".
  void SetText(char* field, std::size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(size, text.size()));
  }
};

// Content goes in as given, so the caller escapes it. Empty content gives no element, and this
// carries upwards: with all three key texts empty, sharedKey disappears too.
inline std::string Element(const std::string& tag, const std::string& content, const std::string& attributes = "") {
  if (content.empty()) return "";
  return "<" + tag + (attributes.empty() ? "" : " " + attributes) + ">" + content + "</" + tag + ">";
}

struct ExpectedProfile {
  std::string name = "HomeNet";
  // The bytes of name in lower-case hex. A test that changes the name must change name, hex and
  // escapedName together, since none is derived from another.
  std::string hex = "486f6d654e6574";
  std::string escapedName = "HomeNet";
  bool adhoc = false;
  std::string connectionMode;  // empty: by adhoc
  std::string authentication = "open";
  std::string encryption = "none";
  std::string useOneX = "false";
  std::string keyType, keyProtected, keyMaterial, keyIndex, oneX;
};

// The document as the writer lays it out: no white space, empty elements left out.
inline std::string ProfileDocument(const ExpectedProfile& p) {
  const std::string ssid = Element("SSID", Element("hex", p.hex) + Element("name", p.escapedName));
  const std::string mode = p.connectionMode.empty() ? (p.adhoc ? "manual" : "auto") : p.connectionMode;
  const std::string security =
      Element("authEncryption", Element("authentication", p.authentication) + Element("encryption", p.encryption) +
                                    Element("useOneX", p.useOneX)) +
      Element("sharedKey", Element("keyType", p.keyType) + Element("protected", p.keyProtected) +
                               Element("keyMaterial", p.keyMaterial)) +
      Element("keyIndex", p.keyIndex) +
      Element("OneX", p.oneX, "xmlns=\"http://www.microsoft.com/networking/OneX/v1\"");
  // The profile name stands raw inside CDATA, while the SSID's name element takes the escaped
  // spelling.
  const std::string body = Element("name", "<![CDATA[" + p.name + "]]>") +
                           Element("SSIDConfig", ssid + (p.adhoc ? "" : Element("nonBroadcast", "true"))) +
                           Element("connectionType", p.adhoc ? "IBSS" : "ESS") + Element("connectionMode", mode) +
                           Element("autoSwitch", "false") + Element("MSM", Element("security", security));
  return "<?xml version=\"1.0\"?>" +
         Element("WLANProfile", body, "xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\"");
}

}  // namespace profilexml_test
