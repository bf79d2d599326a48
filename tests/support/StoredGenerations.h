// What a kill round reads back: a saver alternates between two generations of values
// ("old-<key>", "new-<key>"), and the check asks which one a section holds, or where it holds
// some of each.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/profile/PrivateProfile.h"
#include "profiles/store/HexText.h"
#include "profiles/store/ProfileFileNames.h"
#include "profiles/store/ProfileKeyTable.h"

namespace killrounds {

inline const char* const kGeneration[2] = {"old", "new"};

inline std::string ValueOf(unsigned generation, const std::string& key) {
  return std::string(kGeneration[generation % 2]) + "-" + key;
}

// Which generation every key holds, or the first key that does not agree.
inline std::string Generation(const std::vector<std::string>& keys,
                              const std::function<std::string(const std::string&)>& read) {
  std::string seen;
  for (const std::string& key : keys) {
    const std::string value = read(key);
    std::string generation;
    for (unsigned g = 0; g < 2; ++g) {
      if (value == ValueOf(g, key)) generation = kGeneration[g];
    }
    if (generation.empty() || (!seen.empty() && generation != seen))
      return "mixed at " + key + " = \"" + value + "\"";
    seen = generation;
  }
  return seen;
}

// Every value of a section from one read of its file (the SSID decoded from its hex form, as
// the store reads it): a round's check reads fifty keys, and one read keeps the rounds short.
inline std::map<std::string, std::string> StoredSection(const char* adapter, int kind, const char* section) {
  std::vector<char> buffer(1 << 16);
  const DWORD n = GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()),
                                            ProfileFilePath(adapter, kind));
  std::map<std::string, std::string> values;
  for (std::size_t at = 0; at < n && buffer[at] != '\0';) {
    const std::string entry(buffer.data() + at);
    at += entry.size() + 1;
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) values.emplace(entry.substr(0, equals), entry.substr(equals + 1));
  }
  if (values["SSID_inHex"] == "1") {
    const std::vector<BYTE> ssid = hextext::DecodeAll(values["SSID"]);
    values["SSID"] = std::string(ssid.begin(), ssid.end());
  }
  return values;
}

// The keys of a stored profile but the SSID's hex marker.
inline std::vector<std::string> ProfileKeys() {
  std::vector<std::string> keys;
  for (const char* key : ProfileKeyTable) {
    if (std::string(key) != "SSID_inHex") keys.push_back(key);
  }
  return keys;
}

}  // namespace killrounds
